/*
 * Plays a timed sequence of pictures on the entity's UIRenderer and then hands control to the
 * player. Update does nothing until running is set from outside; from then on digit is the state
 * and stepTimer the seconds spent in it. The last transition clears running, hides the picture and
 * sets two flags on the GameController. Digit is left at -1, so a restart has to set it as well as
 * running.
 */
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CountDownBehaviour::RegisterVariables(VariableList{}), true);
}

CountDownBehaviour::CountDownBehaviour(ScriptComponent* owner) : Script(owner)
{}

CountDownBehaviour::~CountDownBehaviour() = default;

void CountDownBehaviour::Start()
{
    countdownImage = owner->owner->GetComponent<UIRenderer>();
    game = &GameController::Instance();
}

void CountDownBehaviour::Stop()
{}

void CountDownBehaviour::SetWidth(float heights)
{
    // The width is derived from the height, not from the old width, so repeated calls do not
    // compound.
    Transform* t = owner && owner->owner ? owner->owner->GetComponent<Transform>() : nullptr;
    if (t)
        t->sca_.x = t->sca_.y * heights;
}

void CountDownBehaviour::Update(double dt)
{
    if (!running)
        return;
    stepTimer += static_cast<float>(dt);
    auto show = [this](const char* texture) {
        if (countdownImage)
            countdownImage->SetTexture(texture);
        // The digits are square, the start picture twice as wide.
        SetWidth(std::string(texture) == "RecipeStart.dds" ? 2.0f : 1.0f);
    };
    if (digit == 3)
    {
        if (stepTimer > (longFirstStep ? 1.2f : 1.0f))
        {
            show("Number2.dds");
            digit = 2;
            stepTimer = 0.0f;
        }
    }
    else if (stepTimer > 1.0f)
    {
        // Digit 0 matches neither case: the start picture has had its second, and the decrement to
        // -1 ends the sequence in this same update.
        if (digit == 2)
            show("Number1.dds");
        else if (digit == 1)
            show("RecipeStart.dds");
        --digit;
        stepTimer = 0.0f;
    }
    if (digit == -1)
    {
        running = false;
        if (countdownImage)
            countdownImage->m_active = false;
        SetWidth(1.0f); // square again for the next recipe's "3"
        game->cookingTimerRunning = true;
        game->playEnabled = true;
    }
}
