/*
 * Declares a script with an empty variable table and no work in Start or Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ConfirmMenuBehaviour)

public:
    explicit ConfirmMenuBehaviour(ScriptComponent* owner);
    ~ConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
};
