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
};
