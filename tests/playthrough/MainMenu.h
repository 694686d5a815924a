#pragma once
// The main menu played through the keyboard beyond its two game buttons: the
// options screen and back, the credits and back, the question that "Load
// Game" asks without a saved game, and the quit question, answered no (the
// menu stays) and yes (the program ends). Each step checks what the player
// sees with gtest assertions and keeps a picture; a caller checks
// HasFatalFailure() after each.
#include <string>

#include "tests/playthrough/Player.h"

namespace MainMenu
{
// From the main menu with "NewGame" chosen and no saved game: Options, its
// effect volume lowered and raised again with the stick, B back; Credits,
// A back; "Load Game" and its question answered no; Exit and its question
// answered no. Leaves the main menu with "NewGame" chosen.
void ScreensAndQuestions(Player& player);

// From the main menu: Exit and yes; the program's loop ends.
void Quit(Player& player);
} // namespace MainMenu
