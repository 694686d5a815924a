/*
 * Declares a script that holds one saved flag, true unless loaded otherwise, and overrides the
 * start and stop hooks.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class MainMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MainMenuBehaviour)

public:
    explicit MainMenuBehaviour(ScriptComponent* owner);
    ~MainMenuBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool isNewGame = true;
};
