/*
 * Keeps a list of food items and moves them between holders. MoveItem relies on the result of
 * Remove, so a failed removal changes neither list.
 */
#include "Engine/Scripts/Kitchen/InteriorInventory.h"

#include "Engine/Core/ErrorLog.h"

HW_REGISTER_VARIABLES(InteriorInventory, HW_VARIABLE(maxSlots, TypeCode::Int, VariableFlags::Shown))

InteriorInventory::InteriorInventory(ScriptComponent* owner) : Script(owner)
{}

InteriorInventory::~InteriorInventory() = default;

void InteriorInventory::Start()
{}

void InteriorInventory::Stop()
{}

bool InteriorInventory::Remove(FoodItem item)
{
    for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->SameFood(item))
        {
            // Erasing invalidates the iterator, so the loop must end here; later duplicates stay.
            slots.erase(it);
            return true;
        }
    HW_LOG("Cant find food to remove in inventory");
    return false;
}

void InteriorInventory::MoveItem(InteriorInventory* target, FoodItem item)
{
    // Appending what was never here would make food out of nothing.
    if (Remove(item) && target)
        target->slots.push_back(std::move(item));
}
