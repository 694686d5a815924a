#include "Engine/Scripts/Kitchen/RecipeTimerBehaviour.h"

#include <cmath>
#include <cstdio>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (RecipeTimerBehaviour::RegisterVariables(VariableList{}), true);

// The time shown: the largest multiple of 0.01 not above it.
float Shown(float cookingTime)
{
    return std::floor(cookingTime * 100.0f) / 100.0f;
}
} // namespace

RecipeTimerBehaviour::RecipeTimerBehaviour(ScriptComponent* owner) : Script(owner)
{}

RecipeTimerBehaviour::~RecipeTimerBehaviour() = default;

void RecipeTimerBehaviour::Start()
{
    game = &GameController::Instance();
    secondsText = ComponentOf<FontComponent>(ChildAt(owner->owner, 0));
    hundredthsText = ComponentOf<FontComponent>(ChildAt(owner->owner, 1));
}

void RecipeTimerBehaviour::Stop()
{}

std::string RecipeTimerBehaviour::SecondsText(float cookingTime)
{
    const int s = static_cast<int>(Shown(cookingTime));
    return (s <= 9 ? "0" : "") + std::to_string(s);
}

std::string RecipeTimerBehaviour::HundredthsText(float cookingTime)
{
    const float t = Shown(cookingTime);
    // Whole hundredths, rounded away from the float's error; two digits, so
    // 12.05 s does not read as 12.5 s.
    const int hundredths = static_cast<int>(std::lround((t - std::trunc(t)) * 100.0f)) % 100;
    char text[8];
    std::snprintf(text, sizeof text, "%02d", hundredths);
    return text;
}

void RecipeTimerBehaviour::Update(double dt)
{
    if (!game->cookingTimerRunning || DialogueSystem::Instance().isOpen)
        return;
    game->cookingTime += static_cast<float>(dt);
    if (secondsText)
        secondsText->m_text = SecondsText(game->cookingTime);
    if (hundredthsText)
        hundredthsText->m_text = HundredthsText(game->cookingTime);
}
