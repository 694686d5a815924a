// The game's later part played through the keyboard from a saved game on
// its second day: the day's work and its night, then the game kept, left for
// the main menu and loaded, and the town raised to its ending and the credits.
#include <gtest/gtest.h>

#include "Engine/Platform/Win32Types.h"
#include "Game/GameController.h"
#include "tests/playthrough/DayTwo.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"

using namespace LaterPhases;

TEST(PlaythroughLater, FromASecondDayThroughANightSavingLoadingAndTheTownsStagesToTheCredits)
{
    Player player;
    player.Folder().Configure("MainMenu", 1600, 900);
    ASSERT_TRUE(player.Start());
    ASSERT_NO_FATAL_FAILURE(NewGame::WriteSecondDaySave());
    player.BeginRun();
    ASSERT_NO_FATAL_FAILURE(NewGame::LoadFromTheMainMenu(player));
    ASSERT_NO_FATAL_FAILURE(DayTwo::PlayTheDay(player));

    ASSERT_NO_FATAL_FAILURE(SaveQuitAndLoad(player));
    ASSERT_NO_FATAL_FAILURE(RaiseTheTownToTheCredits(player));
    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
