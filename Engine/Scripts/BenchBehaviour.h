/*
 * Declares a script that has no variables to save and does nothing on Start or Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BenchBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BenchBehaviour)

public:
    explicit BenchBehaviour(ScriptComponent* owner);
    ~BenchBehaviour() override;

    void Start() override;
    void Stop() override;
};
