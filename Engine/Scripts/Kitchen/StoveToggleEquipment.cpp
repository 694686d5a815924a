/*
 * Shows or hides one piece of stove equipment each frame. The saved equipment name is mapped to a
 * hand tool, which is compared with the tool the game controller holds for the stove. Start caches
 * the renderer and the controller that Update reads, so it has to run first.
 */
#include "Engine/Scripts/Kitchen/StoveToggleEquipment.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(StoveToggleEquipment, HW_VARIABLE(equipment, TypeCode::String, VariableFlags::Shown))

namespace
{
HandTool ToolOf(const std::string& equipment)
{
    if (equipment == "Spatula")
        return HandTools::Spatula;
    if (equipment == "Salt")
        return HandTools::Salt;
    if (equipment == "Pepper")
        return HandTools::Pepper;
    if (equipment == "Sugar")
        return HandTools::Sugar;
    return HandTools::Empty;
}
} // namespace

StoveToggleEquipment::StoveToggleEquipment(ScriptComponent* owner) : Script(owner)
{}

StoveToggleEquipment::~StoveToggleEquipment() = default;

void StoveToggleEquipment::Start()
{
    model = owner->owner->GetComponent<ModelRenderer>();
    game = &GameController::Instance();
}

void StoveToggleEquipment::Stop()
{}

void StoveToggleEquipment::Update(double)
{
    if (!model)
        return;
    const bool condimentsUnlocked = game->UnlockedObjectList[2];
    const HandTool mine = ToolOf(equipment);
    // The Empty test matters: an unrecognised name maps to Empty, and without the test such an
    // item would vanish in the stove view whenever stoveTool is Empty.
    const bool held = game->uiState == "StoveCamera" && mine != HandTools::Empty && game->stoveTool == mine;
    model->m_active = condimentsUnlocked && !held;
}
