#include "tests/playthrough/Route.h"

#include "tests/playthrough/DayTwo.h"
#include "tests/playthrough/FirstDay.h"
#include "tests/playthrough/LaterPhases.h"

namespace Route
{
const std::vector<Phase>& FromTheSplashToTheCredits()
{
    static const std::vector<Phase> phases = {
        {"the splash and the main menu", FirstDay::ToTheMainMenu},
        {"a new game and the guide's first words", FirstDay::NewGameToTheGuidesFirstWords},
        {"the town and the butcher", FirstDay::ThroughTheTownToTheButcher},
        {"the farm's onion and the kitchen", FirstDay::TheFarmsOnionIntoTheKitchen},
        {"the first dish", FirstDay::TheFirstDish},
        {"the first evening and night", FirstDay::TheFirstEvening},
        {"the second day", DayTwo::PlayTheDay},
        {"saving, quitting and loading", LaterPhases::SaveQuitAndLoad},
        {"the town raised to the credits", LaterPhases::RaiseTheTownToTheCredits},
    };
    return phases;
}
} // namespace Route
