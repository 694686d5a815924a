// The game played from its start through the keyboard alone, in a real
// window over the shipped game folder: each step checks what the player
// sees, keeps a picture of it in the build folder and takes no error record.
// It stops at the tutorial's first step, where the walk to the guide begins.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"
#include "Game/LevelSteps.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/playthrough/Player.h"

namespace
{
// The shipped key bindings (Config/KeyBindings.xml): the pad's A button and
// the left stick's up and down.
constexpr int kConfirm = '3';
constexpr int kUp = 'W';
constexpr int kDown = 'S';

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

TEST(Playthrough, FromTheSplashThroughTheIntroToTheTutorialsFirstStep)
{
    Player player;
    player.Folder().Configure("Splash", 800, 450);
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
    ASSERT_TRUE(MenuManager::Instance().IsMenuOpen("MainMenuCanvas")) << player.State();
    EXPECT_EQ(SelectedButton(), "NewGame");
    player.Screenshot("main_menu");

    // Down the buttons and back: the stick keys move the choice.
    player.Tap(kDown);
    EXPECT_EQ(SelectedButton(), "LoadGame");
    player.Tap(kUp);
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

    // The town opens on the intro's pictures; A takes each away once it is
    // fully shown, and the last one hands the player the controls.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Exterior"; }, 5.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the town's start";
    player.Seconds(1.0);
    ASSERT_TRUE(game.cutsceneShowing) << player.State();
    EXPECT_FALSE(game.playEnabled);
    player.Screenshot("intro");
    for (const char* slide : {"Cutscenes_01.dds", "Cutscenes_02.dds", "Cutscenes_03.dds"})
    {
        UIRenderer* image = LevelSteps::CutsceneImage();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(player.RunUntil([&] { return image->m_alpha == 1.0f; }, 10.0)) << slide;
        EXPECT_EQ(image->m_textureName, slide);
        player.Tap(kConfirm);
    }
    ASSERT_TRUE(player.RunUntil([&] { return !game.cutsceneShowing; }, 10.0)) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "intro";
    player.Seconds(2.0);
    player.Screenshot("town");

    // The guide speaks at once; A goes through the lines and the dialogue's
    // end starts the tutorial's first step.
    DialogueSystem& dialogue = DialogueSystem::Instance();
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    player.Screenshot("guide_speaks");
    for (int line = 0; line < 40 && dialogue.isOpen; ++line)
    {
        player.Seconds(0.5);
        player.Tap(kConfirm);
    }
    ASSERT_FALSE(dialogue.isOpen) << "line " << dialogue.currentLine << "; " << player.State();
    player.Seconds(1.0);
    EXPECT_EQ(game.Progression, 1u) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "the guide's first words";
    player.Screenshot("tutorial_first_step");

    EXPECT_EQ(Player::ErrorFileText(), "");
    player.EndRun();
}
