#pragma once
// The arithmetic of rating a dish: the error of one cooked piece, the score
// and its stars and price, and the cooking-time text of the result screen.
//
//   const float score = DishRating::ScoreFromError(0.2f);   // 0.8
//   DishRating::Stars(score);                                // 5
//   DishRating::Price(score, 10);                            // 22
//   DishRating::TimerText(65.05f);                           // "1:05"

#include <string>

namespace DishRating
{
// min(1, (t - p)^2 / p) for a piece cooked t seconds with perfect time p;
// 1 (the worst) when p is not positive.
float PieceError(float cookedTime, float perfectTime);

// 1 - error, kept within 0..1; a NaN error gives 0, the worst dish.
float ScoreFromError(float error);

// 1 to 5: below 0.1, 0.2, 0.4 and 0.55 give 1 to 4 stars, the rest 5.
int Stars(float score);

// (score x 1.5 + 1) x the recipe's price, truncated toward zero.
int Price(float score, int recipePrice);

// The whole seconds of a time, rounded down; 0 for a negative time.
long long WholeSeconds(float seconds);

// Minutes, ":", then two-digit seconds, rounded down ("0:05", "1:05"): a
// clock's reading, not seconds and hundredths a player takes for one.
std::string TimerText(float seconds);
} // namespace DishRating
