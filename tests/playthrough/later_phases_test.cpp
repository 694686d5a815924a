// The game's later part played through the keyboard from a new game: the
// first night comes early (the player goes to bed at once), then the game is
// kept, left for the main menu and loaded, and the town raised to its ending.
#include <gtest/gtest.h>

#include "Engine/Platform/Win32Types.h"
#include "Game/GameController.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"

using namespace LaterPhases;

TEST(PlaythroughLater, FromANewGamesFirstNightThroughSavingLoadingAndTheTownsStagesToTheCredits)
{
    Player player;
    player.Folder().Configure("MainMenu", 800, 450);
    ASSERT_TRUE(player.Start());
    player.BeginRun();
    ASSERT_NO_FATAL_FAILURE(NewGame::ToTheTown(player));
    // The developer stock key: some of every raw food, to be kept overnight.
    player.KeyDown(Platform::VK_LSHIFT);
    player.Tap(Platform::VK_LCONTROL);
    player.KeyUp(Platform::VK_LSHIFT);
    ASSERT_FALSE(GameController::Instance().Inventory.empty());
    ASSERT_NO_FATAL_FAILURE(NewGame::IntoTheKitchen(player));
    ASSERT_NO_FATAL_FAILURE(NewGame::ToBedAndTheNextMorning(player));

    ASSERT_NO_FATAL_FAILURE(SaveQuitAndLoad(player));
    ASSERT_NO_FATAL_FAILURE(RaiseTheTownToTheCredits(player));
    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
