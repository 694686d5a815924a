#pragma once
// Fishing, played through the keyboard: out of the kitchen to the farm's
// pond, a cast, the wait for a bite, the hook and the reel, and home again
// with the fish. Each step checks what the player sees with gtest assertions
// and keeps a picture in the build folder; a caller checks HasFatalFailure()
// afterwards.
#include "tests/playthrough/Player.h"

namespace River
{
// Expects the kitchen ("Interior", "PlayerCamera") on a day on which fishing
// is unlocked and at least half a heart is left. Walks out through the back
// door to the farm and up to the pond's bank; A casts for half a heart, X
// hooks the fish when the catch prompt turns red, and X held and let go
// keeps the reel bar in the middle until the fish is landed. The fish goes
// into the inventory as a one-star fish; the player walks back through the
// farmhouse door and leaves the kitchen as it came.
void CatchAFish(Player& player);
} // namespace River
