/*
 * Switches a model's outline on and off as the player's front touches its collider. Start caches
 * the model and collider and adds the callbacks, and OnStay repeats OnEnter so the outline follows
 * changes in game state during contact. OnExit clears it in a walking view, while Update clears it
 * when the view is no longer the level's walking view. The entity named Shelf also drives the
 * outlines of the models tagged RecipeShelfUI.
 */
#include "Engine/Scripts/Player/HighlightBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression registers the empty table during static initialisation; the constant exists
// only to make that call happen.
const bool variablesRegistered = (HighlightBehaviour::RegisterVariables(VariableList{}), true);

bool InPlayerView()
{
    const std::string& state = GameController::Instance().uiState;
    return state == "PlayerCamera" || state == "ExteriorPlayerCamera";
}

bool IsPlayerFront(const CEvent& event)
{
    const Entity* other = event.other.Get<Entity>();
    return other && other->name == "PlayerFront";
}
} // namespace

HighlightBehaviour::HighlightBehaviour(ScriptComponent* owner) : Script(owner)
{}

HighlightBehaviour::~HighlightBehaviour() = default;

void HighlightBehaviour::Start()
{
    Entity* entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    model = entity->GetComponent<ModelRenderer>();
    collider = entity->GetComponent<ColliderComponent>();
    if (collider && !registered)
    {
        collider->AddCallback(ColliderComponent::Enter, &HighlightBehaviour::OnEnter, this);
        collider->AddCallback(ColliderComponent::Stay, &HighlightBehaviour::OnStay, this);
        collider->AddCallback(ColliderComponent::Exit, &HighlightBehaviour::OnExit, this);
        registered = true;
    }
}

void HighlightBehaviour::Stop()
{
    // Uses the collider cached by Start, so the callbacks come off the same component they were
    // added to.
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &HighlightBehaviour::OnEnter, this);
    collider->RemoveCallback(ColliderComponent::Stay, &HighlightBehaviour::OnStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &HighlightBehaviour::OnExit, this);
    registered = false;
}

void HighlightBehaviour::Update(double)
{
    const std::string& level = PlayerSupport::LevelOf(owner ? owner->owner : nullptr);
    // Levels other than these two give null, and Update then leaves the outline alone.
    const char* expected = level == "Interior" ? "PlayerCamera" : level == "Exterior" ? "ExteriorPlayerCamera" : nullptr;
    if (expected && model && GameController::Instance().uiState != expected)
        model->Outlined = false;
}

void HighlightBehaviour::OnEnter(const CEvent& event)
{
    // A non-null model also means Start found an entity, which is why owner->owner is read below
    // without a check.
    if (!InPlayerView() || !IsPlayerFront(event) || !model)
        return;
    const GameController& game = GameController::Instance();
    model->Outlined = true;
    const std::string& name = owner->owner->name;
    // The recipe shelf is outlined only while no dish is being cooked; OnStay keeps this up to
    // date during contact.
    if (name == "Shelf")
        SetRecipeShelfOutline(!game.cookingActive);
    // Comes after the outline was set, to take it back while the barbecue is still locked.
    if (name == "BBQTable" && !game.UnlockedObjectList[0])
        model->Outlined = false;
}

void HighlightBehaviour::OnStay(const CEvent& event)
{
    OnEnter(event);
}

void HighlightBehaviour::OnExit(const CEvent& event)
{
    if (!InPlayerView() || !IsPlayerFront(event) || !model)
        return;
    model->Outlined = false;
    if (owner->owner->name == "Shelf")
        SetRecipeShelfOutline(false);
}

void HighlightBehaviour::SetRecipeShelfOutline(bool on)
{
    const GameDetail::Tag shelf("RecipeShelfUI");
    for (Entity* e : shelf.All())
        if (ModelRenderer* m = e->GetComponent<ModelRenderer>())
            m->Outlined = on;
}
