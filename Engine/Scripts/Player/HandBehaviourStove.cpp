/*
 * Runs the hand at the stove: UpdateStove turns the pad into tool poses, movement over the pan,
 * tosses, added food, tool changes and the final rating. The right trigger works the tool in
 * game.stoveTool, either lowering the spatula or calling ShakeCondiment. condimentState links the
 * two methods across frames: 0 is at rest, 1 is lowered after a shake, and 2 is rising again.
 * CycleStoveTool changes the tool that the next update acts on.
 */
#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/FryingPanBehaviour.h"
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

void HandBehaviour::UpdateStove(float dt)
{
    GameController& game = *gameController;
    static const Tag panTag("FryingPan"), centreTag("FryingPanCenter");
    Entity* panEntity = panTag.First();
    FryingPanBehaviour* pan = ScriptOf<FryingPanBehaviour>(panEntity);
    const bool pressed = pad->analog[PadAnalog::RT] > 0.15f;
    if (!transform)
        return;

    if (game.stoveTool == HandTools::Spatula)
    {
        // The spatula goes down, with its collider on, only while the pan is not tossing. A toss
        // begun with the trigger held therefore lifts it on the next update.
        if (pressed && pan && pan->tossState == 0)
        {
            SetColliderActive(entity, true);
            transform->rot_ = Vec3(0.85f, -46.8f, 91.5f);
            transform->trans_.y = 122.0f;
        }
        else
        {
            SetColliderActive(entity, false);
            transform->rot_ = Vec3(-109.0f, -52.0f, 71.0f);
            transform->trans_.y = startPosition.y;
        }
    }
    else if (game.stoveTool >= HandTools::Salt && game.stoveTool <= HandTools::Sugar)
    {
        // State 1 blocks further shakes until the trigger is released, so one pull gives one
        // shake. A new pull while the hand is still rising in state 2 shakes again at once.
        if (pressed && condimentState != 1)
            ShakeCondiment();
        else if (!pressed && condimentState != 0)
        {
            SetColliderActive(entity, false);
            condimentState = 2;
        }
    }

    const float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    Vec3 velocity(0.0f, 0.0f, 0.0f);
    if (sx != 0.0f || sy != 0.0f)
        velocity = Vec3(handSpeed * sx, 0.0f, -handSpeed * sy);
    if (const Transform* c = ComponentOf<Transform>(centreTag.First()))
    {
        // Tests where the hand would be after this frame, so it is stopped before it crosses the
        // 40 unit circle round the pan's centre. Without a centre entity there is no limit.
        const Vec3 p = transform->trans_ + velocity * dt;
        const float dx = p.x - c->trans_.x;
        const float dz = p.z - c->trans_.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d > 40.0f)
        {
            // Puts the hand on the rim in the same direction. An offset of (30, 40) has length 50
            // and becomes (24, 32). The velocity is cleared too, or the body would carry the hand
            // out again.
            transform->trans_.x = c->trans_.x + dx / d * 40.0f;
            transform->trans_.z = c->trans_.z + dz / d * 40.0f;
            velocity = Vec3(0.0f, 0.0f, 0.0f);
        }
    }
    if (rigidBody)
        rigidBody->velocity = velocity;

    if (condimentState == 2)
    {
        // Rises at 120 units a second, so 60 units take half a second, and ends at state 0 once
        // the resting height is reached.
        transform->trans_.y += 120.0f * dt;
        if (transform->trans_.y >= startPosition.y)
            condimentState = 0;
    }

    // Requiring tossState 0 keeps a second press from starting another toss during the first.
    if (Pressed(*pad, PadButton::RD) && pan && pan->tossState == 0)
    {
        pan->TossFood();
        pan->tossState = 1;
        SetBillboardShown(ChildAt(panEntity, 1), false);
    }

    if (!DialogueSystem::Instance().isOpen)
    {
        static const Tag plate1("StovePlate1"), plate2("StovePlate2");
        // Up wins when both directions are pressed in the same frame, so at most one plate is
        // emptied into the pan per update.
        const Tag* plate = Pressed(*pad, PadButton::DUp)     ? &plate1
                           : Pressed(*pad, PadButton::DDown) ? &plate2
                                                             : nullptr;
        if (plate)
            if (SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(plate->First()); spot && !spot->isEmpty)
            {
                Entity* placed = spot->placedFood.Get<Entity>();
                if (FoodBehaviour* food = ScriptOf<FoodBehaviour>(placed))
                    game.AddFoodToPan(food->foodItem, placed);
            }
    }

    // Tools can be changed only once this entry is unlocked; until then the shoulder buttons do
    // nothing here.
    if (game.UnlockedObjectList[2])
    {
        if (Pressed(*pad, PadButton::R1))
            CycleStoveTool(true);
        else if (Pressed(*pad, PadButton::L1))
            CycleStoveTool(false);
    }

    if (Pressed(*pad, PadButton::X) && !game.panFoods.empty())
        game.RateStirFry();
}

void HandBehaviour::ShakeCondiment()
{
    GameController& game = *gameController;
    struct Condiment
    {
        HandTool tool;
        const char* taste;
        float grey;
    };
    static const Condiment condiments[] = {
        {HandTools::Salt, "Salty", 1.0f}, {HandTools::Pepper, "Spicy", 0.0f}, {HandTools::Sugar, "Sweet", 1.0f}};
    const Condiment* current = nullptr;
    // A tool that is not in the table leaves current null, and the method returns with
    // condimentState unchanged.
    for (const Condiment& c : condiments)
        if (c.tool == game.stoveTool)
            current = &c;
    if (!current)
        return;
    if (game.cookingActive)
    {
        const int i = NameList::IndexOf(FoodSystemDatabase::Dimensions(), current->taste);
        DimensionVector& taste = game.currentDish.FinalStats;
        // Each shake adds 0.1 to its taste, and a taste already at 1.0 or more gets nothing. The
        // index is checked against both ends because the names and the dish's values are separate
        // lists.
        if (i >= 0 && static_cast<std::size_t>(i) < taste.size() && taste[static_cast<std::size_t>(i)] < 1.0f)
            taste[static_cast<std::size_t>(i)] += 0.1f;
    }
    SetColliderActive(entity, false);
    transform->trans_.y = 138.0f;
    // Marks the hand as lowered, which UpdateStove reads to hold off the next shake until release.
    condimentState = 1;
    if (Entity* particle = Spawn("CondimentParticle", entity->scene))
    {
        if (Transform* t = particle->GetComponent<Transform>())
            t->trans_ = transform->trans_;
        if (ParticleEmitter_2* emitter = particle->GetComponent<ParticleEmitter_2>())
            emitter->settings.Tint_Color = Vec3(current->grey, current->grey, current->grey);
    }
}

void HandBehaviour::CycleStoveTool(bool next)
{
    struct Tool
    {
        HandTool tool;
        const char* name;
        const char* tableTag;
    };
    static const Tool tools[] = {{HandTools::Spatula, "Spatula", "StoveSpatula"},
                                 {HandTools::Salt, "Salt", "StoveSalt"},
                                 {HandTools::Pepper, "Pepper", "StovePepper"},
                                 {HandTools::Sugar, "Sugar", "StoveSugar"}};
    GameController& game = *gameController;
    int current = -1;
    for (int i = 0; i < 4; ++i)
        if (tools[i].tool == game.stoveTool)
            current = i;
    // A held tool outside the table counts as the first entry, so going forward from it gives
    // Salt.
    if (current < 0)
        current = 0;
    const Tool& now = tools[current];
    // Adding 3 modulo 4 steps back by one without a negative index: from Spatula, (0 + 3) % 4 is
    // 3, Sugar.
    const Tool& chosen = tools[(current + (next ? 1 : 3)) % 4];
    game.SetHandTool(chosen.name);
    if (Transform* t = ComponentOf<Transform>(Tag(now.tableTag).First()))
        t->trans_.y += 10.0f;
}
