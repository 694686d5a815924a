#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ClockBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ClockBehaviour)

public:
    explicit ClockBehaviour(ScriptComponent* owner);
    ~ClockBehaviour() override;

    void Start() override;
    void Stop() override;
};
