/*
 * Lists the playthrough as named steps in a fixed order. The caller runs them in turn on one
 * Player, and each takes the game up where the step before left it, so moving or dropping an entry
 * breaks those after it.
 */
#include "tests/playthrough/Route.h"

#include <gtest/gtest.h>

#include "tests/playthrough/DayTwo.h"
#include "tests/playthrough/FirstDay.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/MainMenu.h"

namespace Route
{
namespace
{
// Two steps joined to fit a phase's one function pointer; a fatal failure in the first returns
// before Quit.
void ReturnToTheMainMenuAndQuit(Player& player)
{
    ASSERT_NO_FATAL_FAILURE(LaterPhases::ReturnToTheMainMenu(player));
    ASSERT_NO_FATAL_FAILURE(MainMenu::Quit(player));
}
} // namespace

const std::vector<Phase>& FromTheSplashToTheCredits()
{
    // Built on the first call and kept, so the returned reference stays good.
    static const std::vector<Phase> phases = {
        {"the splash and the main menu", FirstDay::ToTheMainMenu},
        {"the main menu's screens and questions", MainMenu::ScreensAndQuestions},
        {"a new game and the guide's first words", FirstDay::NewGameToTheGuidesFirstWords},
        {"the town and the butcher", FirstDay::ThroughTheTownToTheButcher},
        {"the farm's onion and the kitchen", FirstDay::TheFarmsOnionIntoTheKitchen},
        {"the first dish", FirstDay::TheFirstDish},
        {"the first evening and night", FirstDay::TheFirstEvening},
        {"the second day", DayTwo::PlayTheDay},
        {"saving, quitting and loading", LaterPhases::SaveQuitAndLoad},
        {"the town raised to the credits", LaterPhases::RaiseTheTownToTheCredits},
        {"back to the main menu and quitting", ReturnToTheMainMenuAndQuit},
    };
    return phases;
}
} // namespace Route
