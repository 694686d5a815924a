#pragma once
// The arithmetic of rating a dish: the error of one cooked piece, the score
// and its stars and price, and the cooking-time text of the result screen.
//
//   const float score = DishRating::ScoreFromError(0.2f);   // 0.8
//   DishRating::Stars(score);                                // 5
//   DishRating::Price(score, 10);                            // 22
//   DishRating::TimerText(65.05f);                           // "65:05"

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

// Whole seconds, ":", then two-digit hundredths ("5:00", "65:43").
std::string TimerText(float seconds);
} // namespace DishRating
