// The game's later part played through the keyboard from a new game: the
// first night comes early (the player goes to bed at once), then the game is
// kept, left for the main menu and loaded, and the town raised to its ending.
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include "Engine/Core/FrameClock.h"

#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/LevelSteps.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/Walk.h"

using namespace LaterPhases;

namespace
{
void Lap(const char* what)
{
    static auto start = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "[lap] %-20s wall %7.1f s  game %7.1f s\n", what, wall, FrameClock::Instance().m_scaledTime);
}
} // namespace

TEST(PlaythroughLater, FromANewGamesFirstNightThroughSavingLoadingAndTheTownsStagesToTheCredits)
{
    Player player;
    player.Folder().Configure("MainMenu", 800, 450);
    Lap("begin");ASSERT_TRUE(player.Start());Lap("init");
    player.BeginRun();
    ASSERT_NO_FATAL_FAILURE(NewGame::ToTheTown(player));
    // The developer stock key: some of every raw food, to be kept overnight.
    player.KeyDown(Platform::VK_LSHIFT);
    player.Tap(Platform::VK_LCONTROL);
    player.KeyUp(Platform::VK_LSHIFT);
    ASSERT_FALSE(GameController::Instance().Inventory.empty());
    Lap("town");ASSERT_NO_FATAL_FAILURE(NewGame::IntoTheKitchen(player));Lap("kitchen");
    ASSERT_NO_FATAL_FAILURE(NewGame::ToBedAndTheNextMorning(player));

    Lap("morning");ASSERT_NO_FATAL_FAILURE(SaveQuitAndLoad(player));Lap("loaded");
    ASSERT_NO_FATAL_FAILURE(RaiseTheTownToTheCredits(player));
    Lap("credits");EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
