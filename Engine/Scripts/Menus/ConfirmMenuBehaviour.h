/*
 * Declares the script as a thin shell around a ConfirmQuestion: the hooks forward to it, and the
 * event handler acts on its answer.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/Menus/ConfirmQuestion.h"

struct MenuEvent;

// The quit question: "yes" ends the main loop.
class ConfirmMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ConfirmMenuBehaviour)

public:
    explicit ConfirmMenuBehaviour(ScriptComponent* owner);
    ~ConfirmMenuBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);

private:
    // Built with its names in the constructor, but answers nothing until Start has cached the
    // button's entity.
    ConfirmQuestion question;
};
