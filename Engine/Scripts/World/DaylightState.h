#pragma once
// The fixed light states and ramp timing shared by the sun and the lamps.
#include "Engine/Core/Math.h"

namespace Daylight
{
inline constexpr float MorningRamp = 24.0f;
inline constexpr float EveningRamp = 36.0f;

inline constexpr float NightIntensity = 0.5f, NightBlue = 2.0f;
// A warm low sun, two thirds of the day's light: the toon shading leaves a
// third of the day's light (0.7, blue 0.3) a night-dark, olive town.
inline constexpr float DawnIntensity = 1.3f, DawnBlue = 0.6f;
inline constexpr float DayIntensity = 2.0f, DayBlue = 1.0f;
inline constexpr float SkyTintFactor = 0.8f;
inline const Vec3 NightLamp{0.6f, 0.5f, 2.0f};
inline const Vec3 DayLamp{1.0f, 1.0f, 1.0f};

// How a level that starts at this hour finds the light.
enum class Phase
{
    Night,
    Morning, // the morning ramp is under way
    Day,
    Evening, // the evening ramp is under way
};

// Hours 1 to 5 never show while playing (the player wakes at 06:00); an edited
// save that starts there gets night, not a morning ramp run backwards into
// negative light.
inline Phase PhaseAt(int hour)
{
    if (hour >= 6 && hour <= 8)
        return Phase::Morning;
    if (hour >= 9 && hour <= 16)
        return Phase::Day;
    if (hour >= 17 && hour <= 20)
        return Phase::Evening;
    return Phase::Night;
}

// Seconds of a ramp already run at hour:minute (12 s per game hour).
inline float Elapsed(int hour, int minute, int rampHour)
{
    return static_cast<float>(hour - rampHour) * 12.0f + static_cast<float>(minute) * 0.2f;
}
} // namespace Daylight
