#include "Engine/Scripts/ShopItemBtn.h"

#include "Game/ShopSystem/ShopSystem.h"

// Fetched before start-up and kept for the whole run.
namespace
{
[[maybe_unused]] ShopSystem* const shopSystem = &ShopSystem::Instance();
}

HW_REGISTER_VARIABLES(ShopItemBtn, HW_VARIABLE(ItemIndex, TypeCode::Int, VariableFlags::Marked | VariableFlags::Shown))

ShopItemBtn::ShopItemBtn(ScriptComponent* owner) : Script(owner)
{}

ShopItemBtn::~ShopItemBtn() = default;

void ShopItemBtn::Start()
{}

void ShopItemBtn::Stop()
{}

// The button's own drawing belongs to the shop screen's scripts, which are
// not written yet: nothing is shown until then.
void ShopItemBtn::Refresh(bool, bool)
{}
