#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/Menus/ConfirmQuestion.h"

struct MenuEvent;

// The question before a new game overwrites the save: "yes" starts it.
class NewGameConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NewGameConfirmMenuBehaviour)

public:
    explicit NewGameConfirmMenuBehaviour(ScriptComponent* owner);
    ~NewGameConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);

private:
    ConfirmQuestion question;
};
