/*
 * Checks that the developer shortcuts on the controller work only when the configuration allows
 * it, and what each one changes. The flag is loaded from the configuration file, then
 * GameController::Update reads the pad: Back raises the stage, and RD with LD held fills the
 * stock. The tests share one game controller and pad, and a button set with Press keeps its state
 * over later Update calls until it is set again. The last test leaves the keys aside and feeds
 * frame steps to the passive sales through the FrameClock singleton.
 */
#include <algorithm>

#include "Engine/Core/FrameClock.h"
#include "Game/AIPreferences.h"
#include "Game/NPCManager.h"
#include "tests/game/GameFixture.h"

using namespace GameTestData;

namespace
{
// The keys as the playthrough's configuration has them: on.
class DeveloperKeysTest : public GameTest
{
protected:
    // The flag is set after the base set-up, so the keys are on whatever value that step leaves
    // behind. TearDown clears it again before the base class finishes.
    void SetUp() override
    {
        GameTest::SetUp();
        Game().developerKeys = true;
    }
    void TearDown() override
    {
        Game().developerKeys = false;
        GameTest::TearDown();
    }
};

struct ConfigCase
{
    const char* text; // Config/Config.xml; null: the shipped file, "": none
    bool keys;
};

// Normal play has no free stock and no stage skips: the keys act only when
// Config/Config.xml turns them on, which the shipped file does not.
TEST_F(GameTest, DeveloperKeysActOnlyWhenTheConfigurationTurnsThemOn)
{
    const ConfigCase cases[] = {{nullptr, false},
                                {"", false},
                                {"<Config><Game StartLevel=\"Splash\" /></Config>", false},
                                {"<Config><Game DeveloperKeys=\"0\" /></Config>", false},
                                {"<Config><Game DeveloperKeys=\"1\" /></Config>", true}};
    GameController& game = Game();
    for (const ConfigCase& c : cases)
    {
        // The configuration path is relative, so each case works in its own temporary folder and
        // sees no file from the case before.
        TempFolder dir("devkeys", TempFolder::Enter);
        std::filesystem::create_directory("Config");
        // Null copies the shipped file and an empty string writes nothing, so that case covers a
        // missing file, which must also give off.
        if (!c.text)
            std::filesystem::copy_file(std::filesystem::path(HW_SOURCE_DIR) / "Config/Config.xml", "Config/Config.xml");
        else if (*c.text)
            WriteFile("Config/Config.xml", c.text);
        // The flag starts as the opposite of the expected value, so a load that leaves it
        // untouched fails. For DeveloperKeys="1" it starts false and must become true.
        game.developerKeys = !c.keys;
        game.LoadDeveloperKeys();
        EXPECT_EQ(game.developerKeys, c.keys) << (c.text ? c.text : "shipped");
    }

    // With the flag off, both shortcuts are given in the same frame, and neither the stage, the
    // tutorial step nor the stock may move.
    game.developerKeys = false;
    game.townLevel = game.pendingTownLevel = 1;
    game.Progression = 19;
    Press(PadButton::Back);
    Press(PadButton::LD, ButtonState::Held);
    Press(PadButton::RD);
    game.Update();
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.pendingTownLevel, 1);
    EXPECT_EQ(game.Progression, 19u);
    EXPECT_TRUE(game.Inventory.empty());
}

TEST_F(DeveloperKeysTest, StockKeyNeedsLeftShoulderHeldAndActsPerPress)
{
    GameController& game = Game();
    Press(PadButton::RD);
    game.Update();
    EXPECT_TRUE(game.Inventory.empty()) << "B_RD alone";

    Press(PadButton::LD, ButtonState::Held);
    Press(PadButton::RD, ButtonState::Held);
    game.Update();
    EXPECT_TRUE(game.Inventory.empty()) << "B_RD held, not pressed";

    // LD is still held from the step above, so this frame grants the stock once. The next frame
    // has LD newly pressed instead of held and grants again, which makes two of each of the 35
    // keys.
    Press(PadButton::RD);
    game.Update();
    Press(PadButton::LD, ButtonState::Pressed);
    game.Update();
    EXPECT_EQ(game.Inventory.size(), 35u);
    EXPECT_EQ(game.Inventory.at(Key(Fish, 5)), 2);
}

TEST_F(DeveloperKeysTest, StageKeyRaisesTownAndTutorialStageByStage)
{
    GameController& game = Game();
    const struct
    {
        unsigned progression;
        float hearts;
    } stages[] = {{15, 4.0f}, {16, 4.0f}, {17, 5.0f}, {18, 5.0f}}; // the plans' heart capacities
    // One Press serves the whole loop: the button stays Pressed, so each Update counts as a new
    // press and raises the stage by one, from 2 up to 5.
    Press(PadButton::Back);
    for (int stage = 2; stage <= 5; ++stage)
    {
        game.Update();
        EXPECT_EQ(game.townLevel, stage);
        EXPECT_EQ(game.pendingTownLevel, stage);
        EXPECT_EQ(game.Progression, stages[stage - 2].progression);
        EXPECT_FLOAT_EQ(game.maxHearts, stages[stage - 2].hearts);
        EXPECT_TRUE(game.stageNewsPending && game.phoneNotification);
    }
    EXPECT_TRUE(Unlocked("SweetSourMincedChicken") && Unlocked("PimbrelDelight") && Unlocked("GingerFish") &&
                Unlocked("SweetSourFish"));
    EXPECT_TRUE(game.UnlockedObjectList[0]);
    EXPECT_FALSE(game.UnlockedObjectList[1]) << "fishing opens with the stock key only";
    // A fifth press at stage 5 must change neither the stage nor the step.
    game.Update();
    EXPECT_EQ(game.townLevel, 5);
    EXPECT_EQ(game.Progression, 18u);
}

TEST_F(DeveloperKeysTest, StageKeyDoesNothingWhenThePendingStageIsFive)
{
    GameController& game = Game();
    // The limit is tested on the pending stage: townLevel is still 3, yet the key must do nothing.
    game.pendingTownLevel = 5;
    game.townLevel = 3;
    game.Progression = 4;
    Press(PadButton::Back);
    game.Update();
    EXPECT_EQ(game.townLevel, 3);
    EXPECT_EQ(game.Progression, 4u);
    EXPECT_FALSE(game.stageNewsPending);

    // A tutorial already past 15 is not moved back by the stage's own step.
    game.pendingTownLevel = 1;
    game.townLevel = 1;
    game.Progression = 19;
    game.Update();
    EXPECT_EQ(game.Progression, 15u) << "stage 2 sets step 15 itself";
}

// Each running frame hands its scaled step to the simulated sales.
TEST_F(DeveloperKeysTest, PassiveSalesRunOnTheFramesScaledStep)
{
    GameController& game = Game();
    NPCManager& npcs = NPCManager::Instance();
    npcs.salesTime = 0.0f;
    npcs.nextSaleTime = 0.0f;
    UserRecipe dish;
    dish.Price = 20;
    dish.Time = 30.0f;
    game.UserRecipes[1] = dish;
    // Recipe 1 is the whole menu, and each customer type ranks just that dish, so the expected
    // money does not depend on which type buys.
    game.ShopRecipeList = {1};
    for (CustomerPreference& type : AIPreferences::Instance().entries)
        type.ranking = {{1, 0.0f}};
    FrameClock& clock = FrameClock::Instance();

    // A zero step sells nothing, and neither does half a second at 21:00. Half a second at 12:00
    // sells one dish, 15 + 20 = 35, and the next such frame is too soon for another.
    const struct
    {
        int hour;
        double dt;
        int money;
    } frames[] = {{12, 0.0, 15}, {21, 0.5, 15}, {12, 0.5, 35}, {12, 0.5, 35}};
    for (const auto& f : frames)
    {
        game.hour = f.hour;
        clock.m_scaledDt = f.dt;
        game.Update();
        EXPECT_EQ(game.Money, f.money) << f.hour << " " << f.dt;
    }
    EXPECT_EQ(game.todayEarnings, 20);
    EXPECT_EQ(game.ShopLevels[2].Exp, 1u);

    // The clock and the preferences are singletons, so the step and the rankings are put back by
    // hand for the tests that follow.
    clock.m_scaledDt = 0.0;
    for (CustomerPreference& type : AIPreferences::Instance().entries)
        type.ranking.clear();
}
} // namespace
