/*
 * Declares a script with no data of its own, just the reflection macro and the start and stop
 * hooks.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class LoadGameConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(LoadGameConfirmMenuBehaviour)

public:
    explicit LoadGameConfirmMenuBehaviour(ScriptComponent* owner);
    ~LoadGameConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
};
