/*
 * Plays the steps that several runs have in common: going to bed and through the end-of-day
 * screens, and writing a second-day save and loading it from the main menu. The steps wait on
 * GameController's state (UI state, fade, play enabled) with a time limit, because screens come in
 * over many frames. A written save has to be on disk before the main menu's load is confirmed.
 */
#include "tests/playthrough/NewGame.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Engine/Input/MenuManager.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Walk.h"

namespace NewGame
{
using LaterPhases::kConfirm;

void ThroughTheNight(Player& player)
{
    GameController& game = GameController::Instance();
    // A second for each screen to come in.
    for (int i = 0; i < 20 && (game.uiState != "PlayerCamera" || game.fading); ++i)
    {
        LaterPhases::Watch(player, 1.0);
        // Only these two screens get a picture and a press. In another state the round just lets a
        // second pass, so no press is spent on a screen that is still on its way.
        if (game.uiState == "EndDaySummary" || game.uiState == "EndDayNotice")
        {
            // A notice slides in: its picture once it is at rest.
            EXPECT_TRUE(player.RunUntilStill(3.0)) << game.uiState << " does not come to rest";
            player.Screenshot(game.uiState == "EndDaySummary" ? "summary" : "notice");
            player.Tap(kConfirm);
        }
    }
    // The loop also ends after 20 rounds, so the state is checked before the wait for the
    // controls.
    ASSERT_EQ(game.uiState, "PlayerCamera") << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.PendingLevelName().empty() && !game.fading && game.playEnabled; },
                                10.0))
        << player.State();
}

void ToBedAndTheNextMorning(Player& player)
{
    GameController& game = GameController::Instance();
    const int day = game.DaysPassed;
    {
        Walk walk(player);
        ASSERT_TRUE(walk.To(380.0f, 380.0f, 10.0f)) << Walk::Where();
        // Face the bed.
        player.KeyDown(LaterPhases::kStickRight);
        // A few frames with the key down turn the character; the release is played out as well
        // before A is tapped.
        player.Frames(3);
        player.KeyUp(LaterPhases::kStickRight);
        player.Frames(2);
    }
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "EndDaySummary"; }, 3.0))
        << Walk::Where() << "; " << player.State();
    // The day has gone up by the time the summary shows. The same check after the night shows that
    // it was not counted twice.
    EXPECT_EQ(game.DaysPassed, day + 1);
    ASSERT_NO_FATAL_FAILURE(ThroughTheNight(player));
    ASSERT_EQ(game.DaysPassed, day + 1);
    ASSERT_EQ(player.LevelName(), "Interior");
    EXPECT_EQ(game.hour, 6);
    player.Screenshot("next_morning");
    // The notice's own trace, once and for each popup it slides away.
    ASSERT_EQ(LaterPhases::UnexpectedRecords(player.NewErrorRecords(),
                                             {"Called end day summary", "Called moving left"}),
              "")
        << "the night";
}
void WriteSecondDaySave()
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("GameLocalData");
    // Adds one element under the root with its text in a Value attribute; the nested lists below
    // are built by hand.
    auto value = [&](const char* name, const std::string& v) {
        root.append_child(name).append_attribute("Value").set_value(v.c_str());
    };
    value("DaysPassed", "2");
    value("dayText", "");
    value("Money", "120");
    value("Progression", "15");
    value("townLevel", "1");
    root.append_child("Inventory");
    // The first day's dish, cooked on the pan and rated three stars.
    pugi::xml_node item = root.append_child("UserRecipes").append_child("Item");
    // The save holds a recipe as its position in the database's name list, so it is looked up by
    // name and follows a change in the list's order.
    item.append_child("RecipeID").append_attribute("Value").set_value(
        NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "SFryOnionChicken"));
    item.append_child("Time").append_attribute("Value").set_value("95.5");
    item.append_child("Rating").append_attribute("Value").set_value("0.3");
    item.append_child("Price").append_attribute("Value").set_value(24);
    root.append_child("ShopRecipeList");
    pugi::xml_node levels = root.append_child("ShopLevels");
    for (int i = 0; i < 3; ++i)
    {
        pugi::xml_node shop = levels.append_child("Shop");
        shop.append_attribute("Level").set_value(1);
        shop.append_attribute("Exp").set_value(0);
    }
    pugi::xml_node unlocked = root.append_child("UnlockedRecipeList");
    for (const char* name : {"SFryOnionChicken", "MincedChickenWithOnions"})
        unlocked.append_child("UnlockedRecipeID")
            .append_attribute("Value")
            .set_value(NameList::IndexOf(FoodSystemDatabase::RecipeNames(), name));
    pugi::xml_node objects = root.append_child("UnlockedObjectList");
    for (int i = 0; i < 3; ++i)
        objects.append_child("UnlockedObject").append_attribute("Value").set_value(0);
    // The path is relative, so the working directory must be the game folder by now.
    ASSERT_TRUE(doc.save_file("Data/GameData/GameLocalData.xml"));
}

void LoadFromTheMainMenu(Player& player)
{
    ASSERT_TRUE(player.RunUntil([&] { return MenuManager::Instance().IsMenuOpen("MainMenuCanvas"); }, 10.0));
    // One step down goes from NewGame to LoadGame, so the first button must still be the chosen
    // one.
    player.Tap(LaterPhases::kStickDown);
    player.Tap(kConfirm);
    const GameController& game = GameController::Instance();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && !game.fading && game.playEnabled; },
                                10.0))
        << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "loading";
}
} // namespace NewGame
