/*
 * Rates a dish with functions that share no state; the caller chains them, from cooking times to
 * an error, from that to a score, and from the score to stars and a price.
 */
#include "Game/DishRating.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DishRating
{
float PieceError(float cookedTime, float perfectTime)
{
    // Written as a negation so that a NaN perfect time is caught too.
    if (!(perfectTime > 0.0f))
        return 1.0f;
    const float d = cookedTime - perfectTime;
    // Cooked 12 against a perfect 10 gives 4 / 10 = 0.4.
    const float e = d * d / perfectTime;
    return e < 1.0f ? e : 1.0f;
}

float ScoreFromError(float error)
{
    const float score = 1.0f - error;
    if (!(score > 0.0f)) // also NaN
        return 0.0f;
    return std::min(score, 1.0f);
}

int Stars(float score)
{
    if (score < 0.1f)
        return 1;
    if (score < 0.2f)
        return 2;
    if (score < 0.4f)
        return 3;
    if (score < 0.55f)
        return 4;
    return 5;
}

int Price(float score, int recipePrice)
{
    return static_cast<int>((score * 1.5f + 1.0f) * static_cast<float>(recipePrice));
}

long long WholeSeconds(float seconds)
{
    // The small bias keeps 65.0 from reading 64 after the float's binary
    // rounding.
    return static_cast<long long>(std::floor(std::max(0.0, static_cast<double>(seconds)) + 1e-4));
}

std::string TimerText(float seconds)
{
    // Minutes and seconds both come from one rounded total, so 59.99995 reads 1:00, not 0:60.
    const long long total = WholeSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}
} // namespace DishRating
