/*
 * Declares a script that keeps no data of its own and has empty start and stop steps.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class NewGameConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NewGameConfirmMenuBehaviour)

public:
    explicit NewGameConfirmMenuBehaviour(ScriptComponent* owner);
    ~NewGameConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
};
