/*
 * Checks the two clocks of a cooking session: the countdown before it and the running time during
 * it. The countdown steps through its pictures on a timer and, when done, hides itself and sets
 * cookingTimerRunning. From then on the cooking time grows with each frame unless a dialogue is
 * open, and the timer's two texts show it as minutes and seconds.
 */
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"
#include "Engine/Scripts/Kitchen/RecipeTimerBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

namespace
{
TEST(RecipeTimerText, MinutesAndSecondsShowTwoDigitsEach)
{
    struct Case
    {
        float time;
        const char* minutes;
        const char* seconds;
    };
    // Parts of a second are cut off, not rounded: 59.999 stays at 00 and 59, where rounding would
    // show 60 seconds. 125.5 is two whole minutes with 5.5 s left, so 02 and 05.
    const Case cases[] = {{3.57f, "00", "03"}, {52.79f, "00", "52"}, {59.999f, "00", "59"},
                          {60.0f, "01", "00"}, {125.5f, "02", "05"}, {0.0f, "00", "00"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(RecipeTimerBehaviour::MinutesText(c.time), c.minutes) << c.time;
        EXPECT_EQ(RecipeTimerBehaviour::SecondsText(c.time), c.seconds) << c.time;
    }
    EXPECT_EQ(FormatBestTime(125.5f), "2:05") << "the card reads as the result does";
}

using CountDownTest = KitchenScriptTest;

TEST_F(CountDownTest, StepsLastTheirTimeAndAnOpenDialogueStopsTheClock)
{
    GameController& game = Game();
    Entity* display = Make("CountDown");
    UIRenderer* image = display->AddComponent<UIRenderer>();
    CountDownBehaviour* countdown = AddScript<CountDownBehaviour>(display);
    for (const char* name : {"Number3.dds", "Number2.dds", "Number1.dds", "RecipeStart.dds"})
        KnowTexture(name, 20);
    Lifecycle();

    for (bool longFirst : {true, false})
    {
        // A finished countdown leaves its fields at their end values, so each pass sets them all
        // again before it starts.
        countdown->running = true;
        countdown->digit = 3;
        countdown->stepTimer = 0.0f;
        countdown->longFirstStep = longFirst;
        game.cookingTimerRunning = false;
        std::vector<std::pair<std::string, int>> shown; // texture, frame it appeared
        std::vector<float> widths;                      // each one's width in heights
        const Transform* shape = display->GetComponent<Transform>();
        for (int frame = 1; frame <= 400 && countdown->running; ++frame)
        {
            const std::string before = image->m_textureName;
            Frame();
            // Only changes are noted, so the picture already up when the loop begins is not in the
            // list. That leaves three entries: two digits and the start picture.
            if (image->m_textureName != before)
            {
                shown.emplace_back(image->m_textureName, frame);
                widths.push_back(shape->sca_.x / shape->sca_.y);
            }
        }
        EXPECT_EQ(widths, (std::vector<float>{1.0f, 1.0f, 2.0f})) << "square digits, a wide start picture";
        EXPECT_EQ(shape->sca_.x, shape->sca_.y) << "square again for the next recipe";
        ASSERT_EQ(shown.size(), 3u);
        // At 60 frames a second, 72 frames make exactly 1.2 s, which is not yet past it, so the
        // change comes on frame 73. Likewise 60 frames make 1.0 s and the change comes on 61.
        const int first = longFirst ? 73 : 61; // the first frame past 1.2 s (1.0 s)
        EXPECT_EQ(shown[0], std::make_pair(std::string("Number2.dds"), first));
        EXPECT_EQ(shown[1].second - shown[0].second, 61);
        EXPECT_EQ(shown[2].first, "RecipeStart.dds");
        EXPECT_TRUE(game.cookingTimerRunning);
        EXPECT_FALSE(image->m_active);
        // The countdown ended hidden and on the start picture; the next pass needs it visible and
        // on the first digit.
        image->m_active = true;
        image->m_textureName = "Number3.dds";
    }

    Entity* timer = MakeTimer();
    Lifecycle();
    game.cookingTime = 0.0f;
    // The countdown's last pass left cookingTimerRunning set, so the open dialogue is what holds
    // the time at 0. The dialogue system is shared by all tests, so the flag is put back below.
    DialogueSystem::Instance().isOpen = true;
    Frame(0.5);
    EXPECT_EQ(game.cookingTime, 0.0f);
    DialogueSystem::Instance().isOpen = false;
    Frame(0.5);
    EXPECT_FLOAT_EQ(game.cookingTime, 0.5f);
    game.cookingTime = 64.8f;
    Frame(0.5);
    // 64.8 + 0.5 = 65.3 s, which is one minute and five whole seconds. The first child holds the
    // minutes and the second the seconds.
    EXPECT_EQ(GameDetail::ChildAt(timer, 0)->GetComponent<FontComponent>()->m_text, "01");
    EXPECT_EQ(GameDetail::ChildAt(timer, 1)->GetComponent<FontComponent>()->m_text, "05");
}
} // namespace
