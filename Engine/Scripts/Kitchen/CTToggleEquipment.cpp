/*
 * Decides on each update whether a table tool and its label are visible. Both flags are worked out
 * afresh from the view and the tool in hand, so leaving the view needs no separate step to restore
 * them.
 */
#include "Engine/Scripts/Kitchen/CTToggleEquipment.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(CTToggleEquipment, HW_VARIABLE(equipment, TypeCode::String, VariableFlags::Shown))

CTToggleEquipment::CTToggleEquipment(ScriptComponent* owner) : Script(owner)
{}

CTToggleEquipment::~CTToggleEquipment() = default;

void CTToggleEquipment::Start()
{
    model = owner->owner->GetComponent<ModelRenderer>();
    game = &GameController::Instance();
}

void CTToggleEquipment::Stop()
{}

void CTToggleEquipment::Update(double)
{
    bool modelShown = true;
    bool labelShown = false;
    if (game->uiState == "ChoppingTableCamera")
    {
        // With the knife in hand, the piece set to "Knife" hides model and label while the one set
        // to "Chopper" shows both. An equipment name that is neither never counts as held.
        const bool held = (game->choppingTool == HandTools::Chopper && equipment == "Chopper") ||
                          (game->choppingTool == HandTools::Knife && equipment == "Knife");
        modelShown = labelShown = !held;
    }
    if (model)
        model->m_active = modelShown;
    if (BillboardComponent* label = ComponentOf<BillboardComponent>(ChildAt(owner->owner, 0)))
        label->m_active = labelShown;
}
