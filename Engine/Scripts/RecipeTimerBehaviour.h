/*
 * Declares a script with reflection support, no fields of its own and overridden Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class RecipeTimerBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(RecipeTimerBehaviour)

public:
    explicit RecipeTimerBehaviour(ScriptComponent* owner);
    ~RecipeTimerBehaviour() override;

    void Start() override;
    void Stop() override;
};
