/*
 * Declares a script with two reflected bools, both false by default; renaming either one also
 * changes its saved name.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ButtonCheck : public Script
{
    HW_REFLECTED_SCRIPT(ButtonCheck)

public:
    explicit ButtonCheck(ScriptComponent* owner);
    ~ButtonCheck() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool Selected = false;
    bool hasFont = false;
};
