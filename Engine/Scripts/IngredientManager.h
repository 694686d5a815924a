/*
 * Declares a script that adds no data members and no Update, just its construction and lifecycle
 * overrides.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class IngredientManager : public Script
{
    HW_REFLECTED_SCRIPT(IngredientManager)

public:
    explicit IngredientManager(ScriptComponent* owner);
    ~IngredientManager() override;

    void Start() override;
    void Stop() override;
};
