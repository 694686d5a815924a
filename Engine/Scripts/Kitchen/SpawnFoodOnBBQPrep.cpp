/*
 * Connects one plate button to the barbecue: the shared PlateButton does the mirroring and the
 * input, and this script decides where the food goes. Confirming offers the mirrored item to the
 * skewer, while Y sends it back through the inventory script of the barbecue table.
 */
#include "Engine/Scripts/Kitchen/SpawnFoodOnBBQPrep.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(SpawnFoodOnBBQPrep, HW_VARIABLE(plateTag, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnBBQPrep::SpawnFoodOnBBQPrep(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnBBQPrep::~SpawnFoodOnBBQPrep() = default;

void SpawnFoodOnBBQPrep::Start()
{
    // The button caches its parts before the subscription, so no confirm event can reach it
    // unprepared.
    button.Start(owner->owner, plateTag);
    EventHandler<MenuEvent>::Instance().Subscribe(&SpawnFoodOnBBQPrep::OnMenuConfirm, this);
}

void SpawnFoodOnBBQPrep::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&SpawnFoodOnBBQPrep::OnMenuConfirm, this);
}

void SpawnFoodOnBBQPrep::LateUpdate(double)
{
    if (button.Update())
        ReturnFoodToInventory();
}

void SpawnFoodOnBBQPrep::OnMenuConfirm(const MenuEvent& event)
{
    if (!button.IsMine(event))
        return;
    // The menu closes only when the skewer took the item; otherwise it stays open for another
    // choice.
    if (GameController::Instance().AddFoodToSkewer(button.foodItem))
        PlateButton::CloseMenu(event);
}

void SpawnFoodOnBBQPrep::ReturnFoodToInventory()
{
    button.ReturnFood(ScriptOf<InteriorInventory>(GameController::Instance().bbqTable));
}
