#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/Menus/ConfirmQuestion.h"

struct MenuEvent;

// The question when there is no save to load: "yes" starts a new game.
class LoadGameConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(LoadGameConfirmMenuBehaviour)

public:
    explicit LoadGameConfirmMenuBehaviour(ScriptComponent* owner);
    ~LoadGameConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);

private:
    ConfirmQuestion question;
};
