/*
 * Drives the hand at the chopping table: tool switching, camera tilt, blade height, hand movement
 * and the cutting of food. UpdateChopping runs each frame and hands chopper presses to
 * AddChopCharge and knife movement to UpdateKnifeStrokes. Knife strokes are counted as changes of
 * direction, and enough of them call CutFood, which spawns a piece and adds it to the
 * GameController's list of chopped food. The touched food and stroke counters are shared between
 * these methods, and ResetKnife clears them when a food is used up.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviourDetail.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace PlayerSupport;
using GameDetail::ChildAt;
using GameDetail::ChildrenOf;
using GameDetail::ComponentOf;
using GameDetail::ScriptOf;
using GameDetail::Tag;
using namespace HandDetail;

namespace
{
// Rows are found by name, so their order is free, but each name must match its entry in FoodBases
// exactly.
const BaseCut BaseCuts[] = {
    {"Chicken", 3.5f, 7.0f, 1.0f, 0.819f, 0.694f},      {"Onion", 6.0f, 3.5f, 0.8f, 0.611f, 0.67f},
    {"Carrot", 6.0f, 6.0f, 0.917f, 0.349f, 0.0f},       {"Beef", 4.0f, 7.0f, 0.737f, 0.286f, 0.239f},
    {"SpringOnion", 4.0f, 4.0f, 0.247f, 0.627f, 0.29f}, {"Ginger", 6.0f, 4.0f, 1.0f, 0.933f, 0.725f},
    {"Fish", 4.0f, 8.5f, 1.0f, 0.835f, 0.776f},
};
} // namespace

namespace HandDetail
{
// The cut row of a food base index, or null for a base outside the seven.
const BaseCut* CutOf(int foodBase)
{
    // The index is turned into a name first and the name is then searched in the table, so the two
    // lists need not share an order.
    const std::vector<std::string>& bases = FoodSystemDatabase::FoodBases();
    if (foodBase < 0 || static_cast<std::size_t>(foodBase) >= bases.size())
        return nullptr;
    for (const BaseCut& cut : BaseCuts)
        if (bases[static_cast<std::size_t>(foodBase)] == cut.base)
            return &cut;
    return nullptr;
}

int PrepIndex(const char* name)
{
    return NameList::IndexOf(FoodSystemDatabase::FoodPreps(), name);
}
} // namespace HandDetail

void HandBehaviour::UpdateChopping(float dt)
{
    if (stunTime > 0.0f)
    {
        StepStun(dt);
        return;
    }
    GameController& game = *gameController;
    static const Tag barTag("ChoppingChargeBar"), chopperTag("CTChopper"), knifeTag("CTKnife"),
        rotatePrompt("RotateCTCamera");

    if (game.choppingTool == HandTools::Chopper)
        if (Entity* bar = barTag.First())
            if (Transform* t = bar->GetComponent<Transform>(); t && t->sca_.x > 0.0f)
            {
                // The bar drains by 250 units a second while the chopper is in hand, and never by
                // more than is left, so its width stops at zero. Each chop adds 70, so about 3.6
                // chops a second hold it level.
                const float s = std::min(dt * 250.0f, t->sca_.x);
                t->sca_.x -= s;
                // Moving the bar by half the lost width keeps one edge in place; AddChopCharge
                // does the reverse with 35 for 70.
                t->trans_.x -= s * 0.5f;
                if (UIRenderer* r = bar->GetComponent<UIRenderer>())
                {
                    // The two tint components trade off with the width: at 400 they are about 150
                    // and 105.
                    r->m_tintColor.x = t->sca_.x * 0.3761f;
                    r->m_tintColor.y = 255.0f - t->sca_.x * 0.3761f;
                }
            }

    if (Pressed(*pad, PadButton::R1))
    {
        // Read before the switch, because it also picks which tool's model to raise: the one being
        // put away.
        const bool chopper = game.choppingTool == HandTools::Chopper;
        game.SetHandTool(chopper ? "Knife" : "Chopper");
        if (Transform* t = ComponentOf<Transform>((chopper ? chopperTag : knifeTag).First()))
            t->trans_.y += 10.0f;
    }

    if (Entity* tableCamera = game.choppingTableCamera)
        if (Transform* t = tableCamera->GetComponent<Transform>())
        {
            Vec3& r = t->rot_;
            // The camera swings between (-42, 0) and (-10, 90). The rates of 32 and 90 cover both
            // distances in the same time, one second at camspeed 1, and an overshoot is snapped to
            // the end position on the next frame.
            if (NotUp(*pad, PadButton::Y))
            {
                if (r.x >= -10.0f && r.y >= 90.0f)
                    r = Vec3(-10.0f, 90.0f, 0.0f);
                else
                {
                    r.x += 32.0f * camspeed * dt;
                    r.y += 90.0f * camspeed * dt;
                }
                SetShown(rotatePrompt, false);
            }
            else
            {
                if (r.x <= -42.0f && r.y <= 0.0f)
                    r = Vec3(-42.0f, 0.0f, 0.0f);
                else
                {
                    r.x -= 32.0f * camspeed * dt;
                    r.y -= 90.0f * camspeed * dt;
                }
                SetShown(rotatePrompt, true);
            }
            if (Camera* camera = tableCamera->GetComponent<Camera>(); camera && camera->camera)
            {
                // The view is taken from the camera object, so the transform's angles are copied
                // over every frame.
                camera->camera->pitch = r.x;
                camera->camera->yaw = r.y;
                camera->camera->roll = r.z;
            }
        }

    const float trigger = pad->analog[PadAnalog::RT];
    const HandTool tool = game.choppingTool;
    // bladeDown changes only when the trigger crosses 0.9, so a held trigger gives one chop sound
    // and one charge. The hand's collider is on only while the blade is down.
    if (!bladeDown && trigger > 0.9f)
    {
        bladeDown = true;
        SetColliderActive(entity, true);
        if (tool == HandTools::Chopper)
        {
            static const int chop = AudioManager::Instance().GetSoundIndex("Audio_Chop.wav");
            GameDetail::PlayOnce(chop, 0.6f);
            AddChopCharge();
        }
    }
    else if (bladeDown && trigger < 0.9f)
    {
        bladeDown = false;
        SetColliderActive(entity, false);
    }

    if (!transform)
        return;
    const float low = tool == HandTools::Chopper ? 115.0f : 113.5f;
    // Worked out from the start height each frame, so nothing accumulates. From a start of 125
    // with the chopper, a half-pulled trigger gives 125 + (115 - 125) * 0.5 = 120.
    transform->trans_.y = startPosition.y + (low - startPosition.y) * trigger;

    float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    if (sx == 0.0f && sy == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
        return;
    }
    // With the blade down the hand cannot move sideways, which leaves only the back and forth
    // movement of a cut.
    if (bladeDown)
        sx = 0.0f;
    if (tool == HandTools::Knife)
        UpdateKnifeStrokes(sy);
    Vec3 velocity(handSpeed * sx, 0.0f, -handSpeed * sy);
    KeepWithin(transform->trans_.x, velocity.x, -286.2f, -110.7f);
    KeepWithin(transform->trans_.z, velocity.z, -470.0f, -410.0f);
    if (rigidBody)
        rigidBody->velocity = velocity;
}

// Called once for each chopper press. From an empty bar with no draining, nine chops reach 630 and
// the tenth makes 700, which passes the limit of 688 and injures the hand.
void HandBehaviour::AddChopCharge()
{
    static const Tag barTag("ChoppingChargeBar"), backgroundTag("ChoppingChargeBarBackground");
    SetShown(barTag, true);
    SetShown(backgroundTag, true);
    Transform* bar = ComponentOf<Transform>(barTag.First());
    if (!bar)
        return;
    bar->trans_.x += 35.0f;
    bar->sca_.x += 70.0f;
    if (bar->sca_.x <= 688.0f)
        return;
    // Takes back all the half-width shifts at once, so the emptied bar is where it started: ten
    // chops moved it 350, and half of 700 is 350.
    bar->trans_.x -= bar->sca_.x * 0.5f;
    bar->sca_.x = 0.0f;
    Injure();
}

// strokeDirection needs no reset, since firstStroke makes the next stroke set it afresh.
void HandBehaviour::ResetKnife()
{
    touchedFood = Handle{};
    touchingFood = false;
    strokeCount = 0;
    firstStroke = true;
}

void HandBehaviour::UpdateKnifeStrokes(float stroke)
{
    FoodBehaviour* food = ScriptOf<FoodBehaviour>(touchedFood.Get<Entity>());
    if (!touchingFood || !food)
        return;
    // Tested before the new stroke is counted, so the cut comes on the call after the fifth change
    // of direction. The count starts over even when the food has no row in the cut table and
    // nothing is cut.
    if (strokeCount >= 5)
    {
        if (const BaseCut* cut = CutOf(food->foodItem.FoodBase))
            CutFood(Cut::Slice, cut->base, cut->slice);
        strokeCount = 0;
        firstStroke = true;
    }
    const int d = stroke < 0.0f ? 1 : -1;
    // The first stroke only sets the direction to compare with; it does not count as a change.
    if (firstStroke)
    {
        firstStroke = false;
        strokeDirection = d;
    }
    if (d != strokeDirection)
    {
        if (Entity* particle = Spawn("SliceParticle", entity->scene))
            if (Transform* t = particle->GetComponent<Transform>(); t && transform)
                t->trans_ = transform->trans_;
        ++strokeCount;
        strokeDirection = d;
    }
}

void HandBehaviour::CutFood(Cut cut, const std::string& base, float spacing)
{
    Entity* foodEntity = touchedFood.Get<Entity>();
    FoodBehaviour* food = ScriptOf<FoodBehaviour>(foodEntity);
    if (!food)
        return;
    GameController& game = *gameController;
    Entity* piece = nullptr;
    if (cut == Cut::Slice)
    {
        ++food->sliceCount;
        static const int slice = AudioManager::Instance().GetSoundIndex("Audio_Slice.wav");
        GameDetail::PlayOnce(slice, 0.8f);
        // The first five slices each spawn a piece and shrink the food to 0.9 of its size, about
        // 0.59 in the end. The sixth spawns nothing: it finishes the food and makes the knife let
        // go of it.
        if (food->sliceCount > 5)
        {
            food->StoreCutResult(1);
            food->FinishCutting();
            ResetKnife();
            return;
        }
        if (Transform* t = foodEntity->GetComponent<Transform>())
            t->sca_ = t->sca_ * 0.9f;
        // Prefab names put the cut before the base for slices and after it for cubes, as in
        // SlicedCarrot and CarrotCube.
        piece = Spawn("Sliced" + base, entity->scene);
        if (FoodBehaviour* p = ScriptOf<FoodBehaviour>(piece))
        {
            p->foodItem.FoodPrep = PrepIndex("Sliced");
            p->knifeUsed = true;
        }
    }
    else
    {
        piece = Spawn(base + "Cube", entity->scene);
        if (FoodBehaviour* p = ScriptOf<FoodBehaviour>(piece))
        {
            p->foodItem.FoodPrep = PrepIndex("Chopped");
            p->knifeUsed = true;
        }
    }
    if (!piece)
        return;
    // The count is taken before the new piece is added, so the first piece lies at x -130 and,
    // with a spacing of 4, the next ones at -134 and -138.
    const float n = static_cast<float>(game.choppingFoods.size());
    if (Transform* t = piece->GetComponent<Transform>())
        t->trans_ = Vec3(-130.0f - n * spacing, 115.0f, -475.0f);
    game.choppingFoods.push_back(piece->GetHandle());
}
