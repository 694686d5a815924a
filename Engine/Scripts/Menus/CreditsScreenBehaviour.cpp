/*
 * Drives a button that closes its parent canvas. Start caches the pulse and the selection flag and
 * subscribes to menu events; Update then feeds the selection to the pulse and watches for B, while
 * OnMenuEvent handles the button being chosen. Both ways end in CloseCanvas.
 */
#include "Engine/Scripts/Menus/CreditsScreenBehaviour.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CreditsScreenBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

CreditsScreenBehaviour::CreditsScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

CreditsScreenBehaviour::~CreditsScreenBehaviour() = default;

void CreditsScreenBehaviour::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    pulse = ScriptOf<BtnPulse>(entity);
    check = ScriptOf<ButtonCheck>(entity);
    EventHandler<MenuEvent>::Instance().Subscribe(&CreditsScreenBehaviour::OnMenuEvent, this);
}

void CreditsScreenBehaviour::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&CreditsScreenBehaviour::OnMenuEvent, this);
}

void CreditsScreenBehaviour::CloseCanvas()
{
    MenuControls::HideAndClose(MenuControls::ParentCanvas(MenuControls::OwnEntity(*this)));
}

void CreditsScreenBehaviour::Update(double)
{
    // Without a ButtonCheck there is no pulse and no B, but a menu event can still close the
    // canvas.
    if (!check)
        return;
    if (!check->Selected)
    {
        // Sent on every unselected frame: the first after a selection restores the scale, the rest
        // change nothing.
        if (pulse)
            pulse->Play(false);
        return;
    }
    if (pulse)
        pulse->Play(true);
    if (MenuControls::Pressed(PadButton::B))
        CloseCanvas();
}

void CreditsScreenBehaviour::OnMenuEvent(const MenuEvent& event)
{
    Entity* entity = MenuControls::OwnEntity(*this);
    // The entity is looked up again here, and events that name another button are ignored.
    if (entity && event.button == entity->GetHandle())
        CloseCanvas();
}
