/*
 * Plays the later part of the game by key presses and walks, and checks the result against the
 * game's own singletons with gtest assertions. The save round trip goes from the kitchen to the
 * main menu and back, comparing one text snapshot of the progress from before and after. The
 * ending also starts in the kitchen: it raises the town's stage, walks to the guide, then follows
 * her news, the final picture, the victory and the credits until the player can walk again. A
 * fatal assertion leaves just the function it stands in, so nested phases are wrapped in
 * ASSERT_NO_FATAL_FAILURE. Speed changes go through the shared clock and are undone by scope.
 */
#include "tests/playthrough/LaterPhases.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <algorithm>
#include <functional>
#include <sstream>

#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/LevelSteps.h"
#include "tests/playthrough/Walk.h"

namespace LaterPhases
{
namespace
{
// Relative to the working directory, so the program has to run from the game folder under test.
const char* const kSaveFile = "Data/GameData/GameLocalData.xml";

// Falls back to the bare number for a position outside the list, so a bad entry such as -1 prints
// as "-1" in a report instead of reading past the names.
std::string RecipeName(int position)
{
    const auto& names = FoodSystemDatabase::RecipeNames();
    return position >= 0 && position < static_cast<int>(names.size()) ? names[position] : std::to_string(position);
}

// Whether every entity with the tag shows its model.
int ShownWithTag(const std::string& tag, bool shown)
{
    // Counts the models whose active flag equals the argument; an entity without a ModelRenderer
    // counts neither as shown nor as hidden.
    int n = 0;
    for (Entity* e : GameDetail::Tag(tag.c_str()).All())
        if (const ModelRenderer* m = e->GetComponent<ModelRenderer>(); m && m->m_active == shown)
            ++n;
    return n;
}

} // namespace

// Needs both halves, the stopped clock and the visible menu; a missing menu entity or renderer
// gives false rather than a crash.
bool PauseMenuShown()
{
    Entity* menu = GameDetail::Tag("PauseMenu").First();
    const UIRenderer* r = menu ? menu->GetComponent<UIRenderer>() : nullptr;
    return FrameClock::Instance().m_paused && r && r->m_active;
}

const PauseBehaviour* PauseMenu()
{
    return GameDetail::ScriptOf<PauseBehaviour>(GameDetail::Tag("PauseMenu").First());
}

// The old scale is read in the initialiser, before the body overwrites it. Objects can be nested:
// each puts back the scale it found, so an inner one ends at the outer one's speed and not at 1.
Faster::Faster(double scale) : before(FrameClock::Instance().m_timeScale)
{
    FrameClock::Instance().m_timeScale = scale;
}

Faster::~Faster()
{
    FrameClock::Instance().m_timeScale = before;
}

// Passes the given span of game time in a third of the running time: 6 seconds become 2 seconds at
// triple speed.
void Watch(Player& player, double seconds)
{
    // Has to be a named object; an unnamed temporary would restore the clock at the end of this
    // line, before the seconds run.
    const Faster faster(3.0);
    player.Seconds(seconds / 3.0);
}

// Puts the progress on one line, used both in failure messages and as the snapshot that must be
// equal before and after loading. A field added here therefore also has to survive the save, and a
// change in a list's order counts as a difference.
std::string Progress()
{
    const GameController& game = GameController::Instance();
    std::ostringstream s;
    s << "day " << game.DaysPassed << ", money " << game.Money << ", step " << game.Progression << ", stage "
      << game.townLevel << ", hearts " << game.hearts << "/" << game.maxHearts << ", inventory {";
    const auto& foods = FoodSystemDatabase::FoodBases();
    for (const auto& [key, count] : game.Inventory)
    {
        // An unknown food base prints as its number. A base named Onion with preparation 1, method
        // 0, rating 3 and count 2 reads "Onion/1/0 *3 x2; ".
        const int base = key.FID.FoodBase;
        s << (base >= 0 && base < static_cast<int>(foods.size()) ? foods[base] : std::to_string(base)) << "/"
          << key.FID.FoodPrep << "/" << key.FID.CookingMethod << " *" << key.Rating << " x" << count << "; ";
    }
    s << "}, menu {";
    for (int r : game.ShopRecipeList)
        s << RecipeName(r) << "; ";
    s << "}, unlocked {";
    for (int r : game.UnlockedRecipeList)
        s << RecipeName(r) << "; ";
    s << "} objects " << game.UnlockedObjectList[0] << game.UnlockedObjectList[1] << game.UnlockedObjectList[2]
      << ", best dishes {";
    for (const auto& [r, dish] : game.UserRecipes)
        s << RecipeName(r) << " " << dish.Stars << " stars $" << dish.Price << "; ";
    s << "}, shop levels";
    for (const LevelTracker& t : game.ShopLevels)
        s << " " << t.Level << "/" << t.Exp;
    return s.str();
}

// Returns the leftover records, each with a newline in front, or an empty string when every record
// is allowed, so callers can compare the result with "".
std::string UnexpectedRecords(const std::string& records, const std::vector<std::string>& allowed)
{
    // Keeps the records that are not among the allowed messages.
    std::istringstream in(records);
    std::string line;
    std::string rest;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        bool ok = false;
        // The ": " in front ties the match to the start of a message, while its end stays open.
        // "Height at: " thus covers whatever number follows, and "Finished scrolling credits"
        // covers longer messages that begin the same way.
        for (const std::string& a : allowed)
            ok = ok || line.find(": " + a) != std::string::npos;
        if (!ok)
            rest += "\n" + line;
    }
    return rest;
}
// Taps only while the open line is still being typed, which shows as text that is not yet Static.
// The test is repeated before each tap, because a confirm on a finished line could move the
// dialogue on. It gives up after three taps without failing.
void ShowTheWholeLine(Player& player)
{
    const DialogueSystem& dialogue = DialogueSystem::Instance();
    const auto typing = [&] { return dialogue.isOpen && dialogue.dialogueText && !dialogue.dialogueText->Static; };
    for (int i = 0; i < 3 && typing(); ++i)
        player.Tap(kConfirm);
}

// The condition is tested before each round and once more after the last, so one that already
// holds costs no tap, and zero taps merely reports it. Each round waits first and then taps,
// without testing in between.
bool ConfirmUntil(Player& player, const std::function<bool()>& done, int taps, double interval)
{
    for (int i = 0; i < taps && !done(); ++i)
    {
        player.Seconds(interval);
        player.Tap(kConfirm);
    }
    return done();
}

// Expects the player in the kitchen with the controls, just after waking, and leaves the player
// there again with the loaded game.
void SaveQuitAndLoad(Player& player)
{
    GameController& game = GameController::Instance();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    ASSERT_EQ(game.uiState, "PlayerCamera") << player.State();

    // Waking saved the game: the file holds the day, money and stage shown.
    pugi::xml_document save;
    ASSERT_TRUE(save.load_file(kSaveFile)) << "no save game after waking";
    const pugi::xml_node root = save.child("GameLocalData");
    // The file is compared with the live values before anything is loaded. pugixml reads a missing
    // node or attribute as 0, so a lost entry differs from any value other than 0.
    EXPECT_EQ(root.child("DaysPassed").attribute("Value").as_int(), game.DaysPassed);
    EXPECT_EQ(root.child("Money").attribute("Value").as_int(), game.Money);
    EXPECT_EQ(root.child("Progression").attribute("Value").as_uint(), game.Progression);
    EXPECT_EQ(root.child("townLevel").attribute("Value").as_int(), game.townLevel);
    // Taken as text now because the game reference points to the live singleton, whose values are
    // replaced by the load.
    const std::string kept = Progress();
    const int maxHearts = static_cast<int>(game.maxHearts);
    player.Screenshot("morning_saved");

    ASSERT_NO_FATAL_FAILURE(ReturnToTheMainMenu(player));

    // "Load Game" with a save fades out and reads it: the kitchen again.
    player.Tap(kStickDown);
    EXPECT_EQ(MenuManager::Instance().Selection(), 1);
    player.Tap(kConfirm);
    // The level's name alone is not enough: the fade must also be over and play enabled, or the
    // checks below would look at a half-finished load.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && !game.fading && game.playEnabled; },
                                10.0))
        << player.State();
    EXPECT_EQ(Progress(), kept);
    EXPECT_EQ(static_cast<int>(game.maxHearts), maxHearts);
    EXPECT_EQ(game.hearts, game.maxHearts);
    EXPECT_EQ(game.pendingTownLevel, game.townLevel);
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_TRUE(game.playEnabled);
    player.Screenshot("loaded");
    ASSERT_EQ(player.NewErrorRecords(), "") << "loaded";
}

// Starts in play with the game unpaused and ends on the main menu with its first entry selected,
// which is what lets the caller reach "Load Game" with a single tap down.
void ReturnToTheMainMenu(Player& player)
{
    // Escape pauses and shows the menu on its first entry.
    player.Tap(kPauseKey);
    ASSERT_TRUE(PauseMenuShown()) << player.State();
    ASSERT_NE(PauseMenu(), nullptr);
    EXPECT_EQ(PauseMenu()->cursor, 0u);
    player.Screenshot("pause_menu");

    // Down to the last entry, the question whether to return to the main
    // menu; left moves the choice from staying to returning.
    for (int i = 0; i < 3; ++i)
        player.Tap(kStickDown);
    // Three taps from entry 0 give entry 3. The menu keeps its own cursor while the clock stands
    // still, so this also shows that it takes input during the pause.
    EXPECT_EQ(PauseMenu()->cursor, 3u);
    player.Tap(kConfirm);
    EXPECT_EQ(PauseMenu()->panel, 3);
    player.Tap(kStickLeft);
    EXPECT_EQ(PauseMenu()->cursor, 31u);
    player.Screenshot("return_question");
    ASSERT_EQ(player.NewErrorRecords(), "") << "pause menu";

    // Returning unpauses and goes to the main menu.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "MainMenu"; }, 5.0)) << player.State();
    EXPECT_FALSE(FrameClock::Instance().m_paused);
    // The level's name changes before the menu's canvas is necessarily open, hence a second wait
    // before its selection is read.
    ASSERT_TRUE(player.RunUntil([] { return MenuManager::Instance().IsMenuOpen("MainMenuCanvas"); }, 2.0))
        << player.State();
    EXPECT_EQ(MenuManager::Instance().Selection(), 0);
    player.Screenshot("back_at_the_main_menu");
    ASSERT_EQ(player.NewErrorRecords(), "") << "back at the main menu";
}

// Starts in the kitchen and ends in the town with the fade over, passing through the farm. Both
// walks end at a way out, and each wait for a level also waits for its fade.
void FromTheKitchenToTheTown(Player& player)
{
    const GameController& game = GameController::Instance();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    {
        Walk walk(player);
        // The level change may cut the walk short before the target is reached, so a pending or
        // changed level counts as success too. Only a player who neither arrived nor left fails
        // here.
        ASSERT_TRUE(walk.To(-361.0f, 500.0f, 10.0f, 20.0f) ||
                    !player.PendingLevelName().empty() || player.LevelName() != "Interior")
            << Walk::Where();
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "ExteriorZone1" && !game.fading; }, 10.0))
        << player.State();
    player.Screenshot("the_farm");
    {
        // Lasts for this block only; the wait for the town below runs at the earlier speed again.
        const Faster faster(2.0);
        Walk walk(player);
        ASSERT_TRUE(walk.Through({{1200.0f, 100.0f}, {-1300.0f, 100.0f}, {-1500.0f, 0.0f}}, 20.0, 30.0f) ||
                    player.LevelName() != "ExteriorZone1" || !player.PendingLevelName().empty())
            << Walk::Where();
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Exterior" && !game.fading; }, 10.0))
        << player.State();
    player.Seconds(1.0);
    ASSERT_EQ(player.NewErrorRecords(), "") << "the town";
}

// Needs the kitchen and at least two days passed. It can start from any stage up to the fifth, and
// ends in the town with normal speed and the controls back.
void RaiseTheTownToTheCredits(Player& player)
{
    GameController& game = GameController::Instance();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    ASSERT_GE(game.DaysPassed, 2) << player.State();

    // The stage key raises the town one stage a press, with the tutorial
    // step, the heart limit and the recipes each stage brings.
    struct Stage
    {
        // Stage and heart limit are compared exactly, while the step is a lower bound, since the
        // story may already be further along.
        int stage;
        unsigned step;
        float maxHearts;
        std::vector<std::string> unlocked;
    };
    const Stage stages[] = {
        {2, 15, 4.0f, {"SweetSourMincedChicken"}},
        {3, 16, 4.0f, {"PimbrelDelight", "GingerFish", "SweetSourFish", "ChickenSkewer", "BeefSkewer"}},
        {4, 17, 5.0f, {}},
        {5, 18, 5.0f, {}},
    };
    for (const Stage& s : stages)
    {
        // Rows already reached are skipped without a key press. Starting at stage 3, the rows for
        // 2 and 3 are passed over and two presses bring 4 and 5.
        if (game.townLevel >= s.stage)
            continue;
        player.Tap(kStageKey);
        player.Seconds(0.5);
        EXPECT_EQ(game.townLevel, s.stage) << player.State();
        EXPECT_EQ(game.pendingTownLevel, s.stage);
        EXPECT_GE(game.Progression, s.step);
        EXPECT_EQ(game.maxHearts, s.maxHearts);
        EXPECT_TRUE(game.stageNewsPending);
        for (const std::string& recipe : s.unlocked)
        {
            const int position = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), recipe);
            EXPECT_NE(std::find(game.UnlockedRecipeList.begin(), game.UnlockedRecipeList.end(), position),
                      game.UnlockedRecipeList.end())
                << recipe << " not unlocked at stage " << s.stage;
        }
        player.Screenshot("stage_" + std::to_string(s.stage));
        ASSERT_EQ(player.NewErrorRecords(), "") << "stage " << s.stage;
    }
    // The checks in the loop are mostly non-fatal, so this one stops the phase if the last stage
    // was missed; everything below depends on it.
    ASSERT_EQ(game.townLevel, 5);
    EXPECT_TRUE(game.UnlockedObjectList[0]) << "skewers";

    ASSERT_NO_FATAL_FAILURE(FromTheKitchenToTheTown(player));

    // The town is built to its last stage; the guide waits with her news.
    EXPECT_GT(ShownWithTag("TownLevel5", true), 0);
    EXPECT_EQ(ShownWithTag("TownLevel1", true), 0);
    const Entity* guide = game.guideEntity.Get<Entity>();
    ASSERT_NE(guide, nullptr);
    // Copied, because it serves again below as the last point of the walk to her.
    const Vec3 at = guide->GetComponent<Transform>()->trans_;
    // In the restaurant's front yard, by its north wall.
    EXPECT_NEAR(at.x, -1360.0f, 1.0f);
    EXPECT_NEAR(at.z, -1220.0f, 1.0f);
    ASSERT_NE(game.guideMarker, nullptr);
    EXPECT_TRUE(game.guideMarker->m_active);
    player.Screenshot("town_at_its_last_stage");

    // Up to the guide; her prompt shows, A opens her news. From here on the
    // game runs three times as fast: nothing needs walking until the end.
    FrameClock& clock = FrameClock::Instance();
    const Faster faster(1.0); // puts the clock back however the phase ends
    DialogueSystem& dialogue = DialogueSystem::Instance();
    {
        const Faster faster(2.0);
        // From the door up the yard's west side and across to her, stopping
        // once her prompt shows, as a player does: beside her in the view.
        const auto prompted = [&] { return dialogue.prompt && dialogue.prompt->m_active; };
        ASSERT_TRUE(player.WalkPath({{-1900.0f, -1400.0f}, {-1780.0f, -1150.0f}, {at.x, at.z}}, prompted, 20.0))
            << Walk::Where();
    }
    player.Seconds(0.5);
    // Set directly rather than by another Faster, since the speed changes several times from here
    // on; the outer object still restores the clock if an assertion returns early.
    clock.m_timeScale = 3.0;
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 3.0)) << Walk::Where() << "; " << player.State();
    ShowTheWholeLine(player);
    player.Screenshot("the_guides_news");
    ASSERT_TRUE(ConfirmUntil(player, [&] { return !dialogue.isOpen; }, 40)) << "line " << dialogue.currentLine;
    // The wait's result is dropped on purpose: the next line checks the same step and prints the
    // state if it did not come.
    player.RunUntil([&] { return game.Progression == 19u; }, 1.0);
    EXPECT_EQ(game.Progression, 19u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the guide's news";

    // The final picture fades in; A takes it away and the victory begins.
    ASSERT_TRUE(player.RunUntil([&] { return game.cutsceneShowing && !game.finalCutscenePending; }, 5.0))
        << player.State();
    UIRenderer* picture = LevelSteps::CutsceneImage();
    ASSERT_NE(picture, nullptr);
    // Waits for the fade to reach exactly full opacity, so the picture is complete in the
    // screenshot and before the tap that dismisses it.
    ASSERT_TRUE(player.RunUntil([&] { return picture->m_alpha == 1.0f; }, 10.0)) << picture->m_alpha;
    EXPECT_EQ(picture->m_textureName, "Cutscenes_04.dds");
    EXPECT_FALSE(game.playEnabled);
    player.Screenshot("final_picture");
    player.Tap(kConfirm);
    // The ending runs through victoryScreen in the order 2 for the victory picture, 1 for the
    // credits, 3 for the prompt and 0 when it is over. Each wait names its screen, so the numbers
    // are not in rising order.
    ASSERT_TRUE(player.RunUntil([&] { return game.victoryScreen == 2; }, 10.0)) << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return game.victoryPhase == 1; }, 5.0));
    ASSERT_NE(game.victoryImageRenderer, nullptr);
    EXPECT_TRUE(game.victoryImageRenderer->m_active);
    player.Screenshot("victory");

    // The credits scroll up the screen, then the prompt to go on.
    ASSERT_TRUE(player.RunUntil([&] { return game.victoryScreen == 1 && game.victoryPhase == 1; }, 10.0));
    ASSERT_NE(game.creditsTransform, nullptr);
    // Read once the credits are in phase 1, as the base for showing that they move upwards.
    const float creditsStart = game.creditsTransform->trans_.y;
    // They take the same time at any frame rate: twice as fast again.
    clock.m_timeScale = 6.0;
    // Half the credits' game time, divided by the speed. A duration of 60 would give 60 / 2 / 6 =
    // 5 seconds, which puts the picture in the middle of the scroll.
    player.Seconds(game.creditsDuration / 2.0 / clock.m_timeScale);
    EXPECT_GT(game.creditsTransform->trans_.y, creditsStart);
    player.Screenshot("credits");
    // The limit is the whole duration although half has gone by, which leaves room for the fades
    // around the scroll.
    ASSERT_TRUE(player.RunUntil([&] { return game.victoryScreen == 3 && game.victoryPhase == 1; },
                                game.creditsDuration))
        << "credits at " << game.creditsTransform->trans_.y;
    ASSERT_NE(game.continueFont, nullptr);
    EXPECT_TRUE(game.continueFont->m_active);
    player.Screenshot("continue_prompt");

    // A goes on: the prompt fades, the HUD returns and the player walks.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.victoryScreen == 0; }, 5.0)) << player.State();
    // Back to normal before the walk below, whose time limit and distance are meant for ordinary
    // speed.
    clock.m_timeScale = 1.0;
    player.Seconds(0.5);
    EXPECT_FALSE(game.cutsceneShowing);
    EXPECT_TRUE(game.playEnabled);
    EXPECT_EQ(player.LevelName(), "Exterior");
    // The ending writes progress messages of its own to the records, so they are filtered out here
    // instead of requiring an empty list as elsewhere.
    const std::string ending = UnexpectedRecords(
        player.NewErrorRecords(),
        {"Finished cutscene 4", "Finished victory fade in", "Finished stationary fade in",
         "Finished victory fade out", "Finished scrolling credits fade in", "Height at: ",
         "Finished scrolling credits", "Finished continue fade in", "Finished continue fade out"});
    EXPECT_EQ(ending, "") << "the ending";
    {
        Walk walk(player);
        const Vec2 from = Walk::Position();
        // Reaching the target is not required. From x = -1700 the walk aims at -1400 for up to 2
        // seconds, and getting past -1600 is enough to show that the keys move the player again.
        walk.To(from.x + 300.0f, from.y, 2.0);
        EXPECT_GT(Walk::Position().x, from.x + 100.0f) << "the player walks again";
    }
    player.Screenshot("play_goes_on");
    EXPECT_EQ(player.NewErrorRecords(), "") << "after the ending";
}
} // namespace LaterPhases
