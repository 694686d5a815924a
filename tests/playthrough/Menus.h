#pragma once
// The menus as the player sees them: which menu is on top, which of its
// buttons is lit, and choosing between two buttons side by side.
#include <gtest/gtest.h>
#include <string>

#include "tests/playthrough/Player.h"

namespace Menus
{
// The name of the menu on top, "" when none is open.
std::string Top();
// The name of the button chosen in the menu on top, "" when none.
std::string Selected();
// On a question's buttons side by side: the stick towards the named one as
// they are drawn; should another light up, the other way, as a player
// corrects (the first press is checked through Faults, key "questions'
// stick").
::testing::AssertionResult ChooseAcross(Player& player, const std::string& button);
} // namespace Menus
