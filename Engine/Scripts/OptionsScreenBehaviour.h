/*
 * Declares a script with only the reflected basics: construction, destruction, and an empty Start
 * and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class OptionsScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(OptionsScreenBehaviour)

public:
    explicit OptionsScreenBehaviour(ScriptComponent* owner);
    ~OptionsScreenBehaviour() override;

    void Start() override;
    void Stop() override;
};
