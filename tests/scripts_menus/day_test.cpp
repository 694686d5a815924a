/*
 * Plays a game day frame by frame against the HUD clock, the midnight warning, the end-of-day
 * summary and the notices, then tests the heart bar and the money text on their own. The fixture
 * builds a small level by hand and loads the archetypes the warning comes from. Tests set fields
 * of the shared GameController, feed time and button presses through Frame(), and read back
 * controller state, texts and renderers. The long test depends on its order, as each step starts
 * from the uiState and fade the one before left behind.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "Engine/Scripts/HUD/ClockBehaviour.h"
#include "Engine/Scripts/Menus/EndDayNoticeBehaviour.h"
#include "Engine/Scripts/Menus/EndDaySummaryBehaviour.h"
#include "Engine/Scripts/Menus/EndDayWarningBehaviour.h"
#include "Engine/Scripts/HUD/HeartBarBehaviour.h"
#include "Engine/Scripts/HUD/MoneyUIBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

// A town level with the HUD clock, the end-of-day panels and the fade, and
// the shipped midnight warning archetype.
class DayTest : public MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        std::filesystem::create_directories("Data/Archetypes");
        // copy_file without options fails if the target exists, so the current directory must not
        // hold this file yet.
        std::filesystem::copy_file(std::string(HW_SOURCE_DIR) + "/Data/Archetypes/EndDayWarning.xml",
                                   "Data/Archetypes/EndDayWarning.xml");
        Factory& factory = Factory::Instance();
        // The factory is a singleton that outlives the test, so its registry is kept here before
        // LoadArchetypes() changes it and put back in TearDown().
        savedNames = factory.archetypeNames;
        savedDocuments = factory.archetypeDocuments;
        factory.LoadArchetypes();

        UseLevel("Exterior");
        Entity* overlay = Sprite("FadeInOut", {"FadeInOut"});
        AddScript<FadeInOutBehaviour>(overlay);
        clock = Sprite("Clock", {"Clock"});
        AddScript<ClockBehaviour>(clock);
        for (const char* name :
             {"ClockTime1", "ClockColon", "ClockTime3", "ClockDay", "ClockDayCounter1", "ClockDayCounter2"})
            Make(name, {}, clock)->AddComponent<FontComponent>();
        summary = Sprite("EndDaySummary", {"EndDaySummary"});
        AddScript<EndDaySummaryBehaviour>(summary);
        notice = Sprite("EndDayNotice", {"EndDayNotice"});
        image = Sprite("EndDayNoticeImage", {}, notice, "Unlock_Recipe.dds");
        image->GetComponent<Transform>()->local_ = true;
        image->GetComponent<Transform>()->lsca_ = Vec3{0.4f, 0.2f, 1.0f};
        AddScript<EndDayNoticeBehaviour>(image);
        for (const char* picture : {"Unlock_Recipe.dds", "Unlock_Heart.dds", "Cutscenes_Success.dds"})
            KnowTexture(picture);
    }
    void TearDown() override
    {
        MenusFixture::TearDown();
        Factory& factory = Factory::Instance();
        factory.archetypeNames = savedNames;
        factory.archetypeDocuments = savedDocuments;
    }

    // Finds a clock child by name and returns what it shows. An unknown name gives a value no
    // clock text equals, so the test fails on a comparison instead of a null pointer.
    std::string Text(const char* child) const
    {
        for (const Handle& h : clock->GetComponent<HierarchyComponent>()->children)
            if (h.Get<Entity>()->name == child)
                return h.Get<Entity>()->GetComponent<FontComponent>()->m_text;
        return "<none>";
    }
    Entity* Warning() const { return scene->FindEntityByName("EndDayWarning").Get<Entity>(); }
    // Frames of 0.05 s until the condition holds, at most n.
    template <class Condition>
    bool RunUntil(Condition done, int n)
    {
        // The condition is tested before each frame, so one that already holds plays none, and
        // once more at the end, so one met by the last frame still counts. It must have no side
        // effects.
        for (int i = 0; i < n && !done(); ++i)
            Frame(0.05);
        return done();
    }
    void PressFrame(int button)
    {
        Press({button});
        Frame(0.05);
        ReleaseButtons();
    }

    Entity* clock = nullptr;
    Entity* summary = nullptr;
    Entity* notice = nullptr;
    Entity* image = nullptr;
    std::vector<std::string> savedNames;
    std::map<std::string, std::shared_ptr<XMLHandle>> savedDocuments;
};

TEST_F(DayTest, ADayFromSixToTheEndOfDayScreensAndTheMorning)
{
    GameController& game = Game();
    game.DaysPassed = 2;
    // Set to something other than PlayerCamera, so that the check after the warning can tell a
    // restored view from a fixed one.
    game.uiState = "ExteriorPlayerCamera";
    game.popupQueue = {"Unlock_Heart.dds", "Unlock_Recipe.dds"};
    StartLevel();
    EXPECT_EQ(Text("ClockTime1"), "06");
    EXPECT_EQ(Text("ClockDayCounter1") + Text("ClockDayCounter2"), "02");

    // 18 game hours at 0.2 s a minute, one minute a frame at most.
    ASSERT_TRUE(RunUntil([&] { return Warning() != nullptr; }, 30000));
    EXPECT_EQ(game.hour, 0);
    EXPECT_EQ(game.minute, 0);
    EXPECT_EQ(game.uiState, "EndDayWarning");
    EXPECT_FALSE(game.playEnabled);
    EXPECT_FALSE(game.clockRunning);
    Frame(0.05);
    EXPECT_EQ(clock->GetComponent<HierarchyComponent>()
                  ->children.front()
                  .Get<Entity>()
                  ->GetComponent<FontComponent>()
                  ->m_color,
              Vec4(255.0f, 138.0f, 0.0f, 1.0f))
        << "the stopped colour: amber, every channel on the 0..255 scale";

    PressFrame(PadButton::A); // dismiss the warning
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera") << "the view the warning interrupted, not the kitchen's";
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.clockRunning);
    Frame(0.05);
    EXPECT_EQ(Warning(), nullptr);

    // 00:30: the forced sleep, then the summary behind black.
    ASSERT_TRUE(RunUntil([&] { return game.uiState == "EndDaySummary"; }, 1000));
    EXPECT_EQ(game.DaysPassed, 3);
    EXPECT_TRUE(game.fading);
    ASSERT_TRUE(RunUntil([&] { return !game.fading; }, 200));
    EXPECT_TRUE(summary->GetComponent<UIRenderer>()->m_active);
    // One second is five times the length of a game minute, so a clock still running would show a
    // different minute.
    const int minute = game.minute;
    Frame(1.0);
    EXPECT_EQ(game.minute, minute) << "the clock stands during the summary";

    // The summary: the last queued notice comes first, behind a fade.
    PressFrame(PadButton::A);
    EXPECT_EQ(image->GetComponent<UIRenderer>()->m_textureName, "Unlock_Recipe.dds");
    EXPECT_EQ(game.popupQueue.size(), 1u);
    PressFrame(PadButton::A); // ignored while fading
    EXPECT_EQ(game.popupQueue.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !game.fading; }, 200));
    EXPECT_EQ(game.uiState, "EndDayNotice");
    EXPECT_FALSE(summary->GetComponent<UIRenderer>()->m_active);

    // Paging: out to the left, the next picture, in from the right.
    PressFrame(PadButton::A);
    EndDayNoticeBehaviour* page = Script<EndDayNoticeBehaviour>(image);
    EXPECT_EQ(page->slideState, 1);
    PressFrame(PadButton::A); // ignored while it slides
    ASSERT_TRUE(RunUntil([&] { return page->slideState == 0; }, 100));
    EXPECT_EQ(image->GetComponent<UIRenderer>()->m_textureName, "Unlock_Heart.dds");
    EXPECT_TRUE(game.popupQueue.empty());
    // The picture arrives from the right with x falling, so a last step that lands a little past 0
    // is accepted.
    EXPECT_LE(image->GetComponent<Transform>()->ltrans_.x, 0.0f);

    // No notice left: the morning.
    PressFrame(PadButton::A);
    EXPECT_TRUE(game.fading);
    ASSERT_TRUE(RunUntil([&] { return Application::Instance().m_changeLevel; }, 200));
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_EQ(game.hour, 6);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Interior");
}

TEST_F(DayTest, TheFirstDayHaltsAtMidnightWithoutAWarning)
{
    Game().hour = 23;
    Game().minute = 59;
    StartLevel();
    // 200 frames of 0.064 s are 12.8 s. A minute takes four of them (0.256 s), which is room for
    // 50 minutes, so a clock that ran on would have passed 00:30 and forced the sleep.
    for (int i = 0; i < 200; ++i)
        Frame(0.064);
    EXPECT_EQ(Game().hour, 0);
    EXPECT_EQ(Game().minute, 0);
    EXPECT_EQ(Warning(), nullptr);
    // The halt on this day does not go through clockRunning, which stays set.
    EXPECT_TRUE(Game().clockRunning);
    EXPECT_NE(Game().uiState, "EndDaySummary");
}

TEST_F(DayTest, TheClockTicksAMinutePast0Point2SecondsAndShowsQuarterHours)
{
    Game().hour = 10;
    Game().minute = 13;
    StartLevel();
    Frame(0.2); // exactly 0.2 does not tick
    EXPECT_EQ(Game().minute, 13);
    Frame(0.064);
    EXPECT_EQ(Game().minute, 14);
    // Minutes are shown rounded down to a quarter: 14 still reads 00, and 15 is the first to read
    // 15.
    EXPECT_EQ(Text("ClockTime1") + ":" + Text("ClockTime3"), "10:00");
    Frame(5.0); // a long frame still moves one minute
    EXPECT_EQ(Game().minute, 15);
    EXPECT_EQ(Text("ClockTime3"), "15");
}

TEST_F(DayTest, TheDayCounterShowsTheLastTwoDigits)
{
    // Two text children hold one digit each, so 7 needs a leading 0, 123 drops its hundreds and
    // 100 gives two zeros. StartLevel() is not called; the counter is refreshed directly.
    for (const auto& [days, shown] : std::vector<std::pair<int, std::string>>{{7, "07"}, {123, "23"}, {100, "00"}})
    {
        Game().DaysPassed = days;
        AddScript<ClockBehaviour>(clock)->RefreshDayCounter();
        EXPECT_EQ(Text("ClockDayCounter1") + Text("ClockDayCounter2"), shown) << days;
    }
}

TEST_F(DayTest, HeartsShowFullHalfOrHidden)
{
    Entity* bar = Make("HeartBar", {"HeartBar"});
    std::vector<UIRenderer*> hearts;
    for (const char* tag : {"Heart1", "Heart2", "Heart3", "Heart4", "Heart5"})
        hearts.push_back(Sprite(tag, {tag}, bar, "HeartFull.dds")->GetComponent<UIRenderer>());
    HeartBarBehaviour* script = AddScript<HeartBarBehaviour>(bar);
    KnowTexture("HeartFull.dds");
    KnowTexture("HeartHalf.dds");
    StartLevel();
    struct Case
    {
        float hearts;
        const char* shown; // F full, H half, - hidden
    };
    // A fraction of 0.5 gives a half heart and 0.7 a full one, so 2.5 shows FFH and 2.7 shows FFF.
    for (const Case& c : {Case{2.5f, "FFH--"}, Case{3.0f, "FFF--"}, Case{2.7f, "FFF--"}, Case{0.0f, "-----"},
                          Case{0.5f, "H----"}, Case{5.0f, "FFFFF"}})
    {
        // Every heart goes back to shown and full first, so that the result comes from this
        // refresh and not from the previous case.
        for (UIRenderer* h : hearts)
        {
            h->m_active = true;
            h->SetTexture("HeartFull.dds");
        }
        Game().hearts = c.hearts;
        script->RefreshHearts();
        std::string seen;
        for (UIRenderer* h : hearts)
            seen += !h->m_active ? '-' : h->m_textureName == "HeartHalf.dds" ? 'H' : 'F';
        EXPECT_EQ(seen, c.shown) << c.hearts;
    }
    // The last case left all five hearts shown, and a count of -1 leaves the first one so, whereas
    // 0 would hide it.
    Game().hearts = -1.0f; // nothing drawn from a negative count
    script->RefreshHearts();
    EXPECT_TRUE(hearts[0]->m_active);
}

TEST_F(DayTest, MoneyShowsTheSignAndTheAmount)
{
    Entity* money = Make("MoneyUI", {"MoneyUI"});
    FontComponent* text = Make("MoneyText", {}, money)->AddComponent<FontComponent>();
    AddScript<MoneyUIBehaviour>(money);
    StartLevel();
    for (const auto& [amount, shown] : std::vector<std::pair<int, std::string>>{{0, "$0"}, {15, "$15"}, {-3, "$-3"}})
    {
        Game().Money = amount;
        // The text follows the amount when a frame runs, not at the assignment.
        Frame(0.016);
        EXPECT_EQ(text->m_text, shown);
    }
}
