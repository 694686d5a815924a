/*
 * Checks the pure scoring and text helpers against tables of inputs and expected results, with no
 * game world built. The helpers form a chain: a piece's error becomes a score between 0 and 1, and
 * that score yields the stars and the price.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Game/DishRating.h"
#include "Game/GameController.h"

namespace
{
TEST(DishRatingMath, StarsAtEachThreshold)
{
    // Each star boundary is tested just below and exactly on it, because a score equal to a
    // threshold already earns the higher count: 0.549 gives 4 stars, 0.55 gives 5.
    const struct
    {
        float score;
        int stars;
    } cases[] = {{0.0f, 1},   {0.099f, 1}, {0.1f, 2},   {0.199f, 2}, {0.2f, 3},
                 {0.399f, 3}, {0.4f, 4},   {0.549f, 4}, {0.55f, 5},  {1.0f, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(DishRating::Stars(c.score), c.stars) << c.score;
}

TEST(DishRatingMath, PriceIsTruncatedFromTheScore)
{
    // The expected prices fit price * (1 + 1.5 * score) with the fraction dropped: 7 at score 1
    // gives 17.5, so 17, and 3 at score 0.5 gives 5.25, so 5.
    const struct
    {
        float score;
        int price;
        int expected;
    } cases[] = {{0.8f, 10, 22}, {0.0f, 10, 10}, {1.0f, 10, 25}, {1.0f, 7, 17}, {0.5f, 3, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(DishRating::Price(c.score, c.price), c.expected) << c.score << " " << c.price;
}

TEST(DishRatingMath, PieceErrorIsCappedAtOne)
{
    // The error grows with the square of the relative deviation, times ten: 12 against 10 is 0.2
    // off, so 0.04 * 10 = 0.4, the same as for 8. A perfect time of zero or less gives 1.
    const struct
    {
        float t, p, error;
    } cases[] = {{10.0f, 10.0f, 0.0f}, {12.0f, 10.0f, 0.4f}, {8.0f, 10.0f, 0.4f}, {20.0f, 10.0f, 1.0f},
                 {5.0f, 0.0f, 1.0f},   {0.0f, 0.0f, 1.0f},   {5.0f, -2.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DishRating::PieceError(c.t, c.p), c.error) << c.t << " " << c.p;
}

// A NaN or an error above 1 must never become a good score.
TEST(DishRatingMath, ScoreStaysWithinZeroAndOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float error, score;
    } cases[] = {{0.0f, 1.0f}, {0.25f, 0.75f}, {1.0f, 0.0f}, {3.5f, 0.0f}, {-0.5f, 1.0f}, {nan, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DishRating::ScoreFromError(c.error), c.score) << c.error;
    EXPECT_EQ(DishRating::Stars(DishRating::ScoreFromError(nan)), 1);
    EXPECT_EQ(DishRating::Price(DishRating::ScoreFromError(nan), 10), 10);
}

// A clock's minutes and seconds: never a seconds figure past 59.
TEST(DishRatingMath, TimerTextReadsMinutesAndTwoDigitSeconds)
{
    // Fractions are cut, not rounded, so 59.99 stays at 0:59. Minutes run on past an hour, and
    // negative time reads as zero.
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {{5.0f, "0:05"},   {52.79f, "0:52"}, {59.99f, "0:59"},  {60.0f, "1:00"},  {65.0f, "1:05"},
                 {65.437f, "1:05"}, {0.0f, "0:00"},  {599.5f, "9:59"},  {3600.0f, "60:00"}, {-1.0f, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(DishRating::TimerText(c.seconds), c.text) << c.seconds;
}

TEST(DishRatingMath, FormatFloat3UsesThreeSignificantDigits)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{12.345f, "12.3"}, {0.5f, "0.5"}, {1234.5f, "1.23e+03"}, {25.0f, "25"}, {0.0f, "0"}, {100.0f, "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat3(c.value), c.text) << c.value;
}
} // namespace
