#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SelectRecipeIngredient : public Script
{
    HW_REFLECTED_SCRIPT(SelectRecipeIngredient)

public:
    explicit SelectRecipeIngredient(ScriptComponent* owner);
    ~SelectRecipeIngredient() override;

    void Start() override;
    void Stop() override;
};
