#pragma once
// The shortest way through a new game to its first night, for the runs that
// start from a new game: the main menu, the intro, the guide's first words,
// the walk to the restaurant door and the bed.
#include "tests/playthrough/Player.h"

namespace NewGame
{
// From the main menu: a new game, its intro and the guide's first words;
// the player stands at the harbour with the controls.
void ToTheTown(Player& player);
// From the harbour along the town's walkways to the restaurant and in.
void IntoTheKitchen(Player& player);
// From the kitchen: to bed, through the end-of-day screens to the morning.
void ToBedAndTheNextMorning(Player& player);

// A saved game with the tutorial's first day behind it, on day 2 with the
// two first recipes and the first one cooked, written where the game keeps its save (after Start:
// the recipe positions come from the food database).
void WriteSecondDaySave();
// From the main menu: "Load Game" and the kitchen it opens.
void LoadFromTheMainMenu(Player& player);
} // namespace NewGame
