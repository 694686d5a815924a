/*
 * Connects one plate button to the stove: the shared PlateButton mirrors the plate and reports Y,
 * and this script routes the food. Confirming offers it to the pan, while Y returns it through the
 * stove's inventory script.
 */
#include "Engine/Scripts/Kitchen/SpawnFoodOnStove.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(SpawnFoodOnStove, HW_VARIABLE(plateTag, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnStove::SpawnFoodOnStove(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnStove::~SpawnFoodOnStove() = default;

void SpawnFoodOnStove::Start()
{
    button.Start(owner->owner, plateTag);
    EventHandler<MenuEvent>::Instance().Subscribe(&SpawnFoodOnStove::OnMenuConfirm, this);
}

void SpawnFoodOnStove::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&SpawnFoodOnStove::OnMenuConfirm, this);
}

void SpawnFoodOnStove::Update(double)
{
    if (button.Update())
        ReturnFoodToInventory();
}

void SpawnFoodOnStove::OnMenuConfirm(const MenuEvent& event)
{
    if (!button.IsMine(event))
        return;
    // The pan gets both the item data and the entity on the plate, looked up from its handle at
    // this moment. A refusal leaves the menu open.
    if (GameController::Instance().AddFoodToPan(button.foodItem, EntityOf(button.plateFood)))
        PlateButton::CloseMenu(event);
}

void SpawnFoodOnStove::ReturnFoodToInventory()
{
    // The station is looked up on each return and not cached, so a changed stove entity in the
    // game controller is picked up.
    button.ReturnFood(ScriptOf<InteriorInventory>(GameController::Instance().stove));
}
