#include "tests/playthrough/MainMenu.h"

#include <gtest/gtest.h>
#include <iterator>

#include "Engine/Audio/AudioManager.h"
#include "Game/GameController.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Menus.h"

namespace MainMenu
{
namespace
{
using LaterPhases::kBack;
using LaterPhases::kConfirm;
using LaterPhases::kStickDown;
using LaterPhases::kStickLeft;
using LaterPhases::kStickRight;
using LaterPhases::kStickUp;

const char* const kButtons[] = {"NewGame", "LoadGame", "Options", "Credits", "Quit"};

int ButtonIndex(const std::string& name)
{
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
        if (name == kButtons[i])
            return i;
    return -1;
}

// Up or down the main canvas's list to the button, as its pictures light up.
::testing::AssertionResult MoveTo(Player& player, const std::string& button)
{
    const int wanted = ButtonIndex(button);
    for (int i = 0; i < 8 && Menus::Selected() != button; ++i)
    {
        const int at = ButtonIndex(Menus::Selected());
        if (at < 0)
            return ::testing::AssertionFailure() << "the main menu shows no choice; " << player.State();
        player.Tap(at < wanted ? kStickDown : kStickUp);
    }
    if (Menus::Selected() != button)
        return ::testing::AssertionFailure() << "the stick does not reach " << button << "; at " << Menus::Selected();
    return ::testing::AssertionSuccess();
}

// A on the chosen main-menu button opens the canvas of that name on top.
::testing::AssertionResult Opens(Player& player, const std::string& canvas)
{
    player.Tap(kConfirm);
    if (!player.RunUntil([&] { return Menus::Top() == canvas; }, 2.0))
        return ::testing::AssertionFailure() << "A opened " << Menus::Top() << ", not " << canvas << "; "
                                             << player.State();
    return ::testing::AssertionSuccess();
}

// Back on the main canvas, with the choice where it was.
::testing::AssertionResult BackOn(Player& player, const std::string& button)
{
    if (!player.RunUntil([] { return Menus::Top() == "MainMenuCanvas"; }, 2.0))
        return ::testing::AssertionFailure() << Menus::Top() << " stays open; " << player.State();
    if (Menus::Selected() != button)
        return ::testing::AssertionFailure() << "back on " << Menus::Selected() << ", not " << button;
    if (player.LevelName() != "MainMenu" || !player.Running())
        return ::testing::AssertionFailure() << "left the main menu; " << player.State();
    return ::testing::AssertionSuccess();
}

float EffectsVolume()
{
    return AudioManager::Instance().GetGroupVolume(AudioGroup::Effects).first;
}

// A question of the main menu answered no: the stick to "No", A; the
// question closes and the menu stays.
void AnswerNo(Player& player, const std::string& question, const std::string& no, const std::string& picture,
              const std::string& from)
{
    ASSERT_TRUE(MoveTo(player, from));
    ASSERT_TRUE(Opens(player, question));
    player.Screenshot(picture);
    ASSERT_TRUE(Menus::ChooseAcross(player, no));
    player.Tap(kConfirm);
    ASSERT_TRUE(BackOn(player, from));
    EXPECT_TRUE(player.PendingLevelName().empty()) << player.State();
    EXPECT_FALSE(GameController::Instance().fading);
}
} // namespace

void ScreensAndQuestions(Player& player)
{
    ASSERT_EQ(Menus::Top(), "MainMenuCanvas") << player.State();
    ASSERT_FALSE(GameController::Instance().HasSaveGame()) << "a fresh game folder holds no save";

    // Options: the effects volume first; left lowers it a step, right
    // raises it back; B leaves.
    ASSERT_TRUE(MoveTo(player, "Options"));
    ASSERT_TRUE(Opens(player, "OptionsScreen"));
    EXPECT_EQ(Menus::Selected(), "SFX");
    const float volume = EffectsVolume();
    player.Tap(kStickLeft);
    EXPECT_LT(EffectsVolume(), volume) << "left on the effects volume";
    player.Screenshot("options");
    player.Tap(kStickRight);
    EXPECT_FLOAT_EQ(EffectsVolume(), volume) << "right on the effects volume";
    player.Tap(kBack);
    ASSERT_TRUE(BackOn(player, "Options"));
    player.Screenshot("options_closed");

    // Credits: A on its one button goes back.
    ASSERT_TRUE(MoveTo(player, "Credits"));
    ASSERT_TRUE(Opens(player, "CreditsScreen"));
    player.Screenshot("credits_screen");
    player.Tap(kConfirm);
    ASSERT_TRUE(BackOn(player, "Credits"));

    // "Load Game" without a save asks whether to start a new game; no stays.
    ASSERT_NO_FATAL_FAILURE(AnswerNo(player, "LoadConfirmMenu", "LoadConfirmNo", "no_saved_game", "LoadGame"));
    // Exit asks whether to quit; no stays.
    ASSERT_NO_FATAL_FAILURE(AnswerNo(player, "ConfirmMenu", "ConfirmNo", "quit_question", "Quit"));
    EXPECT_TRUE(player.Running());

    ASSERT_TRUE(MoveTo(player, "NewGame"));
    player.Screenshot("main_menu_again");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the main menu's screens";
}

void Quit(Player& player)
{
    ASSERT_EQ(player.LevelName(), "MainMenu") << player.State();
    ASSERT_TRUE(MoveTo(player, "Quit"));
    ASSERT_TRUE(Opens(player, "ConfirmMenu"));
    ASSERT_TRUE(Menus::ChooseAcross(player, "ConfirmYes"));
    player.Screenshot("quit_yes");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the quit question";
    player.Tap(kConfirm);
    EXPECT_FALSE(player.Running()) << "yes on the quit question; " << player.State();
}
} // namespace MainMenu
