/*
 * Declares a script with reflection support, no fields of its own and overridden Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PlayerShopBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerShopBehaviour)

public:
    explicit PlayerShopBehaviour(ScriptComponent* owner);
    ~PlayerShopBehaviour() override;

    void Start() override;
    void Stop() override;
};
