/*
 * Drives a light's intensity and blue from the game hour and tints the sky to match. Start places
 * the light for the current hour, joining a ramp part-way if one is due; Update begins ramps at
 * hours 6 and 17 and steps them. A rampLength of zero means no ramp is running, and both methods
 * rely on that. Changes to the light go through SetState, so the sky follows each one.
 */
#include "Engine/Scripts/World/DaylightBehaviour.h"

#include <algorithm>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Skybox.h"
#include "Engine/Scripts/World/DaylightState.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (DaylightBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace Daylight;

DaylightBehaviour::DaylightBehaviour(ScriptComponent* owner) : Script(owner)
{}

DaylightBehaviour::~DaylightBehaviour() = default;

Vec4 DaylightBehaviour::SkyFor(float intensity, const Vec3& colour)
{
    const float k = intensity / DayIntensity;
    // The clamp matters early in the evening: 6 s in, intensity 1.75 gives k = 0.875, and blue
    // 1.167 times that is 1.02, cut to 1.
    return {std::clamp(colour.x * k, 0.0f, 1.0f), std::clamp(colour.y * k, 0.0f, 1.0f),
            std::clamp(colour.z * k, 0.0f, 1.0f), 1.0f};
}

void DaylightBehaviour::TintSky()
{
    if (!sky || !light)
        return;
    sky->tintColor = SkyFor(light->light.intensity, light->light.color);
    sky->tintFactor = SkyTintFactor;
}

void DaylightBehaviour::SetState(float intensity, float blue)
{
    if (light)
    {
        // Red and green keep the values the light component already has.
        light->light.intensity = intensity;
        light->light.color.z = blue;
    }
    TintSky();
}

void DaylightBehaviour::Start()
{
    light = owner->owner->GetComponent<LightComponent>();
    sky = GraphicsSystem::Instance().skybox;
    rampTime = intensityRate = blueRate = rampLength = 0.0f;
    const GameController& game = GameController::Instance();
    switch (PhaseAt(game.hour))
    {
    case Phase::Night:
        SetState(NightIntensity, NightBlue);
        break;
    case Phase::Morning:
    {
        // A start at 07:30 gives e = 18, so intensity 1.825 and blue 0.9. From 08:00 on e is at
        // least 24, and the first Update snaps to day.
        const float e = Elapsed(game.hour, game.minute, 6);
        rampLength = MorningRamp;
        intensityRate = (DayIntensity - DawnIntensity) / MorningRamp;
        blueRate = (DayBlue - DawnBlue) / MorningRamp;
        rampTime = e;
        SetState(DawnIntensity + e * intensityRate, DawnBlue + e * blueRate);
        break;
    }
    case Phase::Day:
        SetState(DayIntensity, DayBlue);
        break;
    case Phase::Evening:
    {
        const float e = Elapsed(game.hour, game.minute, 17);
        rampLength = EveningRamp;
        // The numerators are night minus day, so they must follow those constants: 0.5 - 2.0 and
        // 2.0 - 1.0. At 18:30 e is 18, giving intensity 1.25 and blue 1.5.
        intensityRate = -1.5f / EveningRamp;
        blueRate = 1.0f / EveningRamp;
        rampTime = e;
        SetState(DayIntensity + e * intensityRate, DayBlue + e * blueRate);
        break;
    }
    }
}

void DaylightBehaviour::Stop()
{}

void DaylightBehaviour::Update(double dt)
{
    if (!light)
        return;
    const GameController& game = GameController::Instance();
    LightData& sun = light->light;
    // Dawn holds for the first quarter hour while the ramp's time runs.
    if (game.hour == 6 && game.minute <= 15)
        SetState(DawnIntensity, DawnBlue);
    // Runs after the dawn values are set, because the rates are measured from the light as it
    // stands now. The zero test keeps a running ramp from being restarted on each update of the
    // hour.
    if (game.hour == 6 && rampLength == 0.0f)
    {
        rampLength = MorningRamp;
        intensityRate = (DayIntensity - sun.intensity) / MorningRamp;
        blueRate = (DayBlue - sun.color.z) / MorningRamp;
        rampTime = 0.0f;
    }
    else if (game.hour == 17 && rampLength == 0.0f)
    {
        rampLength = EveningRamp;
        intensityRate = (NightIntensity - sun.intensity) / EveningRamp;
        blueRate = (NightBlue - sun.color.z) / EveningRamp;
        rampTime = 0.0f;
    }
    if (rampLength == 0.0f)
        return;
    if (rampLength > rampTime)
    {
        const float step = static_cast<float>(dt);
        rampTime += step;
        SetState(sun.intensity + intensityRate * step, sun.color.z + blueRate * step);
    }
    else
    {
        // Snapping removes the last step's error and the gap left by the dawn hold. The target is
        // told by length alone, so the two ramp lengths must stay different.
        if (rampLength == MorningRamp)
            SetState(DayIntensity, DayBlue);
        else
            SetState(NightIntensity, NightBlue);
        rampLength = 0.0f;
    }
}
