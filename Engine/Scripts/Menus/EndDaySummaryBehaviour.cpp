/*
 * Leaves the end-of-day summary when A is pressed. An empty popup queue leads straight to
 * OnWakeUp; otherwise the last queued picture is put on the notice entity and the transition goes
 * to OnShowEndDayNotice. The notice screen then takes the rest of the queue from the same end.
 */
#include "Engine/Scripts/Menus/EndDaySummaryBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDaySummaryBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

EndDaySummaryBehaviour::EndDaySummaryBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDaySummaryBehaviour::~EndDaySummaryBehaviour() = default;

void EndDaySummaryBehaviour::Start()
{}

void EndDaySummaryBehaviour::Stop()
{}

void EndDaySummaryBehaviour::Update(double)
{
    GameController& game = GameController::Instance();
    // The fading test keeps a second press from starting another transition and popping another
    // notice.
    if (game.uiState != "EndDaySummary" || game.fading || !MenuControls::Pressed(PadButton::A))
        return;
    // The fade is idle here, so only a level without one refuses: the
    // screens then change at once rather than never.
    if (game.popupQueue.empty())
    {
        FadeInOutBehaviour::TransitionOrCut(2.0f, &GameController::OnWakeUp, &game);
        return;
    }
    static const Tag noticeTag("EndDayNotice");
    if (Entity* notice = noticeTag.First())
    {
        SetUIActive(notice, true);
        if (UIRenderer* image = ComponentOf<UIRenderer>(ChildAt(notice, 0)))
            image->SetTexture(game.popupQueue.back());
        // Popped even if the notice has no image child to show it; without a tagged notice entity
        // the queue is left as it is.
        game.popupQueue.pop_back();
    }
    FadeInOutBehaviour::TransitionOrCut(1.0f, &GameController::OnShowEndDayNotice, &game);
}
