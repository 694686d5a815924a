/*
 * Runs a phone icon and a plan panel with its backdrop, which are children 0 to 2 of the script's
 * entity. Update drives both through one pair of fields: animating says that a movement is under
 * way, and panelMode 1 sends it to StepPlan, any other value to StepIcon. ShowNotification and
 * OpenPlan begin movements, and buttons are read only when nothing moves. Start must run first,
 * since it caches the component pointers and step vectors. Player control and the clock are taken
 * and given back through flags in GameController.
 */
#include "Engine/Scripts/HUD/PhoneBehaviour.h"

#include <string>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/ScriptLife.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(PhoneBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(FadeSpeed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(MsgDelay, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(uimovespeed, TypeCode::Float, VariableFlags::Shown))

namespace
{
// Sound indices are looked up once, on first use.
int SoundIndex(const char* name)
{
    return AudioManager::Instance().GetSoundIndex(name);
}

void PlayEffect(int sound, float volume)
{
    AudioManager::Instance().PlaySound(2, static_cast<std::uint8_t>(sound), volume, 0).Release();
}

bool Pressed(int button)
{
    return InputManager::Instance().gamepad.buttons[static_cast<std::size_t>(button)] == ButtonState::Pressed;
}

// The backdrop stops at this alpha while the plan goes on to 1, both rising at FadeSpeed.
constexpr float BackdropAlpha = 0.7f;
// Height at which the closed plan rests; opening brings it from here to 0.
constexpr float PlanHiddenY = 800.0f;
} // namespace

PhoneBehaviour::PhoneBehaviour(ScriptComponent* owner) : Script(owner)
{}

PhoneBehaviour::~PhoneBehaviour() = default;

// Narrower than the heart bar's test: ExteriorZone4PlayerCamera does not count as a player view
// here.
bool PhoneBehaviour::InPlayerCamera()
{
    const std::string& view = GameController::Instance().uiState;
    return view == "PlayerCamera" || view == "ExteriorPlayerCamera";
}

void PhoneBehaviour::SetCorner()
{
    // The corner moves right as the stage rises, from x -464 to -410 and then -355. A stage
    // outside 1 to 5 leaves cornerPosition as it was.
    switch (GameController::Instance().pendingTownLevel)
    {
    case 1:
        cornerPosition = Vec3(-464.0f, 355.0f, 0.0f);
        break;
    case 2:
    case 3:
        cornerPosition = Vec3(-410.0f, 355.0f, 0.0f);
        break;
    case 4:
    case 5:
        cornerPosition = Vec3(-355.0f, 355.0f, 0.0f);
        break;
    default:
        break;
    }
}

void PhoneBehaviour::PlayIcon(const char* animation, float frameTime)
{
    if (!iconRenderer)
        return;
    iconRenderer->SetAnimation(animation);
    // Needed on each start because OpenPlan switches the icon's animation off.
    iconRenderer->Animated = true;
    SpriteSheetAnimation& sheet = iconRenderer->animation;
    sheet.frameTime = sheet.currentFrameTime = frameTime;
    sheet.playing = true;
}

void PhoneBehaviour::Start()
{
    const GameController& game = GameController::Instance();
    SetCorner();
    popPosition = Vec3(650.0f, -300.0f, 0.0f);
    popScale = Vec3(265.0f, 265.0f, 1.0f);
    cornerScale = Vec3(88.0f, 88.0f, 1.0f);
    // One hundredth of the way from pop to corner, so SetCorner has to come first. StepIcon
    // multiplies by Speed and the frame time, which makes the trip last about 100 / Speed seconds.
    // For stage 1 the x step is (-464 - 650) * 0.01 = -11.14.
    positionStep = (cornerPosition - popPosition) * 0.01f;
    scaleStep = (cornerScale - popScale) * 0.01f;
    planOpen = false;
    animating = false;

    Entity* entity = owner->owner;
    Entity* icon = ChildAt(entity, 0);
    Entity* plan = ChildAt(entity, 1);
    iconTransform = icon ? icon->GetComponent<Transform>() : nullptr;
    iconRenderer = icon ? icon->GetComponent<UIRenderer>() : nullptr;
    planTransform = plan ? plan->GetComponent<Transform>() : nullptr;
    planRenderer = plan ? plan->GetComponent<UIRenderer>() : nullptr;
    backdropRenderer = ChildComponent<UIRenderer>(entity, 2);
    if (!iconTransform || !iconRenderer || !planTransform || !planRenderer || !backdropRenderer)
        HW_LOG("Phone \"" + entity->name +
               "\" needs an icon, a plan and a backdrop sprite as children 0 to 2: the missing parts stay still");

    if (iconTransform)
        iconTransform->ltrans_ = cornerPosition;
    const int stage = game.pendingTownLevel;
    if (planRenderer && stage >= 1 && stage <= 5)
        planRenderer->SetTexture("RestorationPlan_" + std::to_string(stage) + ".dds");
    if (!game.objectiveSeen)
        PlayIcon("MessageAnim", 0.1f);
    // Matches the day test at the top of Update, which does nothing through day 1.
    if (iconRenderer)
        iconRenderer->m_active = game.DaysPassed > 1;
}

void PhoneBehaviour::Stop()
{}

void PhoneBehaviour::ShowNotification()
{
    if (iconTransform)
    {
        iconTransform->ltrans_ = popPosition;
        iconTransform->lsca_ = popScale;
    }
    if (iconRenderer)
        iconRenderer->m_active = true;
    delayCounter = 0.0f;
    PlayIcon("ObjNotify", 0.2f);
    animating = true;
    // Sends the following Updates to StepIcon instead of StepPlan.
    panelMode = 0;
    GameController::Instance().objectiveSeen = false;
    // Picks up a town stage that changed since Start, so the icon ends in the corner for the
    // current one.
    SetCorner();
    static const int newObjective = SoundIndex("Audio_NewObjective.wav");
    PlayEffect(newObjective, 0.6f);
}

bool PhoneBehaviour::StepPlan(float dt)
{
    // Reporting a finished movement lets Update clear animating; otherwise an incomplete phone
    // would stay animating and never read a button again.
    if (!planRenderer || !planTransform || !backdropRenderer)
        return true;
    float& a = planRenderer->m_alpha;
    float& y = planTransform->ltrans_.y;
    float& b = backdropRenderer->m_alpha;
    bool planDone = false, backdropDone = false;
    if (planOpen)
    {
        // Opening moves on until both have arrived.
        if (a < 1.0f || y > 0.0f)
        {
            a += FadeSpeed * dt;
            y -= uimovespeed * dt;
        }
        else
        {
            // Overshoot from the last step is cut back one call later: alpha 1.03 and y -4 become
            // 1 and 0, and only then does the plan count as done.
            a = 1.0f;
            y = 0.0f;
            planDone = true;
        }
        if (b < BackdropAlpha)
            b += FadeSpeed * dt;
        else
        {
            b = BackdropAlpha;
            backdropDone = true;
        }
    }
    else
    {
        // Closing stops as soon as either has arrived.
        if (a > 0.0f && y < PlanHiddenY)
        {
            a -= FadeSpeed * dt;
            y += uimovespeed * dt;
        }
        else
        {
            // Both values are forced to their end, since the one that has not arrived would
            // otherwise stop part of the way.
            a = 0.0f;
            y = PlanHiddenY;
            planDone = true;
        }
        if (b > 0.0f)
            b -= FadeSpeed * dt;
        else
        {
            b = 0.0f;
            backdropDone = true;
        }
    }
    return planDone && backdropDone;
}

void PhoneBehaviour::StepIcon(float dt)
{
    // Outside the player views the notification pauses, delay included, and resumes where it
    // stood.
    if (!InPlayerCamera())
        return;
    if (delayCounter < MsgDelay)
    {
        // The delay counts calls, not seconds: a MsgDelay of 60 holds the icon for 60 frames in a
        // player view.
        delayCounter += 1.0f;
        return;
    }
    GameController& game = GameController::Instance();
    if (!iconTransform)
    {
        // Both flags must be cleared, or Update would either stay in this movement or start the
        // same notification again.
        animating = false;
        game.phoneNotification = false;
        return;
    }
    Vec3& p = iconTransform->ltrans_;
    // The icon travels left and up from (650, -300). As soon as either coordinate reaches the
    // corner it is snapped there, which also hides any overshoot.
    if (p.x > cornerPosition.x && p.y < cornerPosition.y)
        p += positionStep * Speed * dt;
    else
    {
        p = cornerPosition;
        iconTransform->lsca_ = cornerScale;
        PlayIcon("MessageAnim", 0.1f);
        animating = false;
        game.phoneNotification = false;
    }
    Vec3& s = iconTransform->lsca_;
    // Runs on the same hundredth steps as the position. After a snap the scale already equals
    // cornerScale, so this adds nothing.
    if (s.x > cornerScale.x && s.y > cornerScale.y)
        s += scaleStep * Speed * dt;
}

void PhoneBehaviour::OpenPlan()
{
    GameController& game = GameController::Instance();
    if (planRenderer)
        planRenderer->m_active = true;
    if (backdropRenderer)
        backdropRenderer->m_active = true;
    planOpen = true;
    animating = true;
    // The player loses control at once, whereas the clock runs on until the plan has fully opened,
    // when Update stops it.
    game.playEnabled = false;
    if (Entity* player = game.playerRef.Get<Entity>())
        if (auto* model = player->GetComponent<ModelRenderer>(); model && model->GetAnimationName() != "Idle")
            model->PlayAnimation("Idle");
    panelMode = 1;
    if (iconRenderer)
        iconRenderer->Animated = false;
    game.objectiveSeen = true;
    static const int openPlan = SoundIndex("Audio_OpenObjective.wav");
    PlayEffect(openPlan, 0.8f);
}

void PhoneBehaviour::Update(double dt)
{
    GameController& game = GameController::Instance();
    if (game.DaysPassed <= 1)
        return;
    const float step = static_cast<float>(dt);
    // A notification raised during another movement waits, as its flag stays set until StepIcon
    // finishes it.
    if (game.phoneNotification && !animating)
        ShowNotification();

    if (animating && panelMode == 1)
    {
        if (StepPlan(step))
        {
            animating = false;
            if (planOpen)
                game.clockRunning = false;
            else
            {
                if (planRenderer)
                    planRenderer->m_active = false;
                if (backdropRenderer)
                    backdropRenderer->m_active = false;
                // Only a close in the player's own view gives the player and
                // the clock back; a view that cut the plan short owns them.
                if (InPlayerCamera())
                {
                    game.playEnabled = true;
                    game.clockRunning = true;
                }
            }
        }
    }
    else if (animating)
    {
        StepIcon(step);
    }

    const bool playerView = InPlayerCamera();
    if (!playerView)
    {
        // Leaving the player view hides the plan at once. If it was moving, the next StepPlan
        // takes the closing branch with both alphas at 0 and finishes in that single call.
        for (UIRenderer* r : {planRenderer, backdropRenderer})
            if (r)
            {
                r->m_alpha = 0.0f;
                r->m_active = false;
            }
        planOpen = false;
    }
    // Ignores the buttons during a movement, so a plan cannot be reversed halfway.
    if (animating)
        return;
    if (!planOpen)
    {
        // Requiring playEnabled keeps the plan from opening while something else has taken control
        // from the player.
        if (playerView && game.playEnabled && Pressed(PadButton::Y))
            OpenPlan();
        return;
    }
    if (playerView && Pressed(PadButton::B))
    {
        planOpen = false;
        animating = true;
        // Set again because a notification shown while the plan was open leaves panelMode at 0,
        // which would send the close to StepIcon.
        panelMode = 1;
        static const int closePlan = SoundIndex("Audio_CloseObjective.wav");
        PlayEffect(closePlan, 0.8f);
    }
}
