/*
 * Reacts to a confirmed menu button by clearing the kitchen, spawning one food piece and closing
 * the menu. The piece is handed to the game controller through choppingFoods, which holds it by
 * handle.
 */
#include "Engine/Scripts/Kitchen/SpawnFoodOnTable.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/Kitchen/PlateButton.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(SpawnFoodOnTable, HW_VARIABLE(foodArchetypeToSpawn, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnTable::SpawnFoodOnTable(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnTable::~SpawnFoodOnTable() = default;

void SpawnFoodOnTable::Start()
{
    EventHandler<MenuEvent>::Instance().Subscribe(&SpawnFoodOnTable::OnMenuConfirm, this);
}

void SpawnFoodOnTable::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&SpawnFoodOnTable::OnMenuConfirm, this);
}

void SpawnFoodOnTable::OnMenuConfirm(const MenuEvent& event)
{
    if (event.button != owner->owner->GetHandle())
        return;
    GameController& game = GameController::Instance();
    // Clearing comes before spawning, so that the new piece is not part of what gets cleared.
    game.ClearKitchen();
    // An unknown archetype places nothing: the kitchen stays as cleared.
    if (Entity* piece = SpawnInPlayersScene(foodArchetypeToSpawn, game.player))
    {
        // The archetype's own position is replaced by a fixed spot in world units; a piece without
        // a Transform is still registered below.
        if (Transform* t = piece->GetComponent<Transform>())
            t->trans_ = Vec3(-200.0f, 113.0f, -440.0f);
        game.choppingFoods.push_back(piece->GetHandle());
    }
    // Closes the menu even when nothing was spawned.
    PlateButton::CloseMenu(event);
}
