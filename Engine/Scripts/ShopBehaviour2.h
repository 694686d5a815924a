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

    // Reflected variables, saved under these names.
    int Shop = -1;
};
