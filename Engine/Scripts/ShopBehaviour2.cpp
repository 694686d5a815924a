#include "Engine/Scripts/ShopBehaviour2.h"

#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/ShopSystem/ShopSystem.h"

// Fetched before start-up and kept for the whole run.
namespace
{
[[maybe_unused]] ShopSystem* const shopSystem = &ShopSystem::Instance();
[[maybe_unused]] DialogueSystem* const dialogueSystem = &DialogueSystem::Instance();
} // namespace

HW_REGISTER_VARIABLES(ShopBehaviour2, HW_VARIABLE(Shop, TypeCode::Enum, VariableFlags::Marked))

ShopBehaviour2::ShopBehaviour2(ScriptComponent* owner) : Script(owner)
{}

ShopBehaviour2::~ShopBehaviour2() = default;

void ShopBehaviour2::Start()
{}

void ShopBehaviour2::Stop()
{}

// The panels, slides and HUD switches of each state come with the shop
// screen's scripts; the state itself is kept already.
void ShopBehaviour2::SetState(std::uint8_t newState)
{
    state = newState;
}
