/*
 * Steps a notice picture through the queued popups on confirm. slideState runs 0, 1, 3, 2 and back
 * to 0: rest, slide out, swap the texture, slide in. Input is read only at rest, so a press during
 * a slide is ignored. With the queue empty, confirm starts the transition to OnWakeUp instead.
 */
#include "Engine/Scripts/Menus/EndDayNoticeBehaviour.h"

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDayNoticeBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

EndDayNoticeBehaviour::EndDayNoticeBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDayNoticeBehaviour::~EndDayNoticeBehaviour() = default;

void EndDayNoticeBehaviour::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    transform = ComponentOf<Transform>(entity);
    image = ComponentOf<UIRenderer>(entity);
    slideState = 0;
    if (transform)
        restScale = transform->lsca_;
}

void EndDayNoticeBehaviour::Stop()
{}

void EndDayNoticeBehaviour::Update(double dt)
{
    if (!transform || !image)
        return;
    const bool cutscene =
        image->m_textureName == "Cutscenes_Success.dds" || image->m_textureName == "Cutscenes_Failure.dds";
    // Cutscene pictures are drawn at scale 1 and others at the scale read in Start. This comes
    // before the screen check, so it also applies while another screen is up.
    transform->lsca_ = cutscene ? Vec3{1.0f, 1.0f, 1.0f} : restScale;

    GameController& game = GameController::Instance();
    if (game.uiState != "EndDayNotice" || game.fading)
        return;
    float& x = transform->ltrans_.x;
    const float step = static_cast<float>(dt);
    switch (slideState)
    {
    case 0:
        if (!MenuControls::Pressed(PadButton::A))
            break;
        if (game.popupQueue.empty())
        {
            FadeInOutBehaviour::TransitionOrCut(2.0f, &GameController::OnWakeUp, &game);
            break;
        }
        slideState = 1;
        MenuControls::PlayOnce("Audio_EndofDay.wav", 0.4f, 2);
        HW_LOG("Called moving left");
        break;
    case 1:
        // x drops by one unit per second, so going from 0 to -0.6 takes about 0.6 seconds, and
        // arriving from 0.6 takes about as long.
        x -= step;
        if (x <= -0.6f)
            slideState = 3;
        break;
    case 3:
        // Setting x outright drops any overshoot of the slides, so it does not build up from one
        // notice to the next.
        x = 0.6f;
        // The queue may have been emptied meanwhile (a new game): nothing to swap in.
        if (!game.popupQueue.empty())
        {
            // Notices are taken from the back, so the last one queued is shown first.
            image->SetTexture(game.popupQueue.back());
            game.popupQueue.pop_back();
        }
        slideState = 2;
        break;
    case 2:
        x -= step;
        if (x <= 0.0f)
            slideState = 0;
        break;
    default:
        slideState = 0;
        break;
    }
}
