#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PauseBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PauseBehaviour)

public:
    explicit PauseBehaviour(ScriptComponent* owner);
    ~PauseBehaviour() override;

    void Start() override;
    void Stop() override;
    // The pause menu's work in a paused frame, the only script work then.
    void UpdatePaused();
};
