/*
 * Shows or hides a billboard on each update, from the current view, the chosen tool and the parent
 * hand's blade. Start looks up the billboard, the game and the hand once and keeps plain pointers;
 * until it has found a billboard, Update returns before it touches the other two.
 */
#include "Engine/Scripts/Kitchen/CTHandBBBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CTHandBBBehaviour::RegisterVariables(VariableList{}), true);
}

CTHandBBBehaviour::CTHandBBBehaviour(ScriptComponent* owner) : Script(owner)
{}

CTHandBBBehaviour::~CTHandBBBehaviour() = default;

void CTHandBBBehaviour::Start()
{
    billboard = owner->owner->GetComponent<BillboardComponent>();
    game = &GameController::Instance();
    const HierarchyComponent* h = owner->owner->GetComponent<HierarchyComponent>();
    parentHand = ScriptOf<HandBehaviour>(h ? h->GetParent() : nullptr);
}

void CTHandBBBehaviour::Stop()
{}

void CTHandBBBehaviour::Update(double)
{
    if (!billboard)
        return;
    if (game->uiState == "ChoppingTableCamera" && game->choppingTool == HandTools::Knife)
    {
        // Without a parent hand there is no blade to follow, and the billboard keeps the state it
        // last had.
        if (parentHand)
            billboard->m_active = parentHand->bladeDown;
    }
    else
        billboard->m_active = false;
}
