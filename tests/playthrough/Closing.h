#pragma once
// Closing the window while the game runs, as a player does who reaches for
// the close button: the game pauses and asks whether to return to the main
// menu, drawn over what was on screen; the player stays and plays on.
#include <string>

#include "tests/playthrough/Player.h"

namespace Closing
{
// Expects play (or a picture of the intro) on screen and the game running.
// The close request pauses the game with the pause menu's return question
// open and "return" chosen; the question changes what the window shows
// (checked through Faults, key "return question over the <where>"). The
// stick to "stay" and A close the question, B resumes the game as it was.
void AskedAndStayed(Player& player, const std::string& where);
} // namespace Closing
