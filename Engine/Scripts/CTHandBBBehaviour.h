/*
 * Declares a script that carries no variables and leaves Start and Stop empty.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CTHandBBBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CTHandBBBehaviour)

public:
    explicit CTHandBBBehaviour(ScriptComponent* owner);
    ~CTHandBBBehaviour() override;

    void Start() override;
    void Stop() override;
};
