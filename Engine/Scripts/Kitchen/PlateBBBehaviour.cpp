/*
 * Shows or hides a billboard according to the current view and whether the parent's spawn point is
 * occupied. Start caches the billboard, the controller and the parent's SpawnPointBehaviour;
 * Update polls uiState and isEmpty, so no other script has to notify it.
 */
#include "Engine/Scripts/Kitchen/PlateBBBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlateBBBehaviour::RegisterVariables(VariableList{}), true);
}

PlateBBBehaviour::PlateBBBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlateBBBehaviour::~PlateBBBehaviour() = default;

void PlateBBBehaviour::Start()
{
    marker = owner->owner->GetComponent<BillboardComponent>();
    game = &GameController::Instance();
    const HierarchyComponent* h = owner->owner->GetComponent<HierarchyComponent>();
    plateSpot = ScriptOf<SpawnPointBehaviour>(h ? h->GetParent() : nullptr);
}

void PlateBBBehaviour::Stop()
{}

void PlateBBBehaviour::Update(double)
{
    // Also covers an Update before Start: marker and game are set together, so game is not reached
    // while null.
    if (!marker)
        return;
    if (game->uiState != "StoveCamera" && game->uiState != "BBQTableCamera")
        marker->m_active = false;
    else if (plateSpot)
        marker->m_active = !plateSpot->isEmpty;
}
