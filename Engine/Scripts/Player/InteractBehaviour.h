#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;

// A shop counter: when the player's front enters, the shop's prompt shows on
// the "ShopFeedback" sprite and an InteractEvent announces the shop; leaving
// hides it and announces that too.
class InteractBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(InteractBehaviour)

public:
    explicit InteractBehaviour(ScriptComponent* owner);
    ~InteractBehaviour() override;

    void Start() override;
    void Stop() override;

    void OnEnter(const CEvent& event);
    void OnExit(const CEvent& event);

    // Reflected variables, saved under these names.
    int ShopType = 1;
    std::string TextureName = "";

    bool playerInside = false;

private:
    bool registered = false;
};
