/*
 * Drives the player's hands at the chopping table, stove and barbecue. Update picks the station
 * from the game's uiState and the entity's name, runs that station's step and shows the hand; an
 * idle hand goes back to its start position, hidden. Start registers three collision callbacks,
 * which Stop removes: enter chops or remembers food and highlights a skewer, stay offers flipping
 * and finishing it, and exit takes the highlight away. The HandDetail helpers switch one component
 * each and skip a missing one.
 */
#include "Engine/Scripts/Player/HandBehaviour.h"

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/ChopParticleBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviourDetail.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace PlayerSupport;
using GameDetail::ChildAt;
using GameDetail::ChildrenOf;
using GameDetail::ComponentOf;
using GameDetail::ScriptOf;
using GameDetail::Tag;
using namespace HandDetail;

HW_REGISTER_VARIABLES(HandBehaviour, HW_VARIABLE(handSpeed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(isBBQTLeftHand, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(camspeed, TypeCode::Float, VariableFlags::Shown))

namespace HandDetail
{
UIRenderer* UIOf(const Tag& tag)
{
    return ComponentOf<UIRenderer>(tag.First());
}

void SetShown(const Tag& tag, bool shown)
{
    if (UIRenderer* r = UIOf(tag))
        r->m_active = shown;
}

// Switches this entity's own renderer only; the left hand's children are handled separately by
// SetLeftHandChildren.
void SetModelShown(Entity* e, bool shown)
{
    if (ModelRenderer* m = ComponentOf<ModelRenderer>(e))
        m->m_active = shown;
}

void SetColliderActive(Entity* e, bool on)
{
    if (ColliderComponent* c = ComponentOf<ColliderComponent>(e))
        c->active = on;
}

void SetBillboardShown(Entity* e, bool shown)
{
    if (BillboardComponent* b = ComponentOf<BillboardComponent>(e))
        b->m_active = shown;
}

// Looks the sound up by name on each call, so a caller can put the name together at run time, as
// Injure does.
void PlaySound(const std::string& name, float volume)
{
    GameDetail::PlayOnce(AudioManager::Instance().GetSoundIndex(name), volume);
}
} // namespace HandDetail

HandBehaviour::HandBehaviour(ScriptComponent* owner) : Script(owner)
{}

HandBehaviour::~HandBehaviour() = default;

void HandBehaviour::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    rigidBody = entity->GetComponent<RigidBodyComponent>();
    gameController = &GameController::Instance();
    pad = &InputManager::Instance().gamepad;
    // Update moves the hand back here in every frame in which its station is not in use.
    if (transform)
        startPosition = transform->trans_;
    SetModelShown(entity, false);
    // The tools are kept in the game controller, shared by the hands, so the Start of any hand
    // resets all three.
    gameController->choppingTool = HandTools::Chopper;
    gameController->stoveTool = HandTools::Spatula;
    gameController->bbqTool = HandTools::Empty;
    // Without the registered check a repeated Start would add the callbacks again, and one contact
    // could count as two chops.
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>(); collider && !registered)
    {
        collider->AddCallback(ColliderComponent::Enter, &HandBehaviour::OnHandCollision, this);
        collider->AddCallback(ColliderComponent::Stay, &HandBehaviour::OnHandStay, this);
        collider->AddCallback(ColliderComponent::Exit, &HandBehaviour::OnHandExit, this);
        registered = true;
    }
}

void HandBehaviour::Stop()
{
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &HandBehaviour::OnHandCollision, this);
    collider->RemoveCallback(ColliderComponent::Stay, &HandBehaviour::OnHandStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &HandBehaviour::OnHandExit, this);
    // Lets a later Start hook the callbacks up again.
    registered = false;
}

void HandBehaviour::Update(double frameDt)
{
    // An open dialogue freezes the hand as it is: neither moved, hidden nor sent back.
    if (!entity || !gameController || DialogueSystem::Instance().isOpen)
        return;
    const float dt = static_cast<float>(frameDt);
    const std::string& state = gameController->uiState;
    const std::string& name = entity->name;
    // The same script runs on several hands, so the state alone is not enough: with this camera
    // on, a hand named StoveRH goes on to the reset at the end.
    if (state == "ChoppingTableCamera" && name == "TableRH")
    {
        UpdateChopping(dt);
        SetModelShown(entity, true);
        return;
    }
    if (state == "StoveCamera" && name == "StoveRH")
    {
        UpdateStove(dt);
        SetModelShown(entity, true);
        return;
    }
    if (state == "BBQTableCamera")
    {
        // Other stations' hands must leave here: the reset at the end also hides the left barbecue
        // hand, which is in use in this state.
        if (name != "BBQTableRH" && name != "BBQTableLH")
            return;
        UpdateBarbecue(dt);
        // Both barbecue hands run the update, but only the right one's own model is shown here.
        if (name == "BBQTableRH")
            SetModelShown(entity, true);
        Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
        SetLeftHandChildren(leftHand, true);
        return;
    }
    // Not this hand's station: it waits hidden where it started, its prompt
    // with it (left with the hand on a skewer, no exit ever hides it).
    if (transform)
        transform->trans_ = startPosition;
    SetModelShown(entity, false);
    SetBillboardShown(ChildAt(entity, 0), false);
    // Every idle hand does this, not just the left one, so it is hidden whichever of them updates.
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    SetModelShown(leftHand, false);
    SetLeftHandChildren(leftHand, false);
}

// Both timers run on below zero. The vibration is switched off on each call once rumbleTime is
// negative, so this has to be called after Injure until the rumble has ended.
void HandBehaviour::StepStun(float dt)
{
    stunTime -= dt;
    rumbleTime -= dt;
    if (rumbleTime < 0.0f)
        pad->SetVibration(0.0f, 0.0f);
}

void HandBehaviour::Injure()
{
    // Set, not added: a second injury restarts the 3 seconds of stun and the 0.5 seconds of
    // rumble.
    stunTime = 3.0f;
    rumbleTime = 0.5f;
    pad->SetVibration(0.5f, 0.5f);
    Spawn("RedEffect", entity->scene);
    PlaySound("Audio_Injure" + std::to_string(RandomRangeInt(1, 4)) + ".wav", 0.8f);
}

// --- Collisions ------------------------------------------------------------

void HandBehaviour::OnHandCollision(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    GameController& game = *gameController;
    if (entity->name == "TableRH" && other->GetComponent<ScriptComponent>())
    {
        FoodBehaviour* food = ScriptOf<FoodBehaviour>(other);
        // The knife only notes which food it touches, while the chopper works by contact: each
        // enter on unprepared food is a hit.
        if (game.choppingTool == HandTools::Knife && food)
        {
            touchingFood = true;
            touchedFood = other->GetHandle();
        }
        else if (game.choppingTool == HandTools::Chopper && food && food->foodItem.FoodPrep == PrepIndex("None"))
        {
            Entity* particle = Spawn("ChopParticle", entity->scene);
            if (particle)
            {
                // Placed before StartComponents, so that its components start at the hand's
                // position.
                if (Transform* t = particle->GetComponent<Transform>(); t && transform)
                    t->trans_ = transform->trans_;
                particle->StartComponents();
            }
            ++chopHits;
            touchedFood = other->GetHandle();
            // Can be null; then the particle keeps its colour and the fifth hit cuts nothing,
            // though the count still goes back to 0.
            const BaseCut* cut = CutOf(food->foodItem.FoodBase);
            if (ChopParticleBehaviour* effect = ScriptOf<ChopParticleBehaviour>(particle); effect && cut)
                effect->SetColor(cut->red, cut->green, cut->blue);
            // Hits 1 to 4 only show the particle; the fifth makes the cut and starts the count
            // over.
            if (chopHits >= 5)
            {
                if (cut)
                    CutFood(Cut::Chop, cut->base, cut->chop);
                chopHits = 0;
            }
        }
    }
    if (game.uiState == "BBQTableCamera" && entity->name == "BBQTableRH" && IsSkewer(other))
    {
        HighlightSkewer(other, true);
        SetBillboardShown(ChildAt(entity, 0), true);
    }
}

void HandBehaviour::OnHandStay(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    if (gameController->uiState != "BBQTableCamera" || entity->name != "BBQTableRH" || !IsSkewer(other))
        return;
    static const Tag finishPrompt("XToFinish");
    SetShown(finishPrompt, true);
    // Again each frame, as the finish prompt: moving on to the next skewer,
    // the last one's exit comes after the next one's enter.
    SetBillboardShown(ChildAt(entity, 0), true);
    // Needs triggerReleased as well as a pull beyond 0.15, so a light touch of the trigger does
    // nothing.
    if (triggerReleased && pad->analog[PadAnalog::RT] > 0.15f)
        StartSkewerFlip(other);
    // Tested apart from the trigger, so both actions can happen in one frame.
    if (Pressed(*pad, PadButton::X))
        FinishSkewer(other);
}

void HandBehaviour::OnHandExit(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    // The tool is checked at the moment of leaving: with any other tool in hand, the knife's state
    // is left alone.
    if (entity->name == "TableRH" && gameController->choppingTool == HandTools::Knife && ScriptOf<FoodBehaviour>(other))
        ResetKnife();
    // The highlight belongs to the skewer being left, but the prompt and the billboard are shared:
    // if the hand still touches another skewer, its next stay call shows them again.
    if (gameController->uiState == "BBQTableCamera" && entity->name == "BBQTableRH" && IsSkewer(other))
    {
        static const Tag finishPrompt("XToFinish");
        SetShown(finishPrompt, false);
        HighlightSkewer(other, false);
        SetBillboardShown(ChildAt(entity, 0), false);
    }
}
