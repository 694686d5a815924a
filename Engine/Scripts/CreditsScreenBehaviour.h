/*
 * Declares a script that has no variables to save and whose Start and Stop are empty.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CreditsScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CreditsScreenBehaviour)

public:
    explicit CreditsScreenBehaviour(ScriptComponent* owner);
    ~CreditsScreenBehaviour() override;

    void Start() override;
    void Stop() override;
};
