// The HUD phone: the new-objective pop-up gliding into its corner, and the
// restoration plan opened with Y and closed with B.
#include <gtest/gtest.h>

#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/HUD/PhoneBehaviour.h"
#include "tests/game/GameFixture.h"

// Builds a phone from an entity with three sprites, and drives it by calling Update with fixed
// steps of 0.1 s. The tests reach the sprites by index: 0 is the icon, 1 the plan, 2 the backdrop.
// They then read positions, alphas and the shared game flags after each step.
class PhoneTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The phone does nothing on day 1, so the fixture starts on day 2; the first-day test sets
        // the day back.
        Game().DaysPassed = 2;
        Game().pendingTownLevel = 1;
        Game().uiState = "PlayerCamera";
        Game().playerRef = Make("Player")->GetHandle();
        playerModel = Game().playerRef.Get<Entity>()->AddComponent<ModelRenderer>();
        KnowTexture("RestorationPlan_1.dds", 41);
        Entity* hud = Make("Message");
        // The order of adoption matters: it fixes both the children's order under the phone and
        // the indices used in sprites.
        for (const char* name : {"Icon", "Plan", "Backdrop"})
        {
            Entity* child = Make(name);
            Adopt(hud, child);
            sprites.push_back(child->AddComponent<UIRenderer>());
            sprites.back()->m_alpha = 0.0f;
        }
        sprites[1]->m_active = sprites[2]->m_active = false;
        Adopt(hud, Make("Extra"));
        // The plan's closed place. Opening is expected to bring y from 800 to 0, and closing to
        // return it to 800.
        planTransform()->ltrans_.y = 800.0f;
        phone = AddScript<PhoneBehaviour>(hud);
        phone->Speed = 100.0f;
        phone->FadeSpeed = 2.0f;
        phone->uimovespeed = 1600.0f;
        phone->MsgDelay = 2.0f;
        phone->Start();
    }

    Transform* iconTransform() const { return sprites[0]->owner->GetComponent<Transform>(); }
    Transform* planTransform() const { return sprites[1]->owner->GetComponent<Transform>(); }
    // Updates of 0.1 s until the running animation ends; the count, or -1.
    int RunAnimation(int limit = 200)
    {
        // Counting starts at 1, so any finished run is greater than 0 and -1 is left for one still
        // going after the limit, which is 20 s of game time by default.
        for (int frame = 1; frame <= limit; ++frame)
        {
            phone->Update(0.1);
            if (!phone->animating)
                return frame;
        }
        return -1;
    }
    // The button is down for exactly one update and then released, so later updates do not see the
    // same press again.
    void PressOnce(int button)
    {
        Press(button);
        phone->Update(0.1);
        Press(button, ButtonState::Up);
    }

    PhoneBehaviour* phone = nullptr;
    std::vector<UIRenderer*> sprites;
    ModelRenderer* playerModel = nullptr;
};

TEST_F(PhoneTest, AnObjectivePopsUpWaitsItsFramesAndGlidesIntoTheCorner)
{
    EXPECT_EQ(sprites[1]->m_textureName, "RestorationPlan_1.dds");
    EXPECT_TRUE(sprites[0]->m_active);
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(-464, 355, 0));

    Game().phoneNotification = true;
    phone->Update(0.1);
    EXPECT_EQ(sprites[0]->m_animationName, "ObjNotify");
    EXPECT_TRUE(sprites[0]->Animated);
    EXPECT_FLOAT_EQ(sprites[0]->animation.frameTime, 0.2f);
    EXPECT_FALSE(Game().objectiveSeen);
    // The frame of the pop-up and the next wait: MsgDelay counts updates.
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(650, -300, 0));
    EXPECT_EQ(iconTransform()->lsca_, Vec3(265, 265, 1));
    // The second update still waits: with MsgDelay at 2 the icon holds its pop-up place for two
    // updates before it may glide.
    phone->Update(0.1);
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(650, -300, 0));

    // Outside the player's cameras the glide waits.
    Game().uiState = "StoveCamera";
    phone->Update(0.1);
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(650, -300, 0));
    Game().uiState = "ExteriorPlayerCamera";
    // The fourth update and the first to move the icon: two were the delay, and the third was held
    // back by the stove's view.
    phone->Update(0.1);
    EXPECT_LT(iconTransform()->ltrans_.x, 650.0f);
    EXPECT_LT(iconTransform()->lsca_.x, 265.0f);

    // Runs the glide to its end; the icon must land exactly on its resting place and size, without
    // overshoot, and return to its usual animation.
    ASSERT_GT(RunAnimation(), 0);
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(-464, 355, 0));
    EXPECT_EQ(iconTransform()->lsca_, Vec3(88, 88, 1));
    EXPECT_EQ(sprites[0]->m_animationName, "MessageAnim");
    EXPECT_FLOAT_EQ(sprites[0]->animation.frameTime, 0.1f);
    EXPECT_FALSE(Game().phoneNotification);
}

TEST_F(PhoneTest, NothingHappensOnTheFirstDay)
{
    Game().DaysPassed = 1;
    // Start runs again because the fixture already started the phone on day 2; on day 1 it must
    // hide the icon.
    phone->Start();
    EXPECT_FALSE(sprites[0]->m_active);
    Game().phoneNotification = true;
    Press(PadButton::Y);
    phone->Update(0.1);
    EXPECT_FALSE(phone->animating);
    EXPECT_FALSE(phone->planOpen);
    // The objective waits for the second day.
    Game().DaysPassed = 2;
    phone->Update(0.1);
    EXPECT_TRUE(phone->animating);
    EXPECT_TRUE(sprites[0]->m_active);
}

TEST_F(PhoneTest, YOpensThePlanAndBClosesItAgainReleasingThePlayerAndTheClock)
{
    // Y is refused while play is disabled, so the plan cannot open on top of something else that
    // has stopped the player.
    Game().playEnabled = false; // in a dialogue, say
    PressOnce(PadButton::Y);
    EXPECT_FALSE(phone->planOpen);

    Game().playEnabled = true;
    Game().objectiveSeen = false;
    // Set to running so that the change to Idle on opening is visible.
    playerModel->PlayAnimation("Run");
    PressOnce(PadButton::Y);
    ASSERT_TRUE(phone->planOpen);
    EXPECT_TRUE(sprites[1]->m_active);
    EXPECT_TRUE(sprites[2]->m_active);
    EXPECT_FALSE(Game().playEnabled);
    EXPECT_TRUE(Game().objectiveSeen);
    EXPECT_FALSE(sprites[0]->Animated);
    EXPECT_EQ(playerModel->GetAnimationName(), "Idle");
    EXPECT_TRUE(Game().clockRunning) << "the clock stops only once the plan is fully open";
    // B while opening does nothing.
    PressOnce(PadButton::B);
    EXPECT_TRUE(phone->planOpen);

    ASSERT_GT(RunAnimation(), 0);
    EXPECT_EQ(sprites[1]->m_alpha, 1.0f);
    EXPECT_EQ(planTransform()->ltrans_.y, 0.0f);
    EXPECT_EQ(sprites[2]->m_alpha, 0.7f);
    EXPECT_FALSE(Game().clockRunning);

    PressOnce(PadButton::B);
    // planOpen drops with the press, while the sprites are still sliding away. Play and clock are
    // checked only after that animation has ended.
    EXPECT_FALSE(phone->planOpen);
    ASSERT_GT(RunAnimation(), 0);
    EXPECT_EQ(sprites[1]->m_alpha, 0.0f);
    EXPECT_EQ(planTransform()->ltrans_.y, 800.0f);
    EXPECT_FALSE(sprites[1]->m_active);
    EXPECT_FALSE(sprites[2]->m_active);
    EXPECT_TRUE(Game().playEnabled);
    EXPECT_TRUE(Game().clockRunning);
}

TEST_F(PhoneTest, AViewThatCutsTheOpeningPlanShortKeepsThePlayerAndClockStopped)
{
    // Two updates in all, one inside PressOnce and one here, which leaves the plan partly open.
    PressOnce(PadButton::Y);
    phone->Update(0.1);
    ASSERT_TRUE(phone->animating);
    // The midnight warning takes over while the plan still slides up.
    Game().uiState = "EndDayWarning";
    // The warning has stopped the clock itself. A normal close would start clock and player again,
    // so cutting the plan short must leave both flags alone.
    Game().clockRunning = false;
    for (int i = 0; i < 5; ++i)
        phone->Update(0.1);
    EXPECT_FALSE(phone->animating);
    EXPECT_FALSE(phone->planOpen);
    EXPECT_FALSE(sprites[1]->m_active);
    EXPECT_EQ(sprites[1]->m_alpha, 0.0f);
    EXPECT_FALSE(Game().playEnabled) << "the player walks under the warning";
    EXPECT_FALSE(Game().clockRunning) << "the clock runs under the warning";

    // A fully open plan hidden by a station view keeps what the opening set.
    Game().uiState = "PlayerCamera";
    // The first half ended with both flags off, so they are switched on again; otherwise Y would
    // be refused.
    Game().playEnabled = true;
    Game().clockRunning = true;
    PressOnce(PadButton::Y);
    ASSERT_GT(RunAnimation(), 0);
    Game().uiState = "ChoppingTableCamera";
    phone->Update(0.1);
    EXPECT_FALSE(phone->planOpen);
    EXPECT_FALSE(sprites[2]->m_active);
    EXPECT_FALSE(Game().playEnabled);
    EXPECT_FALSE(Game().clockRunning);
}

// Start reports the missing children with a single log line, and the notification is still
// consumed, so it does not stay pending for good. The last press only has to return without
// touching a plan that is not there.
TEST_F(PhoneTest, APhoneWithoutItsChildrenSaysSoAndStillTakesTheNotification)
{
    Entity* bare = Make("Message");
    auto* lonely = AddScript<PhoneBehaviour>(bare);
    lonely->Start();
    EXPECT_EQ(NewLog().size(), 1u);
    Game().phoneNotification = true;
    for (int i = 0; i < 5; ++i)
        lonely->Update(0.1);
    EXPECT_FALSE(Game().phoneNotification);
    Press(PadButton::Y);
    lonely->Update(0.1);
}

TEST_F(PhoneTest, APlanArrivingUnderTheDaysSummaryIsAnnouncedOnceThePlayerIsBack)
{
    KnowTexture("RestorationPlan_2.dds", 42);
    // The tag is registered by hand so that ShowRestorationPlan can reach this phone. Start is not
    // run again, so the new picture must come from that call.
    TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex("Message"), phone->owner->owner->GetHandle());
    Game().uiState = "EndDaySummary";
    Game().pendingTownLevel = 2;
    Game().ShowRestorationPlan();
    EXPECT_TRUE(Game().phoneNotificationDeferred);
    EXPECT_EQ(sprites[1]->m_textureName, "RestorationPlan_2.dds");
    // The summary's notices stay the summary's: the phone takes none.
    const std::vector<std::string> notices = Game().popupQueue;

    // Thirty updates are far more than the delay of 2, so only the summary's view can be holding
    // the icon in place.
    for (int i = 0; i < 30; ++i)
        phone->Update(0.1);
    EXPECT_TRUE(phone->animating);
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(650, -300, 0)) << "glided under the summary";
    EXPECT_TRUE(Game().phoneNotification);

    Game().uiState = "PlayerCamera";
    ASSERT_GT(RunAnimation(), 0);
    // At town level 2 the icon comes to rest at x -410, whereas the tests at level 1 expect -464.
    EXPECT_EQ(iconTransform()->ltrans_, Vec3(-410, 355, 0));
    EXPECT_FALSE(Game().phoneNotification);
    EXPECT_EQ(Game().popupQueue, notices);
    // One more update shows that the deferred notice was used up and does not start a second
    // pop-up.
    phone->Update(0.1);
    EXPECT_FALSE(phone->animating) << "announced twice";
}
