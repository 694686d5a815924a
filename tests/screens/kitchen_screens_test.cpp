// The kitchen's screens, each at every window size: the HUD while walking,
// the pause menu and its panels, each station's prompts and bars, the
// recipe shelf and card, the fridge, the cooking HUD, the dish's rating and
// the end of a day. Only the screen on top draws (the HUD where it stays),
// and everything fits its panel and the window.
#include <gtest/gtest.h>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Platform/Win32Types.h"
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
