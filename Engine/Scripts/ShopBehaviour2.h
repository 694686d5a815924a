#pragma once

#include <cstdint>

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

    // Screen state: 0 closed, 1 browsing, 2 purchasing panel, 3 confirmation.
    // The main loop calls it with the current state to show the screen again
    // after a dialogue.
    void SetState(std::uint8_t newState);

    // Reflected variables, saved under these names.
    int Shop = -1;

    std::uint8_t state = 0;
};
