/*
 * Runs the barbecue station: food goes from the left hand onto the table skewer, a full skewer
 * becomes a new entity on the pit, and skewers are then flipped, finished and scored. On a
 * well-timed press UpdateBarbecue calls PlaceFoodOnSkewer, then IsSkewerFull, then PutSkewerOnPit.
 * StartSkewerFlip queues a turn that UpdateSkewerFlips plays out over later frames, and
 * FinishSkewer sums piece errors until the last skewer brings on the rating. Skewer counts and the
 * dish score live in the GameController, while turning skewers, marker state and scored pieces
 * belong to each hand's script.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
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

namespace HandDetail
{
// Collider, model and billboard of each child of the barbecue left hand
// beyond its prompt.
void SetLeftHandChildren(Entity* leftHand, bool shown)
{
    const std::list<Handle>& children = ChildrenOf(leftHand);
    if (children.size() <= 1)
        return;
    for (const Handle& h : children)
    {
        Entity* child = h.Get<Entity>();
        SetColliderActive(child, shown);
        SetModelShown(child, shown);
        SetBillboardShown(child, shown);
    }
}

// The highlight of a skewer and its pieces.
void HighlightSkewer(Entity* skewer, bool on)
{
    std::vector<Entity*> parts;
    for (const Handle& h : ChildrenOf(skewer))
        if (Entity* e = h.Get<Entity>())
            parts.push_back(e);
    // The skewer joins its own pieces in the list, so one loop sets or clears the look of them
    // all.
    parts.push_back(skewer);
    for (Entity* e : parts)
        if (ModelRenderer* m = e->GetComponent<ModelRenderer>())
        {
            m->m_alpha = on ? 0.5f : 1.0f;
            m->Outlined = on;
            // Colour and thickness are written only when switching on; switching off just clears
            // Outlined and restores full alpha.
            if (on)
            {
                m->Outline_color = Vec4(0.0f, 255.0f, 0.0f, 1.0f);
                m->Outline_thickness = 100.0f;
            }
        }
}

bool IsSkewer(const Entity* e)
{
    // The tag index is looked up once, on the first call, and kept for the rest of the run.
    static const std::int32_t skewerTag = TagRegistry::Instance().GetTagIndex("BBQSkewerFood");
    return e && e->tags.count(skewerTag) != 0;
}
} // namespace HandDetail

bool HandBehaviour::RunsSharedBarbecueSteps() const
{
    if (!isBBQTLeftHand && entity->name == "BBQTableRH")
        return true;
    // Without a right hand at the table, the left hand runs them itself.
    Entity* right = entity->scene ? entity->scene->FindEntityByName("BBQTableRH").Get<Entity>() : nullptr;
    return !ScriptOf<HandBehaviour>(right);
}

// Undoes what UpdateBarbecue shows while food is in the left hand: marker, bar, half-transparent
// hand model and button prompt. The alpha goes back to 1 so that the model is opaque if something
// else shows it.
void HandBehaviour::HideBarbecueBar(Entity* leftHand)
{
    static const Tag markerTag("BBQChargeBar"), barTag("BBQChargeBarBackground");
    SetShown(markerTag, false);
    SetShown(barTag, false);
    if (ModelRenderer* m = ComponentOf<ModelRenderer>(leftHand))
    {
        m->m_active = false;
        m->m_alpha = 1.0f;
    }
    SetBillboardShown(ChildAt(leftHand, 0), false);
}

void HandBehaviour::UpdateBarbecue(float dt)
{
    // A stunned hand does nothing but count down its stun: flips, marker and stick movement all
    // wait until it ends.
    if (stunTime > 0.0f)
    {
        StepStun(dt);
        return;
    }
    // Flips are stepped before the shared-step return below, because each hand's script keeps its
    // own list of turning skewers.
    UpdateSkewerFlips();
    const bool shared = RunsSharedBarbecueSteps();
    static const Tag markerTag("BBQChargeBar"), barTag("BBQChargeBarBackground");
    Transform* marker = ComponentOf<Transform>(markerTag.First());
    if (shared && marker)
    {
        // The marker sweeps between -334 and 339. Each end is tested only while the marker is
        // heading for it, so a frame that overshoots turns it round once instead of flipping the
        // direction again on the next frame. At speed 500 one sweep of 673 units takes about 1.35
        // seconds.
        marker->trans_.x += static_cast<float>(markerDirection) * markerSpeed * dt;
        if (marker->trans_.x > 339.0f && markerDirection == 1)
            markerDirection = -1;
        else if (marker->trans_.x < -334.0f && markerDirection == -1)
            markerDirection = 1;
    }
    // StartSkewerFlip clears this flag, and it stays cleared until the trigger has been let out
    // below 0.15.
    if (pad->analog[PadAnalog::RT] < 0.15f)
        triggerReleased = true;

    const float sx = pad->analog[isBBQTLeftHand ? PadAnalog::LX : PadAnalog::RX];
    const float sy = pad->analog[isBBQTLeftHand ? PadAnalog::LY : PadAnalog::RY];
    if (sx == 0.0f && sy == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
    }
    else if (!isBBQTLeftHand)
    {
        // The right hand slides along z only, between -140 and -10, and only the x axis of its
        // stick moves it.
        Vec3 velocity(0.0f, 0.0f, handSpeed * sx);
        if (transform)
            KeepWithin(transform->trans_.z, velocity.z, -140.0f, -10.0f);
        if (rigidBody)
            rigidBody->velocity = velocity;
    }
    if (!shared)
        return;

    GameController& game = *gameController;
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    // The left hand sways in time with the marker because both use markerDirection. At marker
    // speed 500 a full sweep carries the hand about 25 units.
    if (Transform* t = ComponentOf<Transform>(leftHand))
        t->trans_.z += static_cast<float>(markerDirection) * 18.6f * dt;

    // Child 0 of the left hand is the prompt, so food is held only when there is more than one
    // child.
    if (ChildrenOf(leftHand).size() > 1)
    {
        SetShown(markerTag, true);
        SetShown(barTag, true);
        if (ModelRenderer* m = ComponentOf<ModelRenderer>(leftHand))
        {
            m->m_active = true;
            m->m_alpha = 0.5f;
        }
        SetBillboardShown(ChildAt(leftHand, 0), true);
        UIRenderer* markerRenderer = UIOf(markerTag);
        const float x = marker ? marker->trans_.x : 0.0f;
        // The hit window is 130 units wide around 2.5, the middle of the sweep, which the marker
        // crosses in about 0.26 seconds at speed 500. Without a marker x is 0, which counts as a
        // hit.
        if (x > -62.5f && x < 67.5f)
        {
            if (markerRenderer)
                markerRenderer->m_tintFactor = 1.0f;
            if (Pressed(*pad, PadButton::A))
            {
                PlaceFoodOnSkewer();
                // Checked right after each placement, so the piece that fills the last spot sends
                // the skewer to the pit in the same frame.
                if (IsSkewerFull())
                    PutSkewerOnPit();
            }
        }
        else
        {
            if (markerRenderer)
                markerRenderer->m_tintFactor = 0.0f;
            if (Pressed(*pad, PadButton::A))
            {
                // A press outside the window costs an injury and leaves the food in the hand. The
                // bar was shown earlier in this same frame, so it has to be hidden again here.
                Injure();
                HideBarbecueBar(leftHand);
            }
        }
    }
    else
        HideBarbecueBar(leftHand);

    if (!DialogueSystem::Instance().isOpen)
    {
        static const Tag plate2("BBQPlate2"), plate3("BBQPlate3");
        // Up wins when both directions are pressed in one frame. A plate whose spot is empty or
        // holds no food is ignored.
        const Tag* plate = Pressed(*pad, PadButton::DUp)     ? &plate2
                           : Pressed(*pad, PadButton::DDown) ? &plate3
                                                             : nullptr;
        if (plate)
            if (SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(plate->First()); spot && !spot->isEmpty)
                if (FoodBehaviour* food = ScriptOf<FoodBehaviour>(spot->placedFood.Get<Entity>()))
                    game.AddFoodToSkewer(food->foodItem);
    }

    static const Tag tableSkewerTag("BBQSkewerOnTable");
    // Once the dish has all its skewers, the table skewer is hidden and the table's spawns are
    // cleared on every frame that gets here.
    if (game.skewerCount == game.maxSkewerPieces)
    {
        SetModelShown(tableSkewerTag.First(), false);
        game.ClearBBQTableSpawns();
    }
    else
        SetModelShown(tableSkewerTag.First(), true);
}

// Moves the last child of the left hand to the first empty spot of the table skewer, and does
// nothing when every spot is taken. Call it only while the hand has food besides its prompt: the
// check below covers just an empty child list, and with the prompt alone the prompt itself would
// be moved.
void HandBehaviour::PlaceFoodOnSkewer()
{
    static const Tag tableSkewerTag("BBQSkewerOnTable");
    GameController& game = *gameController;
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    (void)game;
    for (const Handle& h : ChildrenOf(tableSkewerTag.First()))
    {
        Entity* spotEntity = h.Get<Entity>();
        SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(spotEntity);
        if (!spot || !spot->isEmpty)
            continue;
        const std::list<Handle>& held = ChildrenOf(leftHand);
        if (held.empty())
            return;
        // The handle is copied out of the list, since held refers to the hand's own children and
        // RemoveChild below takes this entry away.
        const Handle pieceHandle = held.back();
        Entity* piece = pieceHandle.Get<Entity>();
        if (!piece)
            return;
        if (RigidBodyComponent* body = piece->GetComponent<RigidBodyComponent>())
            body->gravity = 10.0f;
        if (ColliderComponent* collider = piece->GetComponent<ColliderComponent>())
        {
            collider->ghost = false;
            collider->active = true;
        }
        SetModelShown(piece, true);
        Transform* t = piece->GetComponent<Transform>();
        if (t)
            t->sca_ = t->sca_ * 1.5f;
        if (HierarchyComponent* hands = leftHand->GetComponent<HierarchyComponent>())
            hands->RemoveChild(pieceHandle);
        if (const Transform* at = spotEntity->GetComponent<Transform>(); at && t)
            t->trans_ = at->trans_;
        // IsSkewerFull reads isEmpty straight after this call, so the spot must be marked taken
        // before returning.
        spot->isEmpty = false;
        spot->placedFood = pieceHandle;
        return;
    }
}

// Children without a spawn point script are skipped, so a skewer with no spots at all counts as
// full.
bool HandBehaviour::IsSkewerFull() const
{
    static const Tag tableSkewerTag("BBQSkewerOnTable");
    for (const Handle& h : ChildrenOf(tableSkewerTag.First()))
        if (const SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(h.Get<Entity>()); spot && spot->isEmpty)
            return false;
    return true;
}

void HandBehaviour::PutSkewerOnPit()
{
    static const Tag pitTag("BBQPit");
    GameController& game = *gameController;
    Entity* spotEntity = nullptr;
    SpawnPointBehaviour* spot = nullptr;
    // The first free spot in child order is taken.
    for (const Handle& h : ChildrenOf(pitTag.First()))
    {
        Entity* e = h.Get<Entity>();
        if (SpawnPointBehaviour* s = ScriptOf<SpawnPointBehaviour>(e); s && s->isEmpty)
        {
            spotEntity = e;
            spot = s;
            break;
        }
    }
    // A skewer that has no place on the pit stays on the table, uncounted.
    if (!spot)
    {
        HW_LOG("No free place on the barbecue pit; the skewer stays on the table");
        return;
    }
    // The new skewer is spawned before the table is cleared. If the spawn fails, the pieces stay
    // on the table and no pit spot or skewer count has changed.
    Entity* skewer = Spawn("BBQSkewerFood", entity->scene);
    if (!skewer)
        return;
    game.ClearSkewerSpawns();
    if (Transform* t = skewer->GetComponent<Transform>())
        if (const Transform* at = spotEntity->GetComponent<Transform>())
            t->trans_ = at->trans_ + Vec3(0.0f, 10.0f, 0.0f);
    spot->isEmpty = false;
    spot->placedFood = skewer->GetHandle();
    game.bbqFoods.push_back(skewer->GetHandle());
    static const int put = AudioManager::Instance().GetSoundIndex("Audio_PutOnBBQPit.wav");
    GameDetail::PlayOnce(put, 0.6f);
    if (ParticleEmitter_2* smoke = skewer->GetComponent<ParticleEmitter_2>())
    {
        smoke->isActive = true;
        smoke->emitFunction = EmitParticleLine;
        smoke->updateFunction = UpdateParticleFadeJitter;
    }
    // Counted only once the skewer is really on the pit; UpdateBarbecue compares this count with
    // the maximum later in the same frame.
    ++game.skewerCount;
}

// Begins a half turn spread over flipSteps frames and takes the first step at once. With 15 steps
// each one is 12 degrees: one here, 14 in UpdateSkewerFlips, and the call after those sets the
// exact target angle.
void HandBehaviour::StartSkewerFlip(Entity* skewer)
{
    Transform* t = skewer->GetComponent<Transform>();
    if (!t)
        return;
    t->trans_.y += 10.0f;
    const Handle h = skewer->GetHandle();
    // At least one step, so the remaining count added below is never negative.
    const int steps = std::max(1, static_cast<int>(std::lround(flipSteps)));
    auto it = std::find_if(turningSkewers.begin(), turningSkewers.end(), [&](const Flip& f) { return f.skewer == h; });
    Flip* flip = nullptr;
    if (it != turningSkewers.end())
        flip = &*it; // turning already: half a turn more
    else
    {
        // The target starts from the angle before this call's first step. Stored after the
        // rotation below, it would end one step too far.
        turningSkewers.push_back(Flip{h, t->rot_.y, 0});
        flip = &turningSkewers.back();
    }
    // A second flip during a turn adds to the first: the target moves on to 360 degrees from the
    // start, and with 15 steps the two flips take 30 steps of 12 degrees.
    flip->targetAngle += 180.0f;
    flip->remaining += steps - 1;
    t->rot_.y += 180.0f / flipSteps;
    // Without gravity the lifted skewer is not pulled down while it turns; UpdateSkewerFlips gives
    // gravity back at the end.
    if (RigidBodyComponent* body = skewer->GetComponent<RigidBodyComponent>())
        body->gravity = 0.0f;
    triggerReleased = false;
}

void HandBehaviour::UpdateSkewerFlips()
{
    for (auto it = turningSkewers.begin(); it != turningSkewers.end();)
    {
        Entity* skewer = it->skewer.Get<Entity>();
        Transform* t = ComponentOf<Transform>(skewer);
        // A skewer that no longer exists or has no transform is dropped from the list; erase
        // returns the next entry, so none is skipped.
        if (!t)
        {
            it = turningSkewers.erase(it);
            continue;
        }
        if (it->remaining > 0)
        {
            t->rot_.y += 180.0f / flipSteps;
            --it->remaining;
            ++it;
            continue;
        }
        // Counted in frames, so a flip ends whatever angle it started from.
        t->rot_.y = it->targetAngle;
        HW_LOG("Done");
        // Gravity returns only when the turn is over, letting the skewer drop from its lift.
        if (RigidBodyComponent* body = skewer->GetComponent<RigidBodyComponent>())
            body->gravity = 1.0f;
        it = turningSkewers.erase(it);
    }
}

float HandBehaviour::SkewerPieceError(float cookedTime, float perfectTime)
{
    // Written as a negated comparison so that a NaN perfect time also counts as the worst piece.
    if (!(perfectTime > 0.0f))
        return 1.0f;
    // For a perfect time of 20, a piece cooked for 24 gives 16 / 20 = 0.8, and one cooked for 15
    // gives 25 / 20 = 1.25, capped at 1. A result that is not finite also becomes 1.
    const float e = (cookedTime - perfectTime) * (cookedTime - perfectTime) / perfectTime;
    return std::isfinite(e) ? std::min(e, 1.0f) : 1.0f;
}

// Scores and hides the pieces, removes the skewer and, on the dish's last skewer, turns the summed
// error into the final score. Errors add up in game.dishScore across skewers, with scoredPieces as
// the divisor.
void HandBehaviour::FinishSkewer(Entity* skewer)
{
    GameController& game = *gameController;
    if (game.skewersFinished == 0)
        scoredPieces = 0; // the dish's first skewer
    for (const Handle& h : ChildrenOf(skewer))
    {
        Entity* piece = h.Get<Entity>();
        SetColliderActive(piece, false);
        SetModelShown(piece, false);
        // A child without a food script is hidden but not scored, so it does not dilute the mean.
        if (const FoodBehaviour* food = ScriptOf<FoodBehaviour>(piece))
        {
            game.dishScore += SkewerPieceError(food->cookedTime, food->perfectCookingDuration);
            ++scoredPieces;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", game.dishScore);
    HW_LOG(std::string("Current BBQ: ") + text);
    SetColliderActive(skewer, false);
    SetModelShown(skewer, false);
    if (Transform* t = skewer->GetComponent<Transform>())
        t->trans_.y = 1000.0f;
    SetBillboardShown(ChildAt(entity, 0), false);
    const Handle h = skewer->GetHandle();
    // The skewer may be finished in the middle of a turn, so its flip is dropped before the entity
    // is destroyed.
    turningSkewers.erase(
        std::remove_if(turningSkewers.begin(), turningSkewers.end(), [&](const Flip& f) { return f.skewer == h; }),
        turningSkewers.end());
    GameDetail::Destroy(h);
    ++game.skewersFinished;
    // A summed error of 8 over 16 pieces gives 0.5 * 0.7 = 0.35. With no scored piece the result
    // is 0.7, the same as if every piece were at its worst, and the division by zero is avoided.
    if (game.skewersFinished == game.maxSkewerPieces)
    {
        // The pieces' mean error, weighed 0.7 beside the ingredients' 0.3 as
        // the stir fry's is. A fixed 1/32 (a mean over 32 pieces) gave a dish
        // of 16 raw pieces 0.35, a score of five stars.
        game.dishScore = scoredPieces > 0 ? game.dishScore / static_cast<float>(scoredPieces) * 0.7f : 0.7f;
        game.RateBBQ();
    }
}
