#pragma once
// A working day after the tutorial, played through the keyboard from the
// kitchen in the morning to the next morning: the barbecue unlocked and a
// skewer dish cooked on it (the meat chopped, skewered, grilled and rated), a
// fish caught, the restaurant's menu board set with the best dish cooked, the
// restaurant open and its customers buying, the restaurant selling on while
// the player is home, the end-of-day screens, the night in bed and waking.
// Each step checks what the player sees with gtest assertions and keeps a
// picture in the build folder; a caller checks HasFatalFailure() afterwards.
#include "tests/playthrough/Player.h"

namespace DayTwo
{
// Expects the kitchen ("Interior") early in the morning of day 2 or later,
// the player standing in it with the controls ("PlayerCamera"), the
// tutorial's first day behind it (step 15 or more), the town below its last
// stage. It raises the town with the developer stage key until the barbecue
// is unlocked (stage 3), takes raw food with the developer stock key and
// spends a heart on the skewer recipe.
// Leaves the kitchen on the next morning: one day more, "PlayerCamera",
// 6:00, the game saved at waking, more money than in the morning and the
// best dish on the restaurant's menu.
void PlayTheDay(Player& player);
} // namespace DayTwo
