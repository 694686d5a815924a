/*
 * Grows star children one at a time, with a sound as each is done. Start records the children and
 * takes child 0's scale as the full size, so it has to run before that star is shrunk. Update
 * waits out Delay, then works on the star at starIndex until animating turns false.
 */
#include "Engine/Scripts/Kitchen/CookingRatingBehaviour.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(CookingRatingBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(Delay, TypeCode::Float, VariableFlags::Shown))

CookingRatingBehaviour::CookingRatingBehaviour(ScriptComponent* owner) : Script(owner)
{}

CookingRatingBehaviour::~CookingRatingBehaviour() = default;

void CookingRatingBehaviour::Start()
{
    const std::list<Handle>& children = ChildrenOf(owner->owner);
    starEntities.assign(children.begin(), children.end());
    if (const Transform* first = ComponentOf<Transform>(ChildAt(owner->owner, 0)))
        fullScale = first->lsca_;
    // One hundredth of the full scale, multiplied by Speed and dt in Update: at Speed 200 a star
    // grows from nothing in about half a second.
    growRate = fullScale * 0.01f;
}

void CookingRatingBehaviour::Stop()
{}

void CookingRatingBehaviour::Update(double dt)
{
    if (!animating)
        return;
    // The comparison includes equality, so even a Delay of 0 spends one update waiting.
    if (delayTimer <= Delay)
    {
        delayTimer += static_cast<float>(dt);
        return;
    }
    // A dish with more stars than the screen has children ends at the last one.
    const int shown = std::min(starCount, static_cast<int>(starEntities.size()));
    // Also ends a dish with no stars, without a sound.
    if (starIndex >= shown)
    {
        animating = false;
        return;
    }
    Transform* star = ComponentOf<Transform>(EntityOf(starEntities[static_cast<std::size_t>(starIndex)]));
    if (!star)
    {
        animating = false;
        return;
    }
    Vec3& s = star->lsca_;
    // The star grows until x or y passes full size; the next update then snaps it back to the
    // exact scale.
    if (fullScale.x >= s.x && fullScale.y >= s.y)
    {
        s += growRate * (static_cast<float>(dt) * Speed);
        return;
    }
    s = fullScale;
    ++starIndex;
    AudioManager& audio = AudioManager::Instance();
    static const int normal = audio.GetSoundIndex("Audio_NormalStar.wav");
    static const int last = audio.GetSoundIndex("Audio_FinalStar.wav");
    // starIndex has already moved on: with three stars, finishing index 2 makes it 3 and brings
    // the final sound.
    if (starIndex >= shown)
    {
        PlayOnce(last, 0.3f, 2);
        animating = false;
    }
    else
        PlayOnce(normal, 0.3f, 2);
}
