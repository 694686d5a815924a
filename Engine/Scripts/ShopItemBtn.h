/*
 * A script that carries one reflected integer, ItemIndex, which is 0 until a saved value replaces
 * it.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ShopItemBtn : public Script
{
    HW_REFLECTED_SCRIPT(ShopItemBtn)

public:
    explicit ShopItemBtn(ScriptComponent* owner);
    ~ShopItemBtn() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    int ItemIndex = 0;
};
