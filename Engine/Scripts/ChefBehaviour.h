/*
 * Declares a script with no variables and with Start and Stop that do nothing.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ChefBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ChefBehaviour)

public:
    explicit ChefBehaviour(ScriptComponent* owner);
    ~ChefBehaviour() override;

    void Start() override;
    void Stop() override;
};
