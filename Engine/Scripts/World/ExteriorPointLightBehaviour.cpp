/*
 * Turns a lamp between its day and night colours by the game hour. Start sets the colour for the
 * current hour, part-way through the evening ramp if need be; Update starts ramps at hours 6 and
 * 17, adds the three channel rates each step and ends on the exact target. A zero rampLength means
 * that no ramp is running.
 */
#include "Engine/Scripts/World/ExteriorPointLightBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Scripts/World/DaylightState.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ExteriorPointLightBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace Daylight;

ExteriorPointLightBehaviour::ExteriorPointLightBehaviour(ScriptComponent* owner) : Script(owner)
{}

ExteriorPointLightBehaviour::~ExteriorPointLightBehaviour() = default;

void ExteriorPointLightBehaviour::SetColour(const Vec3& colour)
{
    if (light)
        light->light.color = colour;
}

void ExteriorPointLightBehaviour::Start()
{
    light = owner->owner->GetComponent<LightComponent>();
    rampTime = rampLength = redRate = greenRate = blueRate = 0.0f;
    const GameController& game = GameController::Instance();
    switch (PhaseAt(game.hour))
    {
    case Phase::Night:
        SetColour(NightLamp);
        break;
    case Phase::Morning:
        // The lamp is already white: a morning ramp with nothing to change.
        rampLength = MorningRamp;
        // The three rates stay at zero from the reset above, so Update only lets the time run out;
        // the non-zero length also keeps it from starting a second ramp in hour 6.
        rampTime = Elapsed(game.hour, game.minute, 6);
        SetColour(DayLamp);
        break;
    case Phase::Day:
        SetColour(DayLamp);
        break;
    case Phase::Evening:
    {
        const float e = Elapsed(game.hour, game.minute, 17);
        rampLength = EveningRamp;
        // The numerators are NightLamp minus DayLamp for each channel and must follow those
        // constants. At 18:30 e is 18, half the ramp, so the colour is (0.8, 0.75, 1.5).
        redRate = -0.4f / EveningRamp;
        greenRate = -0.5f / EveningRamp;
        blueRate = 1.0f / EveningRamp;
        rampTime = e;
        SetColour(Vec3(1.0f + e * redRate, 1.0f + e * greenRate, 1.0f + e * blueRate));
        break;
    }
    }
}

void ExteriorPointLightBehaviour::Stop()
{}

void ExteriorPointLightBehaviour::Update(double dt)
{
    if (!light)
        return;
    const GameController& game = GameController::Instance();
    Vec3& colour = light->light.color;
    // Writes through the reference into the light, so a ramp begun in this quarter hour measures
    // zero rates and the lamp turns white at once; one begun later fades from the present colour.
    if (game.hour == 6 && game.minute <= 15)
        colour = DayLamp;
    if (game.hour == 6 && rampLength == 0.0f)
    {
        rampLength = MorningRamp;
        redRate = (DayLamp.x - colour.x) / MorningRamp;
        greenRate = (DayLamp.y - colour.y) / MorningRamp;
        blueRate = (DayLamp.z - colour.z) / MorningRamp;
        rampTime = 0.0f;
    }
    else if (game.hour == 17 && rampLength == 0.0f)
    {
        rampLength = EveningRamp;
        redRate = (NightLamp.x - colour.x) / EveningRamp;
        greenRate = (NightLamp.y - colour.y) / EveningRamp;
        blueRate = (NightLamp.z - colour.z) / EveningRamp;
        rampTime = 0.0f;
    }
    if (rampLength == 0.0f)
        return;
    if (rampLength > rampTime)
    {
        const float step = static_cast<float>(dt);
        rampTime += step;
        colour += Vec3(redRate, greenRate, blueRate) * step;
    }
    else
    {
        // Only the length tells a morning ramp from an evening one, so the two constants must
        // differ.
        colour = rampLength == MorningRamp ? DayLamp : NightLamp;
        rampLength = 0.0f;
    }
}
