/*
 * Keeps the model in the player's hands in step with the first slot of the inventory. Start finds
 * that inventory on the parent entity, and only in the "Interior" level; elsewhere it stays null
 * and Update does nothing. Each Update sets the visibility of the food and the plate, then
 * compares the first slot with shownItem. On a difference RefreshModel loads the archetype's
 * model, and ApplyCutModel swaps in a cut one where the table has it.
 */
#include "Engine/Scripts/Player/PlayerHoldingBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace PlayerSupport;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlayerHoldingBehaviour::RegisterVariables(VariableList{}), true);

// One row maps a food base and preparation, by name, to the model that replaces the archetype's
// and the factor its scale is multiplied by.
struct CutModel
{
    const char* base;
    const char* prep;
    const char* model;
    float factor;
};

const CutModel CarriedCuts[] = {
    {"Chicken", "Sliced", "ChickenCenterPieces_Group.lmf", 2.0f},
    {"Chicken", "Chopped", "ChickenPieces_Group.lmf", 1.5f},
    {"Onion", "Sliced", "OnionSlice_Group.lmf", 2.0f},
    {"Onion", "Chopped", "OnionCube_Group.lmf", 4.0f},
    {"Carrot", "Sliced", "CarrotSlice_Group.lmf", 2.0f},
    {"Carrot", "Chopped", "CarrotCube_Group.lmf", 4.0f},
    {"Beef", "Sliced", "BeefSliced_Group.lmf", 2.0f},
    {"Beef", "Chopped", "BeefChopped_Group.lmf", 2.0f},
    {"SpringOnion", "Sliced", "SpringOnionSliced_Group.lmf", 2.0f},
    {"SpringOnion", "Chopped", "SpringOnionChopped_Group.lmf", 2.0f},
    {"Fish", "Sliced", "FishSliced_Group.lmf", 2.0f},
    {"Fish", "Chopped", "FishChopped_Group.lmf", 2.0f},
    {"Ginger", "Sliced", "GingerSliced_Group.lmf", 2.0f},
    {"Ginger", "Chopped", "GingerChopped_Group.lmf", 2.0f},
};

// The archetype's "ModelRenderer"/"m_modelName" text; false without one.
bool ArchetypeModelName(const std::string& archetype, std::string& name)
{
    const XMLHandle* root = Factory::Instance().GetArchetypeDocument(archetype);
    if (!root)
        return false;
    // A missing node in pugixml yields an empty node whose children are empty too, so one check
    // covers the whole path. A renderer without the name entry still returns true, with an empty
    // name.
    pugi::xml_node renderer = root->node.child(archetype.c_str()).child("ComponentList").child("ModelRenderer");
    if (!renderer)
        return false;
    name = renderer.child("m_modelName").attribute("m_modelName").value();
    return true;
}

void UpdateLocal(Entity* e)
{
    if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
        h->UpdateLocalTransform(true);
}
} // namespace

PlayerHoldingBehaviour::PlayerHoldingBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerHoldingBehaviour::~PlayerHoldingBehaviour() = default;

FoodID PlayerHoldingBehaviour::NoItem()
{
    FoodID none;
    none.FoodBase = -1;
    none.FoodPrep = -1;
    none.CookingMethod = -1;
    return none;
}

void PlayerHoldingBehaviour::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    gameController = &GameController::Instance();
    modelRenderer = entity->GetComponent<ModelRenderer>();
    // Cleared first, so a Start in another level does not keep the inventory of an earlier one.
    inventory = nullptr;
    if (LevelOf(entity) == "Interior")
        if (const HierarchyComponent* h = entity->GetComponent<HierarchyComponent>())
            inventory = GameDetail::ScriptOf<InteriorInventory>(h->GetParent());
}

void PlayerHoldingBehaviour::Stop()
{}

void PlayerHoldingBehaviour::Update(double)
{
    if (!inventory || !entity)
        return;
    static const GameDetail::Tag plateTag("PlayerHoldingPlate");
    ModelRenderer* plate = GameDetail::ComponentOf<ModelRenderer>(plateTag.First());
    const bool shown = !inventory->slots.empty() && gameController->uiState == "PlayerCamera";
    if (modelRenderer)
        modelRenderer->m_active = shown;
    if (plate)
        plate->m_active = shown;
    // shownItem is kept while the hands are empty: the renderer still has that model, so picking
    // up the same food needs no refresh.
    if (inventory->slots.empty())
        return;
    const FoodItem& first = inventory->slots.front();
    // The archetype is compared as well, because it decides the base model even when the food is
    // the same.
    if (!first.SameFood(shownItem) || first.Archetype != shownItem.Archetype)
        RefreshModel();
}

// Needs at least one carried item, which Update checks before the call.
void PlayerHoldingBehaviour::RefreshModel()
{
    const FoodItem item = inventory->slots.front();
    std::string modelName;
    if (modelRenderer && ArchetypeModelName(item.Archetype, modelName))
    {
        modelRenderer->m_modelName = modelName;
        if (ResolveModelAndScale(entity, modelRenderer))
            UpdateLocal(entity);
        ApplyCutModel(item);
    }
    // Recorded even when no model was found, so the archetype lookup is not repeated every frame
    // for the same item.
    shownItem = item;
}

void PlayerHoldingBehaviour::ApplyCutModel(const FoodID& item)
{
    namespace db = FoodSystemDatabase;
    const int none = NameList::IndexOf(db::CookingMethods(), "None");
    const CutModel* match = nullptr;
    // Only uncooked food gets a cut model. Uncooked sliced beef matches its row and takes
    // BeefSliced_Group.lmf with factor 2; once it has a cooking method it keeps the archetype's
    // model. Each base and preparation pair occurs once in the table, so the loop needs no early
    // exit.
    if (item.CookingMethod == none)
        for (const CutModel& cut : CarriedCuts)
            if (item.FoodBase == NameList::IndexOf(db::FoodBases(), cut.base) &&
                item.FoodPrep == NameList::IndexOf(db::FoodPreps(), cut.prep))
                match = &cut;
    if (match)
        modelRenderer->m_modelName = match->model;
    if (ResolveModelAndScale(entity, modelRenderer))
        UpdateLocal(entity);
    if (!transform)
        return;
    // The factor applies to the scale held at this point, after the model is resolved: a chopped
    // onion at 0.5 ends at 0.5 * 4 = 2.0.
    if (match)
        transform->lsca_ = transform->lsca_ * match->factor;
    // Assigned rather than added, so repeated refreshes do not turn the model further; it applies
    // to cut and uncut food alike.
    transform->lrot_.x = 180.0f;
}
