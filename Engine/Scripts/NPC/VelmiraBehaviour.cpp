/*
 * Turns the game controller's guideRequested flag into visibility. Start caches the components,
 * hooks the collider's enter callback and settles the first state; Update then polls for later
 * requests and keeps the wave playing. Only Start hides her, so a request once taken is final.
 */
#include "Engine/Scripts/NPC/VelmiraBehaviour.h"

#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/ScriptLife.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (VelmiraBehaviour::RegisterVariables(VariableList{}), true);
}

VelmiraBehaviour::VelmiraBehaviour(ScriptComponent* owner) : Script(owner)
{}

VelmiraBehaviour::~VelmiraBehaviour() = default;

// Each part is optional: a missing one is skipped and the others still switch.
void VelmiraBehaviour::SetVisible(bool visible)
{
    if (collider)
        collider->active = visible;
    if (renderer)
        renderer->m_active = visible;
    if (marker)
        marker->m_active = visible;
}

void VelmiraBehaviour::TakeRequest()
{
    GameController& game = GameController::Instance();
    if (!game.guideRequested)
        return;
    SetVisible(true);
    // Cleared once served, so the polling in Update does not show her again every frame.
    game.guideRequested = false;
}

void VelmiraBehaviour::Start()
{
    Entity* entity = owner->owner;
    renderer = entity->GetComponent<ModelRenderer>();
    collider = entity->GetComponent<ColliderComponent>();
    marker = ChildComponent<BillboardComponent>(entity, 0);
    if (collider)
        collider->AddCallback(ColliderComponent::Enter, &VelmiraBehaviour::OnTriggerEnter, this);
    // TakeRequest leaves visibility alone when nothing is requested, so the hiding needs its own
    // branch.
    if (GameController::Instance().guideRequested)
        TakeRequest();
    else
        SetVisible(false);
}

void VelmiraBehaviour::Stop()
{
    // Needs the same event, method and object as in Start; the collider was given a raw pointer to
    // this script.
    if (collider)
        collider->RemoveCallback(ColliderComponent::Enter, &VelmiraBehaviour::OnTriggerEnter, this);
}

void VelmiraBehaviour::Update(double)
{
    TakeRequest();
    // She waves whenever visible, and again after anything replaced the wave.
    if (renderer && renderer->m_active && renderer->GetAnimationName() != "Wave")
        renderer->PlayAnimation("Wave");
}

void VelmiraBehaviour::OnTriggerEnter(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || GameController::Instance().uiState != "ExteriorPlayerCamera" || other->name != "Player")
        return;
    if (auto* model = other->GetComponent<ModelRenderer>(); model && model->GetAnimationName() != "Idle")
        model->PlayAnimation("Idle");
}
