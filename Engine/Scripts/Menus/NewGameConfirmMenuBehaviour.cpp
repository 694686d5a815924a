/*
 * Connects a yes/no question to the start of a new game: the question member handles the buttons
 * on each Update, and a menu event it recognises as "yes" calls StartNewGame.
 */
#include "Engine/Scripts/Menus/NewGameConfirmMenuBehaviour.h"

#include "Engine/Core/Events.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (NewGameConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

NewGameConfirmMenuBehaviour::NewGameConfirmMenuBehaviour(ScriptComponent* owner)
    : Script(owner), question(ConfirmQuestion::Names{"NewConfirmYes", "NewConfirmNo", "MMenu_Yes.dds", "MMenu_No.dds",
                                                     "MMenu_Yes_GREY.dds", "MMenu_No_GREY.dds"})
{}

NewGameConfirmMenuBehaviour::~NewGameConfirmMenuBehaviour() = default;

void NewGameConfirmMenuBehaviour::Start()
{
    question.Start(*this);
    EventHandler<MenuEvent>::Instance().Subscribe(&NewGameConfirmMenuBehaviour::OnMenuEvent, this);
}

void NewGameConfirmMenuBehaviour::Stop()
{
    // The subscription holds this object's pointer, so it must be removed with the same method and
    // object before the script goes away.
    EventHandler<MenuEvent>::Instance().Unsubscribe(&NewGameConfirmMenuBehaviour::OnMenuEvent, this);
}

void NewGameConfirmMenuBehaviour::Update(double)
{
    question.Update();
}

void NewGameConfirmMenuBehaviour::OnMenuEvent(const MenuEvent& event)
{
    if (question.ChoseYes(event))
        ConfirmQuestion::StartNewGame();
}
