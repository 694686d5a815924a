/*
 * Declares a script that adds no fields itself and overrides only Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PlayerFrontHandsBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerFrontHandsBehaviour)

public:
    explicit PlayerFrontHandsBehaviour(ScriptComponent* owner);
    ~PlayerFrontHandsBehaviour() override;

    void Start() override;
    void Stop() override;
};
