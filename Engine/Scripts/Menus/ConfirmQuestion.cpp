/*
 * Runs one button of a yes/no question. Start caches the button's entity and components, Update
 * shows its selection through picture and pulse, and ChoseYes sorts the menu events. The answer a
 * button stands for comes from comparing its entity's name with the configured names, so a renamed
 * entity changes no picture and gives no answer.
 */
#include "Engine/Scripts/Menus/ConfirmQuestion.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

void ConfirmQuestion::Start(const Script& script)
{
    entity = MenuControls::OwnEntity(script);
    renderer = ComponentOf<UIRenderer>(entity);
    check = ScriptOf<ButtonCheck>(entity);
    pulse = ScriptOf<BtnPulse>(entity);
}

void ConfirmQuestion::CloseCanvas()
{
    MenuControls::HideAndClose(MenuControls::ParentCanvas(entity));
}

void ConfirmQuestion::Update()
{
    if (!check || !entity)
        return;
    const bool yes = entity->name == names.yesButton;
    const bool no = entity->name == names.noButton;
    const bool selected = check->Selected;
    if (yes)
        MenuControls::ShowSelection(renderer, selected, names.yesColoured, names.yesGrey);
    else if (no)
        MenuControls::ShowSelection(renderer, selected, names.noColoured, names.noGrey);
    // Passing the state every frame does not restart the pulse, since Play ignores a repeated
    // true.
    if (pulse)
        pulse->Play(selected);
    // The selection test keeps an unselected button from reacting to B as well.
    if (selected && MenuControls::Pressed(PadButton::B))
        CloseCanvas();
}

bool ConfirmQuestion::ChoseYes(const MenuEvent& event)
{
    // Events can name other buttons, so the handle comparison drops those before the name decides
    // the answer.
    if (!entity || event.button != entity->GetHandle())
        return false;
    if (entity->name == names.yesButton)
        return true;
    if (entity->name == names.noButton)
        CloseCanvas();
    return false;
}

void ConfirmQuestion::StartNewGame()
{
    GameController& game = GameController::Instance();
    FadeInOutBehaviour::RequestTransition(1.0f, &GameController::OnNewGame, &game);
}
