#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ShopBehaviour2 : public Script
{
    HW_REFLECTED_SCRIPT(ShopBehaviour2)

public:
    explicit ShopBehaviour2(ScriptComponent* owner);
    ~ShopBehaviour2() override;

    void Start() override;
    void Stop() override;

    // Switches the shop screen: 0 closed, 1 browsing, 2 quantity, 3 confirming.
    void SetState(int newState);

    // Reflected variables, saved under these names.
    int Shop = -1;

    int state = 0;
};
