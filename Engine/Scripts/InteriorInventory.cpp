/*
 * Registers maxSlots for reflection; Start and Stop are empty, so neither of them fills or clears
 * the held items.
 */
#include "Engine/Scripts/InteriorInventory.h"

HW_REGISTER_VARIABLES(InteriorInventory,
    HW_VARIABLE(maxSlots, TypeCode::Int, VariableFlags::Shown))

InteriorInventory::InteriorInventory(ScriptComponent* owner) : Script(owner) {}

InteriorInventory::~InteriorInventory() = default;

void InteriorInventory::Start() {}

void InteriorInventory::Stop() {}
