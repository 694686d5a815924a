/*
 * Adds each frame's time to the cooking time held by the game controller and writes the result
 * into two text children. The script keeps no time of its own, so whatever else changes
 * game->cookingTime moves this clock too. Start has to run before Update, which uses the cached
 * controller without a check.
 */
#include "Engine/Scripts/Kitchen/RecipeTimerBehaviour.h"

#include <cstdio>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/DishRating.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (RecipeTimerBehaviour::RegisterVariables(VariableList{}), true);

std::string TwoDigits(long long value)
{
    // 24 bytes hold any 64-bit value with its sign. The width of two is a minimum, so 100 minutes
    // show as "100".
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}
} // namespace

RecipeTimerBehaviour::RecipeTimerBehaviour(ScriptComponent* owner) : Script(owner)
{}

RecipeTimerBehaviour::~RecipeTimerBehaviour() = default;

void RecipeTimerBehaviour::Start()
{
    game = &GameController::Instance();
    minutesText = ComponentOf<FontComponent>(ChildAt(owner->owner, 0));
    secondsText = ComponentOf<FontComponent>(ChildAt(owner->owner, 1));
}

void RecipeTimerBehaviour::Stop()
{}

std::string RecipeTimerBehaviour::MinutesText(float cookingTime)
{
    // With 125 whole seconds the minutes are 125 / 60 = 2, shown as "02", and the seconds below
    // are 125 % 60 = 5, shown as "05".
    return TwoDigits(DishRating::WholeSeconds(cookingTime) / 60);
}

std::string RecipeTimerBehaviour::SecondsText(float cookingTime)
{
    return TwoDigits(DishRating::WholeSeconds(cookingTime) % 60);
}

void RecipeTimerBehaviour::Update(double dt)
{
    if (!game->cookingTimerRunning || DialogueSystem::Instance().isOpen)
        return;
    game->cookingTime += static_cast<float>(dt);
    // A missing text child only loses its display; the time above has already advanced.
    if (minutesText)
        minutesText->m_text = MinutesText(game->cookingTime);
    if (secondsText)
        secondsText->m_text = SecondsText(game->cookingTime);
}
