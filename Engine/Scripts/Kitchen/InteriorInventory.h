#pragma once

#include <vector>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

// The food items one kitchen holder has (the player, the chopping table, the
// stove, the barbecue table, the ingredients table), oldest first. Never
// saved; maxSlots is enforced by the callers (room while Count() < maxSlots).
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
    // cooking method); false, with one log record, when there is none.
    bool Remove(FoodItem item);
    // Removes the item here and appends it to target; nothing is appended
    // when this inventory did not hold it.
    void MoveItem(InteriorInventory* target, FoodItem item);
    int Count() const { return static_cast<int>(slots.size()); }

    std::vector<FoodItem> slots; // the held items, oldest first
};
