#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct MenuEvent;
class BtnPulse;
class ButtonCheck;

// The back button of the credits canvas: pulses while selected and closes
// the canvas on B or when chosen.
class CreditsScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CreditsScreenBehaviour)

public:
    explicit CreditsScreenBehaviour(ScriptComponent* owner);
    ~CreditsScreenBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);

private:
    void CloseCanvas();

    BtnPulse* pulse = nullptr;
    ButtonCheck* check = nullptr;
};
