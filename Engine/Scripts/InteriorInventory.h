#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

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

    // Removes the first held item of the same food (base, preparation and
    // cooking method); logs when there is none.
    void Remove(FoodItem item);

    std::vector<FoodItem> slots; // the held items, oldest first
};
