#pragma once
// Steps the playthrough's runs share: the night in the kitchen's bed, and for
// the runs that start from a saved second day, that save and loading it.
#include "tests/playthrough/Player.h"

namespace NewGame
{
// From the first of the night's screens: A on each once it has come in, not
// once more, a picture of each; leaves the player awake in the morning with
// the controls.
void ThroughTheNight(Player& player);
// From the kitchen: to bed, through the end-of-day screens to the morning.
void ToBedAndTheNextMorning(Player& player);

// A saved game with the tutorial's first day behind it, on day 2 with the
// two first recipes and the first one cooked, written where the game keeps its save (after Start:
// the recipe positions come from the food database).
void WriteSecondDaySave();
// From the main menu: "Load Game" and the kitchen it opens.
void LoadFromTheMainMenu(Player& player);
} // namespace NewGame
