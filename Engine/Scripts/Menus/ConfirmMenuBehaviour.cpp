/*
 * Connects one yes/no button to the menu events and ends the main loop when yes is chosen. The
 * question object handles selection, pulsing and closing, while this class supplies the names, the
 * pictures and the action.
 */
#include "Engine/Scripts/Menus/ConfirmMenuBehaviour.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Events.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

ConfirmMenuBehaviour::ConfirmMenuBehaviour(ScriptComponent* owner)
    : Script(owner), question(ConfirmQuestion::Names{"ConfirmYes", "ConfirmNo", "ConP_Yes.dds", "ConP_No.dds",
                                                     "ConP_Yes_GREY.dds", "ConP_No_GREY.dds"})
{}

ConfirmMenuBehaviour::~ConfirmMenuBehaviour() = default;

void ConfirmMenuBehaviour::Start()
{
    question.Start(*this);
    // Subscribed after question.Start, so an event finds the button's entity already cached. Stop
    // has to pass the same method and object to undo it.
    EventHandler<MenuEvent>::Instance().Subscribe(&ConfirmMenuBehaviour::OnMenuEvent, this);
}

void ConfirmMenuBehaviour::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&ConfirmMenuBehaviour::OnMenuEvent, this);
}

void ConfirmMenuBehaviour::Update(double)
{
    question.Update();
}

void ConfirmMenuBehaviour::OnMenuEvent(const MenuEvent& event)
{
    if (question.ChoseYes(event))
        Application::Instance().m_state = 0;
}
