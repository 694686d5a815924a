/*
 * Declares a script with no fields of its own, whose Start and Stop overrides do nothing.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FridgeButtonBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FridgeButtonBehaviour)

public:
    explicit FridgeButtonBehaviour(ScriptComponent* owner);
    ~FridgeButtonBehaviour() override;

    void Start() override;
    void Stop() override;
};
