// The game played from its start through the keyboard alone, in a real
// window over the shipped game folder: each step checks what the player
// sees, keeps a picture of it in the build folder and takes no error record.
// It stops at the last step the shipped levels carry.
#include <gtest/gtest.h>
#include <string>

#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Game/GameController.h"
#include "tests/playthrough/Player.h"

namespace
{
// The shipped key bindings (Config/KeyBindings.xml): the pad's A button and
// the left stick's right and left.
constexpr int kConfirm = '3';
constexpr int kRight = 'D';
constexpr int kLeft = 'A';

std::string SelectedButton()
{
    MenuManager::Menu* top = MenuManager::Instance().Top();
    if (!top)
        return "";
    Entity* parent = top->currentParent.Get<Entity>();
    HierarchyComponent* h = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
    const int i = MenuManager::Instance().Selection();
    if (!h || i < 0 || i >= static_cast<int>(h->children.size()))
        return "";
    Entity* button = std::next(h->children.begin(), i)->Get<Entity>();
    return button ? button->name : "";
}
} // namespace

TEST(Playthrough, FromTheSplashThroughTheMainMenuToANewGame)
{
    Player player;
    player.Folder().Configure("Splash", 1600, 900);
    ASSERT_TRUE(player.Start());
    ASSERT_EQ(player.NewErrorRecords(), "") << "start-up";
    player.BeginRun();
    ASSERT_EQ(player.LevelName(), "Splash");
    player.Screenshot("splash");
    const GameController& game = GameController::Instance();

    // The splash shows its pictures and goes on to the main menu by itself.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "MainMenu"; }, 20.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "splash";
    // The first frame of the menu opens its canvas with the new game chosen.
    player.Seconds(0.5);
    ASSERT_TRUE(MenuManager::Instance().IsMenuOpen("MainCanvas")) << player.State();
    EXPECT_EQ(SelectedButton(), "NewGame");
    player.Screenshot("main_menu");

    // Across the buttons and back: the stick keys move the choice.
    player.Tap(kRight);
    EXPECT_EQ(SelectedButton(), "LoadGame");
    player.Tap(kLeft);
    ASSERT_EQ(SelectedButton(), "NewGame");
    ASSERT_EQ(player.NewErrorRecords(), "") << "main menu";

    // A new game without a save fades out and starts in the town with the
    // starting money, hearts and stage and the tutorial at its start.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.PendingLevelName() == "Exterior"; }, 10.0)) << player.State();
    EXPECT_EQ(game.Money, 15);
    EXPECT_EQ(game.hearts, 3.0f);
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.Progression, 0u);
    EXPECT_TRUE(game.Inventory.empty());
    player.Screenshot("new_game");
    ASSERT_EQ(player.NewErrorRecords(), "") << "new game";

    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
