/*
 * Ties the shared yes/no question to the menu events: Start hands it this script and subscribes
 * OnMenuEvent, Update refreshes it each frame, and a yes starts a new game.
 */
#include "Engine/Scripts/Menus/LoadGameConfirmMenuBehaviour.h"

#include "Engine/Core/Events.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (LoadGameConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

LoadGameConfirmMenuBehaviour::LoadGameConfirmMenuBehaviour(ScriptComponent* owner)
    : Script(owner), question(ConfirmQuestion::Names{"LoadConfirmYes", "LoadConfirmNo", "MMenu_Yes.dds", "MMenu_No.dds",
                                                     "MMenu_Yes_GREY.dds", "MMenu_No_GREY.dds"})
{}

LoadGameConfirmMenuBehaviour::~LoadGameConfirmMenuBehaviour() = default;

void LoadGameConfirmMenuBehaviour::Start()
{
    question.Start(*this);
    EventHandler<MenuEvent>::Instance().Subscribe(&LoadGameConfirmMenuBehaviour::OnMenuEvent, this);
}

void LoadGameConfirmMenuBehaviour::Stop()
{
    // Undoes the subscription made in Start, so the event registry keeps no pointer to a stopped
    // script.
    EventHandler<MenuEvent>::Instance().Unsubscribe(&LoadGameConfirmMenuBehaviour::OnMenuEvent, this);
}

void LoadGameConfirmMenuBehaviour::Update(double)
{
    question.Update();
}

void LoadGameConfirmMenuBehaviour::OnMenuEvent(const MenuEvent& event)
{
    // When ChoseYes returns false, nothing happens here.
    if (question.ChoseYes(event))
        ConfirmQuestion::StartNewGame();
}
