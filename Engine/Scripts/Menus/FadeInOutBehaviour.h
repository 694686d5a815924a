#pragma once
// The black full-screen overlay every hidden scene change goes through.
//
// THE FADE PROTOCOL (every script and game-system handler that asks for a
// fade follows it):
//
// 1. A request's speed is opacity per second, never a duration: a type-2
//    fade at speed s takes a little more than 1/s seconds to black and as
//    long back (2.0: 0.5 s each way; 0.5: 2 s).
// 2. Ask with RequestTransition(speed, &C::OnTransition, object) for a cut
//    behind black, or Request(type, speed) for a plain fade. A request is
//    accepted only by an idle fade of the running level. Only an accepted
//    transition request subscribes its handler to TransitionEvent; a refused
//    one subscribes nothing and returns false, and the requester changes no
//    state of its own (it may ask again on a later frame). A refused request
//    still sets the running fade's speed (the level functions release a held
//    overlay that way).
//    A requester that cannot ask again (a one-time game event such as a
//    rated dish) uses TransitionOrCut: refused, its handler runs at once,
//    without the black, so the change is never lost or deferred to some
//    unrelated fade.
// 3. A handler runs at most once: right after raising TransitionEvent the
//    fade unsubscribes every handler it accepted (a handler may also
//    unsubscribe itself, as before).
// 4. A fade that stops before black (its level goes) unsubscribes the
//    handlers it accepted without running them, and clears the game's
//    `fading`; the next level's overlay sets it again as it starts.
// 5. A script whose handler may still be subscribed unsubscribes it in its
//    Stop, so no deleted script stays in the TransitionEvent registry.
//
// Main thread only.

#include <vector>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;
class UIRenderer;

class FadeInOutBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FadeInOutBehaviour)

public:
    using TransitionKey = EventHandler<TransitionEvent>::Key;

    explicit FadeInOutBehaviour(ScriptComponent* owner);
    ~FadeInOutBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnFade(const FadeEvent& event);

    // --- The requester's side of the protocol.
    // A plain fade (0 to black, 1 from black, else a transition with no
    // handler); true when a fade took it.
    static bool Request(int type, float speed);
    // A transition whose handler runs once at full black; true, and the
    // handler subscribed, only when a fade took the request.
    template <class C>
    static bool RequestTransition(float speed, void (C::*handler)(const TransitionEvent&), C* object)
    {
        if (!Request(2, speed))
            return false;
        EventHandler<TransitionEvent>& transitions = EventHandler<TransitionEvent>::Instance();
        transitions.Subscribe(handler, object);
        AcceptedHandlers().push_back(
            typename EventHandler<TransitionEvent>::EventFunctor::template ClassFunction<C>(handler, object).GetKey());
        return true;
    }

    // RequestTransition, or the handler called now when no fade took it.
    template <class C>
    static void TransitionOrCut(float speed, void (C::*handler)(const TransitionEvent&), C* object)
    {
        if (!RequestTransition(speed, handler, object))
            (object->*handler)(TransitionEvent{});
    }

    // --- The fade's side, also used by test fades.
    // Raises TransitionEvent, then unsubscribes the handlers accepted so far.
    static void RaiseTransition();
    // Unsubscribes the accepted handlers without running them.
    static void DropAcceptedHandlers();
    // Handlers accepted and not yet run.
    static std::vector<TransitionKey>& AcceptedHandlers();

    // Reflected variables, saved under these names.
    bool blackWhenLevelStart = false;
    float fadeSpeed = 1.0f;

    int fadeState = 4; // 0 darkening, 2 brightening, 4 idle
    bool transitionPending = false;

private:
    void SetFading(bool on);

    UIRenderer* renderer = nullptr;
    GameController* game = nullptr;
};
