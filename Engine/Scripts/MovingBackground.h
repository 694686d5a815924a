/*
 * An empty script: start and stop do nothing, and it declares no update of its own.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class MovingBackground : public Script
{
    HW_REFLECTED_SCRIPT(MovingBackground)

public:
    explicit MovingBackground(ScriptComponent* owner);
    ~MovingBackground() override;

    void Start() override;
    void Stop() override;
};
