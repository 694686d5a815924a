#pragma once
// A stand-in for the level's fade overlay: it answers fade requests as an
// idle or a busy fade would and reaches black when the test says so, through
// the same protocol calls as the real one. Subscribed while it exists.
#include <vector>

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"

class FakeFade
{
public:
    FakeFade() { EventHandler<FadeEvent>::Instance().Subscribe(&FakeFade::OnFade, this); }
    ~FakeFade()
    {
        EventHandler<FadeEvent>::Instance().Unsubscribe(&FakeFade::OnFade, this);
        FadeInOutBehaviour::DropAcceptedHandlers();
    }
    FakeFade(const FakeFade&) = delete;
    FakeFade& operator=(const FakeFade&) = delete;

    // Full black of the running transition: its handlers run, once.
    void Black() { FadeInOutBehaviour::RaiseTransition(); }

    struct Request
    {
        int type;
        float speed;
        bool accepted;
    };
    std::vector<Request> requests;
    bool busy = false;   // a fade that runs already refuses requests
    bool present = true; // false: the level has no fade at all

private:
    void OnFade(const FadeEvent& event)
    {
        if (!present)
            return;
        const bool take = !busy;
        requests.push_back({event.type, event.speed, take});
        if (!take)
            return;
        if (event.accepted)
            *event.accepted = true;
    }
};
