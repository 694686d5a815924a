#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class InteriorInventory : public Script
{
    HW_REFLECTED_SCRIPT(InteriorInventory)

public:
    explicit InteriorInventory(ScriptComponent* owner);
    ~InteriorInventory() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    int maxSlots = 0;
};
