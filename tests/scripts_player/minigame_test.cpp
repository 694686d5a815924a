/*
 * Drives the farming and fishing minigames in the exterior level, from the A press at a patch or
 * river to the food in the stock. The patch and river tests hand contacts straight to the front
 * script, whose reaction costs hearts and puts the controller into a minigame; the frames that
 * follow let the controller read X or B. minigameState tells what is running: 0 is nothing, 1 the
 * onion pull, 5 a cast and 6 the reel.
 */
#include "tests/scripts_player/PlayerFixture.h"

class MinigameTest : public PlayerLevelTest
{
protected:
    void SetUp() override
    {
        PlayerLevelTest::SetUp();
        World("Exterior");
        Game().uiState = "ExteriorPlayerCamera";
        // Farming costs nothing on the first day, so a later day is needed for the patch test to
        // see the hearts go down.
        Game().DaysPassed = 2;
    }

    int Stock(const char* base, int stars)
    {
        return Game().Inventory[Key(NameList::IndexOf(FoodSystemDatabase::FoodBases(), base), stars)];
    }

    int StockAnyRating(const char* base)
    {
        int n = 0;
        // A harvest's stars are rolled, so the test cannot know which rating the onion lands under
        // and adds up all five.
        for (int stars = 1; stars <= 5; ++stars)
            n += Stock(base, stars);
        return n;
    }
};

TEST_F(MinigameTest, APullSucceedsOnlyInTheBarsLastPart)
{
    struct Case
    {
        int frames; // the bar grows 8 a frame from 0
        bool harvested;
    };
    // At 8 a frame, 75 frames come to 600 and 76 to 608, so the first two cases stand one frame
    // apart on either side of the edge; 86 frames, 688, still succeed.
    for (const Case c : {Case{75, false}, Case{76, true}, Case{86, true}})
    {
        SCOPED_TRACE(c.frames);
        // The framework calls SetUp() once before the body and TearDown() once after it, so
        // tearing down first keeps the calls paired and gives each case a fresh level.
        TearDown();
        SetUp();
        Entity* bar = AddSprite("OnionChargeBar");
        AddSprite("OnionChargeBarBorder");
        BuildPlayer();
        StartLevel();
        bar->GetComponent<Transform>()->sca_.x = 0.0f;
        controller->StartMinigame(1);
        EXPECT_FALSE(Game().playEnabled);
        EXPECT_FALSE(Game().clockRunning);
        // One frame fewer, as the frame that sees X counts as the last.
        Frames(c.frames - 1);
        Press(PadButton::X);
        Frame();
        EXPECT_EQ(StockAnyRating("Onion"), c.harvested ? 1 : 0);
        EXPECT_EQ(controller->minigameState, 0);
        EXPECT_TRUE(Game().playEnabled);
        EXPECT_EQ(controller->harvestPause > 0.0f, c.harvested);
        EXPECT_EQ(controller->failPause > 0.0f, !c.harvested);
        EXPECT_EQ(bar->GetComponent<Transform>()->sca_.x, 0.0f);
    }
}

TEST_F(MinigameTest, RollStarsGivesAtLeastThreeAtFullQuality)
{
    for (int i = 0; i < 200; ++i)
    {
        const int full = PlayerController::RollStars(1.0f);
        EXPECT_GE(full, 3);
        EXPECT_LE(full, 5);
        const int any = PlayerController::RollStars(0.0f);
        EXPECT_GE(any, 1);
        EXPECT_LE(any, 5);
    }
}

TEST_F(MinigameTest, AnotherAAtThePatchNeitherPaysNorRestarts)
{
    Entity* patch = Add("Patch", {0, 0, 50}, {100, 10, 100}, {"OnionPatch"});
    BuildPlayer();
    StartLevel();
    Game().hearts = 3.0f;
    Press(PadButton::A);
    frontScript->OnCollisionStay(Touch(patch));
    EXPECT_EQ(controller->minigameState, 1);
    EXPECT_EQ(Game().hearts, 2.5f);
    // A is still down and the pull is running, so this contact must neither charge again (2.5
    // would become 2.0) nor start afresh.
    frontScript->OnCollisionStay(Touch(patch));
    EXPECT_EQ(Game().hearts, 2.5f);
    EXPECT_EQ(controller->minigameState, 1);

    // B abandons the pull; the energy is not given back.
    Release(PadButton::A);
    Press(PadButton::B);
    Frame();
    EXPECT_EQ(controller->minigameState, 0);
    EXPECT_EQ(Game().hearts, 2.5f);
}

TEST_F(MinigameTest, TheRiverTakesHalfAHeartOnlyOnceFishingIsUnlocked)
{
    KnowTexture("AreaName_FishingSpot.dds", 1);
    KnowTexture("Invalid_NoEnergy.dds", 2);
    Entity* prompt = AddSprite("AToEnter");
    Entity* river = Add("River", {0, 0, 50}, {100, 10, 100}, {"River"});
    BuildPlayer();
    StartLevel();
    const UIRenderer* sprite = prompt->GetComponent<UIRenderer>();
    Game().DaysPassed = 1; // farming is free on the first day, fishing never
    // One heart would pay for a cast, so it is the lock that refuses it here.
    Game().hearts = 1.0f;

    Press(PadButton::A);
    frontScript->OnCollisionStay(Touch(river));
    EXPECT_FALSE(sprite->m_active) << "locked";
    EXPECT_EQ(controller->minigameState, 0);
    EXPECT_EQ(Game().hearts, 1.0f);

    Release(PadButton::A);
    Game().UnlockedObjectList[1] = true; // fishing
    frontScript->OnCollisionStay(Touch(river));
    EXPECT_TRUE(sprite->m_active);
    EXPECT_EQ(sprite->m_textureName, "AreaName_FishingSpot.dds");

    Game().hearts = 0.25f;
    frontScript->OnCollisionStay(Touch(river));
    EXPECT_EQ(sprite->m_textureName, "Invalid_NoEnergy.dds");
    Press(PadButton::A);
    frontScript->OnCollisionStay(Touch(river));
    EXPECT_EQ(controller->minigameState, 0) << "below half a heart";

    // Exactly half a heart is enough: 0.5 - 0.5 leaves 0. A is still down from the refused press,
    // so the contact alone starts the cast.
    Game().hearts = 0.5f;
    frontScript->OnCollisionStay(Touch(river));
    EXPECT_EQ(controller->minigameState, 5);
    EXPECT_EQ(Game().hearts, 0.0f);
    EXPECT_FALSE(sprite->m_active);
}

TEST_F(MinigameTest, ALandedFishGoesIntoTheStock)
{
    Entity* river = Add("River", {0, 0, 50}, {100, 10, 100}, {"River"});
    AddSprite("Fishing2Bar");
    AddSprite("Fishing2BG");
    const UIRenderer* catchPrompt = AddSprite("XToCatch")->GetComponent<UIRenderer>();
    BuildPlayer();
    StartLevel();
    Game().UnlockedObjectList[1] = true;
    Game().hearts = 1.0f;
    Press(PadButton::A);
    frontScript->OnCollisionStay(Touch(river));
    Release(PadButton::A);
    EXPECT_EQ(controller->minigameState, 5);
    EXPECT_EQ(Game().hearts, 0.5f);
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_modelName, "Player_Fishing_Animations.lmf");
    EXPECT_TRUE(catchPrompt->m_active);

    // The level's first cast waits for its bite like every later one: the
    // prompt turns red only then, and X hooks the fish.
    Frame();
    EXPECT_EQ(catchPrompt->m_tintFactor, 0.0f) << "no bite in the first frame";
    int frames = 1;
    // Counting starts at 1 for the frame above. The cap of 480 lies beyond the allowed 421, so a
    // bite that does not come fails the test instead of hanging it.
    for (; frames < 8 * 60 && catchPrompt->m_tintFactor == 0.0f; ++frames)
        Frame();
    EXPECT_GE(frames, 3 * 60 - 1);
    EXPECT_LE(frames, 7 * 60 + 1);
    Press(PadButton::X);
    Frame();
    EXPECT_TRUE(controller->reelPending);
    Release(PadButton::X);
    // X only marks the reel as pending; the change to state 6 comes within these 20 frames.
    Frames(20);
    ASSERT_EQ(controller->minigameState, 6);
    EXPECT_FALSE(catchPrompt->m_active);

    // Held X keeps the bar in the centre against the drift.
    controller->reelTimeNeeded = 0.1f;
    Press(PadButton::X, ButtonState::Held);
    // At 60 frames a second, eight frames last 0.133 s, just past the 0.1 s set above.
    Frames(8);
    EXPECT_EQ(Stock("Fish", 1), 1);
    EXPECT_GT(controller->harvestPause, 0.0f);
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_modelName, "Player_Animations_Test.lmf");
}
