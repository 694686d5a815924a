#pragma once
// The game's first day played from its start through the keyboard alone:
// the splash, the main menu and a new game; the intro and the guide's first
// words; the walk through the town with the guide to the butcher's, where the
// player buys a chicken; the farm, where the player pulls an onion, and the
// kitchen; the first recipe on the shelf, its onion and chicken sliced, fried
// and rated; out through the farm to the town, the dish on the restaurant's
// menu board and the guide's words that end the day; the night, and the
// second morning in the kitchen. Each phase checks what the player sees with
// gtest assertions and keeps pictures in the build folder; a caller checks
// HasFatalFailure() after each, and runs them in this order.
#include "tests/playthrough/Player.h"

namespace FirstDay
{
// A fresh game folder starting at the splash with a window of that size, the
// program started and its first frame run.
void Start(Player& player, int width, int height);
// The splash goes on to the main menu; the stick keys move its choice.
void ToTheMainMenu(Player& player);
// A new game in the town, the intro's pictures and the guide's first words;
// the player stands at the harbour with the controls.
void NewGameToTheGuidesFirstWords(Player& player);
// After the guide to the restaurant and the market; the chicken bought at the
// butcher's and shown; her way ahead to the farm's gate.
void ThroughTheTownToTheButcher(Player& player);
// Through the west gate to the farm, the onion pulled and shown, and in by
// the farmhouse's back door to the kitchen and the guide's words there.
void TheFarmsOnionIntoTheKitchen(Player& player);
// The recipe shelf, the first recipe chosen, cooked and rated, and the
// guide's words on the first dish.
void TheFirstDish(Player& player);
// Out through the farm to the town, the dish on the menu board, the guide's
// words ending the day, the night's screens and the second morning in the
// kitchen.
void TheFirstEvening(Player& player);
} // namespace FirstDay
