/*
 * Declares a script that adds no fields itself and overrides only Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PlayerHoldingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerHoldingBehaviour)

public:
    explicit PlayerHoldingBehaviour(ScriptComponent* owner);
    ~PlayerHoldingBehaviour() override;

    void Start() override;
    void Stop() override;
};
