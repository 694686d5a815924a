/*
 * Moves the alpha of the overlay's sprite through the states in fadeState and answers fade
 * requests that arrive as events. Request sends a FadeEvent carrying a pointer to its own flag,
 * OnFade sets that flag if it takes the request, and Update then changes the alpha frame by frame.
 * A transition darkens, runs the accepted handlers from inside Update at full black, and brightens
 * from the next frame on. The list of accepted keys is static, so requesters and the fade share it
 * without knowing each other.
 */
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(FadeInOutBehaviour, HW_VARIABLE(blackWhenLevelStart, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(fadeSpeed, TypeCode::Float, VariableFlags::Shown))

FadeInOutBehaviour::FadeInOutBehaviour(ScriptComponent* owner) : Script(owner)
{}

FadeInOutBehaviour::~FadeInOutBehaviour() = default;

std::vector<FadeInOutBehaviour::TransitionKey>& FadeInOutBehaviour::AcceptedHandlers()
{
    static std::vector<TransitionKey> keys;
    return keys;
}

bool FadeInOutBehaviour::Request(int type, float speed)
{
    // Stays false when no fade is subscribed, so a request with no overlay listening counts as
    // refused.
    bool accepted = false;
    EventHandler<FadeEvent>::Instance().Dispatch<int, float, bool*>(type, speed, &accepted);
    return accepted;
}

void FadeInOutBehaviour::RaiseTransition()
{
    // Handlers accepted before this black: whatever subscribes while it is
    // raised waits for a later one.
    std::vector<TransitionKey> ran;
    ran.swap(AcceptedHandlers());
    EventHandler<TransitionEvent>& transitions = EventHandler<TransitionEvent>::Instance();
    transitions.Dispatch();
    for (const TransitionKey& key : ran)
        transitions.Unsubscribe(key);
}

void FadeInOutBehaviour::DropAcceptedHandlers()
{
    EventHandler<TransitionEvent>& transitions = EventHandler<TransitionEvent>::Instance();
    for (const TransitionKey& key : AcceptedHandlers())
        transitions.Unsubscribe(key);
    AcceptedHandlers().clear();
}

void FadeInOutBehaviour::SetFading(bool on)
{
    if (game)
        game->fading = on;
}

void FadeInOutBehaviour::Start()
{
    Entity* entity = owner ? owner->owner : nullptr;
    renderer = entity ? entity->GetComponent<UIRenderer>() : nullptr;
    game = &GameController::Instance();
    if (blackWhenLevelStart)
    {
        if (renderer)
            renderer->m_alpha = 1.0f;
        // The level opens black and brightens by itself, with `fading` set until Update reaches
        // alpha 0.
        fadeState = 2;
        SetFading(true);
    }
    else
    {
        if (renderer)
            renderer->m_alpha = 0.0f;
        fadeState = 4;
        SetFading(false);
    }
    transitionPending = false;
    EventHandler<FadeEvent>::Instance().Subscribe(&FadeInOutBehaviour::OnFade, this);
}

void FadeInOutBehaviour::Stop()
{
    EventHandler<FadeEvent>::Instance().Unsubscribe(&FadeInOutBehaviour::OnFade, this);
    // The black this fade promised never comes: its handlers must not wait
    // for some later, unrelated one.
    if (transitionPending)
        DropAcceptedHandlers();
    transitionPending = false;
    if (fadeState != 4)
        SetFading(false);
    fadeState = 4;
}

void FadeInOutBehaviour::OnFade(const FadeEvent& event)
{
    fadeSpeed = event.speed;
    // A malformed overlay (no sprite) cannot fade: it accepts nothing, so
    // no handler waits on it.
    if (fadeState != 4 || !renderer)
        return;
    if (event.accepted)
        *event.accepted = true;
    SetFading(true);
    // Type 0 ends idle with the overlay still black, and type 1 takes it away again. On an overlay
    // already at alpha 0, type 1 ends with the next positive step.
    if (event.type == 0)
        fadeState = 0;
    else if (event.type == 1)
        fadeState = 2;
    else
    {
        transitionPending = true;
        fadeState = 0;
    }
}

void FadeInOutBehaviour::Update(double dt)
{
    if (!renderer)
        return;
    // At speed 2.0 and a dt of 0.02 a step is 0.04, so black takes about 25 frames. The limits
    // below are strict: an alpha of exactly 1.0 waits one more frame.
    const float step = static_cast<float>(dt) * fadeSpeed;
    if (fadeState == 0)
    {
        renderer->m_alpha += step;
        if (renderer->m_alpha > 1.0f)
        {
            renderer->m_alpha = 1.0f;
            if (transitionPending)
            {
                // Cleared before the handlers run, so a Stop reached from one of them finds no
                // promised black to drop.
                transitionPending = false;
                // Brightening from the next frame; requests made by the
                // handlers now find the fade busy.
                fadeState = 2;
                RaiseTransition();
            }
            else
            {
                fadeState = 4;
                SetFading(false);
            }
        }
    }
    else if (fadeState == 2)
    {
        renderer->m_alpha -= step;
        if (renderer->m_alpha < 0.0f)
        {
            renderer->m_alpha = 0.0f;
            fadeState = 4;
            SetFading(false);
        }
    }
}
