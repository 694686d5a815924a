/*
 * Drives the clock kept in GameController. Each Update first decides whether time may run and
 * tints the texts to match, then Tick adds the elapsed time and CheckMidnight tests for the two
 * night events. Hour, minute and the running flag live in the shared controller, so other code can
 * set or stop the clock; the quarter hour on display is kept here. Until Start or RefreshDisplay
 * has fetched the controller, Update and LateUpdate return at once.
 */
#include "Engine/Scripts/HUD/ClockBehaviour.h"

#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ClockBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

namespace
{
std::string TwoDigits(int value)
{
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

void SetText(Entity* e, const std::string& text)
{
    if (FontComponent* font = ComponentOf<FontComponent>(e))
        font->m_text = text;
}
} // namespace

ClockBehaviour::ClockBehaviour(ScriptComponent* owner) : Script(owner)
{}

ClockBehaviour::~ClockBehaviour() = default;

void ClockBehaviour::Start()
{
    game = &GameController::Instance();
    RefreshDisplay();
    RefreshDayCounter();
}

void ClockBehaviour::Stop()
{}

void ClockBehaviour::WriteTexts()
{
    // Texts are found by child name on each call, so renaming one of these children in the scene
    // silently stops its text from updating.
    for (const Handle& child : ChildrenOf(MenuControls::OwnEntity(*this)))
    {
        Entity* e = child.Get<Entity>();
        if (!e)
            continue;
        if (e->name == "ClockTime1")
            SetText(e, TwoDigits(game->hour));
        else if (e->name == "ClockTime3")
            SetText(e, TwoDigits(shownMinute));
        else if (e->name == "ClockDay")
            SetText(e, game->weekday);
    }
}

void ClockBehaviour::RefreshDisplay()
{
    if (!game)
        game = &GameController::Instance();
    // Integer division drops the remainder, rounding down to the quarter: minute 44 gives 44 / 15
    // = 2, shown as 30.
    shownMinute = game->minute / 15 * 15;
    WriteTexts();
}

void ClockBehaviour::RefreshDayCounter()
{
    const GameController& g = GameController::Instance();
    // A negative day count (an edited save) shows as its magnitude.
    int d = g.DaysPassed % 100;
    // The remainder keeps the sign of the dividend: -123 % 100 is -23, which becomes 23 and shows
    // as the digits 2 and 3.
    if (d < 0)
        d = -d;
    for (const Handle& child : ChildrenOf(MenuControls::OwnEntity(*this)))
    {
        Entity* e = child.Get<Entity>();
        if (e && e->name == "ClockDayCounter1")
            SetText(e, std::to_string(d / 10));
        else if (e && e->name == "ClockDayCounter2")
            SetText(e, std::to_string(d % 10));
    }
}

void ClockBehaviour::SetColour(bool running)
{
    // White while running, amber while stopped; red, green and blue on the
    // texts' 0..255 scale (alpha 0..1).
    const Vec4 colour = running ? Vec4(255.0f, 255.0f, 255.0f, 1.0f) : Vec4(255.0f, 138.0f, 0.0f, 1.0f);
    for (const Handle& child : ChildrenOf(MenuControls::OwnEntity(*this)))
        if (FontComponent* font = ComponentOf<FontComponent>(child.Get<Entity>()))
            font->m_color = colour;
}

void ClockBehaviour::Update(double dt)
{
    if (!game)
        return;
    // The flag itself is cleared, so the clock stays stopped after these states end until
    // something sets it again.
    if (game->uiState == "EndDaySummary" || game->uiState == "EndDayWarning")
        game->clockRunning = false;
    if (!game->clockRunning)
    {
        SetColour(false);
        return;
    }
    SetColour(true);
    // In the first hour of day 1 time stands still, yet clockRunning stays true; the amber set
    // here replaces the white from just above.
    if (game->DaysPassed == 1 && game->hour == 0)
    {
        SetColour(false);
        return;
    }
    Tick(dt);
    CheckMidnight();
}

void ClockBehaviour::Tick(double dt)
{
    game->clockTimer += static_cast<float>(dt);
    // At most one minute passes per call. A frame of 0.5 s adds one minute and leaves about 0.3 s
    // in the timer for the following frames.
    if (game->clockTimer > 0.2f)
    {
        ++game->minute;
        if (game->minute >= 60)
        {
            game->minute = 0;
            ++game->hour;
            if (game->hour >= 24)
                game->hour = 0;
        }
        // Changes the display only at 0, 15, 30 and 45; between them the last quarter stays up.
        if (game->minute % 15 == 0)
            shownMinute = game->minute;
        // Subtracting rather than zeroing keeps the surplus, so the clock does not lose time to
        // uneven frames.
        game->clockTimer -= 0.2f;
    }
    WriteTexts();
}

void ClockBehaviour::CheckMidnight()
{
    if (game->hour != 0)
        return;
    // The minute stays 0 over many frames; the endDayWarningGiven flag keeps the warning from
    // being raised on each of them.
    if (game->minute == 0 && game->DaysPassed > 1 && !game->endDayWarningGiven)
    {
        game->endDayWarningGiven = true;
        // Has to be saved before the next line overwrites uiState.
        game->viewBeforeWarning = game->uiState;
        game->uiState = "EndDayWarning";
        game->playEnabled = false;
        game->clockRunning = false;
        Entity* entity = MenuControls::OwnEntity(*this);
        if (entity && entity->scene)
            Factory::Instance().CreateFromArchetype("EndDayWarning", *entity->scene);
        return;
    }
    // Tick moves by single minutes and this check follows it in the same Update, so ticking cannot
    // step over 00:30.
    if (game->minute != 30)
        return;
    game->playEnabled = false;
    if (Entity* player = game->player)
    {
        if (RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>())
            body->velocity = Vec3{0.0f, 0.0f, 0.0f};
        // Idle is started only if another animation is playing, so one already running is not
        // started again.
        if (ModelRenderer* model = player->GetComponent<ModelRenderer>())
            if (model->m_animName != "Idle")
                model->PlayAnimation("Idle");
    }
    MenuControls::PlayOnce("Audio_Sleep.wav", 0.8f, 2);
    game->EndDay();
    // The day is over whatever the fade does: the summary comes behind black,
    // or at once when no fade can take the request.
    FadeInOutBehaviour::TransitionOrCut(1.0f, &GameController::OnShowEndDaySummary, game);
}

void ClockBehaviour::LateUpdate(double)
{
    if (!game)
        return;
    const Level* level = Application::Instance().m_currentLevel;
    if (level && level->name == "Interior" && game->uiState != "EndDaySummary" && game->cookingActive)
    {
        // Stopping the clock here makes the next Update take its stopped path, with no time added.
        GameController::ShowClock(false);
        game->clockRunning = false;
    }
}
