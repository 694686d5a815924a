#include "tests/game/GameFixture.h"

#include <algorithm>

using namespace GameTestData;

namespace
{
    using DeveloperKeysTest = GameTest;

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
        const struct { unsigned progression; float hearts; } stages[] = {
            {15, 4.0f}, {16, 4.0f}, {17, 5.0f}, {18, 5.0f}}; // the plans' heart capacities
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
        game.Update();
        EXPECT_EQ(game.townLevel, 5);
        EXPECT_EQ(game.Progression, 18u);
    }

    TEST_F(DeveloperKeysTest, StageKeyDoesNothingWhenThePendingStageIsFive)
    {
        GameController& game = Game();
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
}
