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

    // Shows and opens the menu when the game pauses, hides and closes it when
    // it resumes (the application's pause handler).
    void SetVisible(bool visible);
    // The menu's navigation, once per paused frame (the paused update).
    void UpdatePaused();
};
