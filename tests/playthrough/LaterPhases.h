#pragma once
// The later part of the game played through the keyboard: keeping the game,
// leaving it for the main menu and taking it up again, and the town raised
// stage by stage to the ending and its credits. Each phase checks what the
// player sees with gtest assertions and keeps pictures in the build folder;
// a caller checks HasFatalFailure() after each.
#include <functional>
#include <string>
#include <vector>

#include "tests/playthrough/Player.h"

class PauseBehaviour;

namespace LaterPhases
{
// The shipped key bindings (Config/KeyBindings.xml).
constexpr int kConfirm = '3'; // the pad's A
constexpr int kBack = '4';    // the pad's B
constexpr int kStickUp = 'W';
constexpr int kStickDown = 'S';
constexpr int kStickLeft = 'A';
constexpr int kStickRight = 'D';
constexpr int kStageKey = 0x08;  // Backspace: the pad's Back, the developer stage key
constexpr int kPauseKey = 0x1B;  // Escape

// The game's clock runs `scale` times as fast while it lives (the test's
// own time scale: fewer frames for the same game time).
class Faster
{
public:
    explicit Faster(double scale);
    ~Faster();
    Faster(const Faster&) = delete;
    Faster& operator=(const Faster&) = delete;

private:
    double before;
};

// Lets `seconds` of game time pass while the player only watches (a screen
// coming in, a countdown): the game three times as fast, a third of the
// frames. Not for walking or for timing a press.
void Watch(Player& player, double seconds);

// What the save game holds, as the game shows it, in one line: the day, the
// money, the tutorial step, the stage, the hearts, the inventory, the menu,
// the unlocked recipes and objects, the best dishes and the shop levels.
std::string Progress();

// The records, one per line, but those with one of the allowed messages.
std::string UnexpectedRecords(const std::string& records, const std::vector<std::string>& allowed);

// The pause menu is shown over a paused game.
bool PauseMenuShown();
// The pause menu's script in the level on screen, or null.
const PauseBehaviour* PauseMenu();

// With a dialogue open, A until its line shows whole (a line still
// appearing shows whole on the first A the dialogue takes): the words a
// picture should show. Nothing without a dialogue or a line being typed.
void ShowTheWholeLine(Player& player);

// Taps the confirm key until `done` holds, waiting `interval` seconds
// between taps, at most `taps` times; whether it held.
bool ConfirmUntil(Player& player, const std::function<bool()>& done, int taps, double interval = 0.5);

// From the kitchen on a morning after a night (the game saved at waking):
// the save holds what the game shows; pause, the return question, the main
// menu; "Load Game" brings the kitchen back with everything as it was.
void SaveQuitAndLoad(Player& player);

// From play: Escape, the pause menu's last entry, its question answered
// "return"; the main menu opens with its first button chosen.
void ReturnToTheMainMenu(Player& player);

// From the kitchen out through its back door to the farm, and along the farm
// through the gate into the town.
void FromTheKitchenToTheTown(Player& player);

// From the kitchen on the second day or later: the stage key raises the town
// to its last stage, the door leads to the town built to that stage, the
// guide's news ends the tutorial, and the final picture, the victory, the
// credits and the continue prompt play before play goes on in the town.
void RaiseTheTownToTheCredits(Player& player);
} // namespace LaterPhases
