// The kitchen's screens, each at every window size: the HUD while walking,
// the pause menu and its panels, each station's prompts and bars (hidden
// under the pause menu; the guide's words over them), the recipe shelf and card, the fridge, the
// cooking HUD, the dish's rating and the end of a day. Only the screen on top draws (the HUD where it stays),
// and everything fits its panel and the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Platform/Win32Types.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "tests/screens/ScreenRun.h"

namespace
{
const std::vector<std::string> kHud{"Clock", "HeartBar", "MoneyUI", "Message"};

void Check(ScreenRun& run, const std::string& picture, const ScreenState& state)
{
    run.Frames(3);
    EXPECT_FALSE(run.Picture("kitchen_" + picture).empty());
    EXPECT_EQ(LayoutFaults(run, run.DrawnNow(), state), "") << picture;
}

const Recipe* RecipeNamed(const std::string& name)
{
    for (const Recipe& r : FoodSystemDatabase::Recipes())
        if (r.Name == name)
            return &r;
    return nullptr;
}

class KitchenScreens : public ::testing::TestWithParam<ScreenSize>
{};
} // namespace

TEST_P(KitchenScreens, EachScreenShowsAloneAndWhole)
{
    ScreenRun run("Interior", GetParam().width, GetParam().height);
    ASSERT_TRUE(run.Started());
    GameController& game = GameController::Instance();
    run.Seconds(1.5);
    Check(run, "walking", {{}, kHud});

    // From here on a later day's: a new plan pops the phone up, which glides
    // into its corner and blinks there, naming the key that opens it; the
    // screens below hide it with the rest of the HUD.
    game.DaysPassed = 2;
    game.phoneNotification = true;
    run.Seconds(1.0); // the card has slid in
    Check(run, "phone_popup", {{}, kHud});
    for (int i = 0; i < 12 * ScreenRun::kFramesPerSecond && game.phoneNotification; ++i)
        run.Frame();
    ASSERT_FALSE(game.phoneNotification);
    Check(run, "phone_corner", {{}, kHud});
    EXPECT_EQ(run.Named("PhoneIcon")->GetComponent<UIRenderer>()->m_animationName, "MessageAnim");
    // The key it names opens the plan, which names the key that puts it away.
    run.Tap('2');
    run.Seconds(1.0);
    Check(run, "phone_plan", {{"Message"}, {"Clock", "HeartBar", "MoneyUI"}});
    EXPECT_FALSE(game.playEnabled);
    run.Tap('4');
    run.Seconds(1.0);
    EXPECT_TRUE(game.playEnabled);
    // Read, it rests in its corner as a picture that still names its key.
    Check(run, "phone_read", {{}, kHud});
    EXPECT_EQ(run.Named("PhoneIcon")->GetComponent<UIRenderer>()->m_textureName, "Phone_Plan.dds");

    // The pause menu and each of its panels (Escape pauses; S moves down).
    run.Tap(27);
    Check(run, "pause", {{"PauseMenu"}, kHud});
    const char* panels[] = {"pause_options", "pause_controls", "pause_question"};
    for (const char* panel : panels)
    {
        run.Tap('S');
        run.Tap('3');
        Check(run, panel, {{"PauseMenu"}, kHud});
        run.Tap('4');
    }
    run.Tap(27);

    // Each station's view with its prompts and bars.
    struct Station
    {
        const char* camera;
        std::vector<std::string> screen;
    };
    const std::vector<Station> stations{
        {"IngredientsTableCamera", {"BToExitPrompt", "PrepInstructionsPrompt"}},
        {"ChoppingTableCamera",
         {"BToExitPrompt", "PrepInstructionsPrompt", "RotateCameraPrompt", "ChoppingChargeBarSprite",
          "ChoppingChargeBarBackgroundSprite", "ChoppingToolMenu"}},
        {"StoveCamera",
         {"BToExitPrompt", "XToFinishPrompt", "PrepInstructionsPrompt", "FireBarSprite", "FireBarArrowSprite",
          "StovePlatePanel", "StoveToolMenu"}},
        {"BBQTableCamera", {"BToExitPrompt", "BBQPlatePanel"}},
    };
    for (const Station& s : stations)
    {
        game.SwitchCamera(s.camera);
        run.Seconds(0.6);
        Check(run, s.camera, {s.screen, {}});
        game.SwitchCamera("PlayerCamera");
        run.Frames(2);
    }

    // Paused at a station: the station's prompts hide under the pause menu
    // (its keys are not the menu's) and come back on resuming.
    game.SwitchCamera("ChoppingTableCamera");
    run.Seconds(0.6);
    run.Tap(27);
    Check(run, "station_pause",
          {{"PauseMenu"}, {"ChoppingChargeBarSprite", "ChoppingChargeBarBackgroundSprite", "ChoppingToolMenu"}});
    run.Tap(27);
    run.Frames(2);
    for (const char* prompt : {"BToExitPrompt", "PrepInstructionsPrompt", "RotateCameraPrompt"})
        EXPECT_TRUE(run.Named(prompt)->GetComponent<UIRenderer>()->m_active) << prompt << " after the pause";
    game.SwitchCamera("PlayerCamera");
    run.Frames(2);

    // The guide speaking at a station: her box ends above the prompts' row,
    // so the keys stay readable under her words.
    game.SwitchCamera("ChoppingTableCamera");
    DialogueSystem::Instance().SetOpen(nullptr, true, 0, 9);
    run.Seconds(1.0);
    {
        std::vector<std::string> screen = stations[1].screen;
        screen.insert(screen.end(), {"DialogueBox", "DialogueText", "PersonText", "Portrait", "BlackBG"});
        Check(run, "station_dialogue", {screen, {}});
        const std::vector<Drawn> drawn = run.DrawnNow();
        const auto box = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.name == "DialogueBox"; });
        ASSERT_NE(box, drawn.end());
        int prompts = 0;
        for (const Drawn& d : drawn)
            if (d.name.size() > 6 && d.name.compare(d.name.size() - 6, 6, "Prompt") == 0)
            {
                ++prompts;
                EXPECT_FALSE(d.box.Overlaps(box->box)) << d.name << " lies under the dialogue's box";
            }
        EXPECT_GE(prompts, 2);
    }
    DialogueSystem::Instance().SetOpen(nullptr, false, 0, 9);
    run.Frames(2);
    game.SwitchCamera("PlayerCamera");
    run.Frames(2);

    // The recipe shelf and a recipe's card, with every ingredient in stock.
    game.GrantDebugStock();
    game.OnOpenRecipeShelf(TransitionEvent{});
    run.Seconds(1.5);
    Check(run, "recipe_shelf", {{"RecipeShelfBackground"}, {}});
    run.Tap('3');
    run.Seconds(1.5);
    Check(run, "recipe_card", {{"RecipeShelfBackground"}, {}});
    run.Tap('4');
    run.Seconds(1.5);
    game.OnCloseRecipeShelf(TransitionEvent{});
    run.Frames(2);

    game.OnOpenFridge(TransitionEvent{});
    run.Seconds(1.0);
    Check(run, "fridge", {{"FridgeMenu"}, {}});
    game.OnCloseFridge(TransitionEvent{});
    run.Frames(2);

    // Cooking: the countdown, then the timer beside the HUD; then the dish's result.
    const Recipe* recipe = RecipeNamed("SFryOnionChicken");
    ASSERT_NE(recipe, nullptr);
    game.StartRecipe(*recipe);
    game.StartCountDown();
    run.Seconds(1.0);
    Check(run, "countdown", {{"CountDown"}, {"HeartBar", "MoneyUI", "Message", "RecipeTimer", "RecipeTimerBG"}});
    // "Start Cooking!" shows last, twice as wide as the digits; the timer
    // runs once it has gone.
    const UIRenderer* countdown = run.Named("CountDown")->GetComponent<UIRenderer>();
    for (int i = 0; i < 4 * ScreenRun::kFramesPerSecond && countdown->m_textureName != "RecipeStart.dds"; ++i)
        run.Frame();
    Check(run, "countdown_start", {{"CountDown"}, {"HeartBar", "MoneyUI", "Message", "RecipeTimer", "RecipeTimerBG"}});
    for (int i = 0; i < 2 * ScreenRun::kFramesPerSecond && !game.cookingTimerRunning; ++i)
        run.Frame();
    ASSERT_TRUE(game.cookingTimerRunning);
    Check(run, "cooking", {{"RecipeTimer", "RecipeTimerBG"}, {"HeartBar", "MoneyUI", "Message"}});
    game.RateStirFry(); // behind a fade, as the finished dish is
    run.Seconds(3.2);
    Check(run, "dish_result", {{"CookingResult"}, kHud});
    // Its stars show the rating, each grown to its size, and its time reads
    // as a clock does.
    {
        int lit = 0;
        std::string time;
        for (const Drawn& d : run.DrawnNow())
        {
            if (d.name.rfind("CookingResultStar", 0) == 0 && d.name.size() == 18 &&
                d.box.Height() > 0.9f * 54.0f * run.Scale())
                ++lit;
            if (d.name == "CookingResultTimer")
                time = d.what;
        }
        EXPECT_GE(game.currentDish.Stars, 1);
        EXPECT_EQ(lit, game.currentDish.Stars);
        EXPECT_TRUE(std::regex_match(time, std::regex("[0-9]+:[0-5][0-9]"))) << time;
    }
    game.OnCloseCookingResult(TransitionEvent{});
    run.Frames(2);

    // The end of a day: the summary, then a notice.
    game.popupQueue = {"Unlock_Recipe.dds"};
    game.OnShowEndDaySummary(TransitionEvent{});
    game.uiState = "EndDaySummary";
    run.Seconds(0.5);
    Check(run, "day_summary", {{"EndDaySummary"}, kHud});
    game.OnShowEndDayNotice(TransitionEvent{});
    run.Seconds(0.5);
    Check(run, "day_notice", {{"EndDayNotice"}, {}});
}

INSTANTIATE_TEST_SUITE_P(Sizes, KitchenScreens, ::testing::ValuesIn(ScreenSizes()),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return SizeName(info.param); });
