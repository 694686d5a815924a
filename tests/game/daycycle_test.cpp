/*
 * Follows the controller through the end of a day, the night's screens and the next morning.
 * EndDay closes the books and saves, the screen handlers run one after another through transition
 * events, and OnWakeUp advances the weekday, the town and the clock. Some tests dispatch events to
 * check that handlers unsubscribe, others call OnWakeUp directly with an empty event. Saved values
 * are read back from the XML file, so these tests depend on the working directory.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Engine/Core/Events.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "tests/game/DayFixture.h"

namespace
{
const char* const SavePath = "Data/GameData/GameLocalData.xml";

// Loads the file anew on each call, so it sees the latest save. In pugixml a missing file, element
// or attribute yields an empty string, so a result of "" does not tell a missing entry from an
// empty one.
std::string SavedValue(const char* element)
{
    pugi::xml_document document;
    document.load_file(SavePath);
    return document.document_element().child(element).attribute("Value").value();
}
} // namespace

struct SaleTimeCase
{
    int hour, minute;
    float seconds;
};

TEST(DayCycle, UnsoldBusinessTimeOfTheDay)
{
    // Each game minute left until 20:00 counts as 0.2 seconds. From 14:30 there are 330 minutes,
    // which gives 66; from 5:00 there are 900, which gives 180. From 20:00 onwards the result
    // stays at 0 instead of going negative.
    const SaleTimeCase cases[] = {{14, 30, 66.0f}, {5, 0, 180.0f}, {10, 0, 120.0f},
                                  {19, 59, 0.2f},  {20, 0, 0.0f},  {20, 59, 0.0f}};
    for (const SaleTimeCase& c : cases)
        EXPECT_FLOAT_EQ(UnsoldBusinessSeconds(c.hour, c.minute), c.seconds) << c.hour << ":" << c.minute;
}

struct WeekdayCase
{
    const char* from;
    const char* to;
};

TEST(DayCycle, WeekdaySuccession)
{
    // Saturday wraps round to Sunday. Names are matched exactly, so an empty or lower-case name is
    // left as it was.
    const WeekdayCase cases[] = {
        {"Sunday", "Monday"}, {"Monday", "Tuesday"}, {"Wednesday", "Thursday"}, {"Saturday", "Sunday"}, {"", ""},
        {"sunday", "sunday"}};
    for (const WeekdayCase& c : cases)
    {
        GameController game;
        game.weekday = c.from;
        game.AdvanceWeekday();
        EXPECT_EQ(game.weekday, c.to) << c.from;
    }
}

class DayCycleTest : public DayFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an unused controller.
    GameController game;
};

TEST_F(DayCycleTest, EndDayClosesTheDayAndSavesTheNewDayCount)
{
    game.hour = 14;
    game.minute = 30;
    game.todayEarnings = 120;
    game.clockRunning = true;
    game.endDayWarningGiven = true;
    game.EndDay();
    EXPECT_EQ(game.uiState, "EndDaySummary");
    EXPECT_EQ(game.DaysPassed, 2);
    EXPECT_FALSE(game.clockRunning);
    EXPECT_FALSE(game.endDayWarningGiven);
    EXPECT_TRUE(game.keepPlayerPosition);
    EXPECT_EQ(game.todayEarnings, 0);
    // The file holds 2, so the save must come after the day count was raised from 1.
    EXPECT_EQ(SavedValue("DaysPassed"), "2");
    EXPECT_EQ(SavedValue("dayText"), "");
}

TEST_F(DayCycleTest, TheNightsScreensShowAndHideTheirPanels)
{
    Entity* summary = Make({"EndDaySummary"});
    Entity* notice = Make({"EndDayNotice"});
    Entity* picture = Make();
    for (Entity* e : {summary, notice, picture})
        e->AddComponent<UIRenderer>()->m_active = false;
    // The picture has no tag of its own and is reached only as a child of the notice, which shows
    // that the panel switch covers children too.
    notice->AddComponent<HierarchyComponent>()->AddChild(picture->GetHandle());

    EventHandler<TransitionEvent>& transitions = EventHandler<TransitionEvent>::Instance();
    transitions.Subscribe(&GameController::OnShowEndDaySummary, &game);
    transitions.Dispatch();
    EXPECT_TRUE(summary->GetComponent<UIRenderer>()->m_active);
    transitions.Dispatch(); // ran once: unsubscribed itself
    EXPECT_TRUE(summary->GetComponent<UIRenderer>()->m_active);

    transitions.Subscribe(&GameController::OnShowEndDayNotice, &game);
    transitions.Dispatch();
    EXPECT_EQ(game.uiState, "EndDayNotice");
    // Showing the notice also hides the summary, so the two panels are never left on top of each
    // other.
    EXPECT_FALSE(summary->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(notice->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(picture->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(LogCount("Called end day summary"), 1);

    Entity* block = Make({"LevelBlock"});
    // The collider starts active so that waking up has to open the way by switching it off.
    block->AddComponent<ColliderComponent>()->active = true;
    transitions.Subscribe(&GameController::OnWakeUp, &game);
    transitions.Dispatch();
    EXPECT_FALSE(notice->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(picture->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(block->GetComponent<ColliderComponent>()->active);
    // Like the summary handler, this one removes itself; if it stayed subscribed, a later
    // transition would run the whole morning again.
    EXPECT_FALSE(Subscribed(&GameController::OnWakeUp, &game));
}

TEST_F(DayCycleTest, WakingBuildsOneStageANightAndKeepsTheRestPending)
{
    // The town is two stages behind. Each waking raises it by one, from 1 to 2 and then to 3, and
    // a third waking changes nothing because the pending level has been reached.
    game.townLevel = 1;
    game.pendingTownLevel = 3;
    game.OnWakeUp(TransitionEvent{});
    EXPECT_EQ(game.townLevel, 2);
    EXPECT_EQ(game.pendingTownLevel, 3);
    EXPECT_TRUE(game.stageNewsPending);
    // The pending level is saved unchanged, so the stage still to be built is not lost between
    // sessions.
    EXPECT_EQ(SavedValue("pendingTownLevel"), "3");

    // Cleared by hand before each further waking, so that a flag left over from the night before
    // cannot pass for fresh news.
    game.stageNewsPending = false;
    game.OnWakeUp(TransitionEvent{});
    EXPECT_EQ(game.townLevel, 3);
    EXPECT_EQ(game.pendingTownLevel, 3);
    EXPECT_TRUE(game.stageNewsPending);

    game.stageNewsPending = false;
    game.OnWakeUp(TransitionEvent{});
    EXPECT_EQ(game.townLevel, 3);
    EXPECT_FALSE(game.stageNewsPending);
}

TEST_F(DayCycleTest, WakingInTheInteriorMovesThePlayerAndStartsTheMorning)
{
    Entity* player = Make();
    player->AddComponent<Transform>()->trans_ = Vec3{1.0f, 2.0f, 3.0f};
    game.player = player;
    game.DaysPassed = 2;
    // The night ends at 0:31 with part of a clock tick already counted; waking must reset the
    // hour, the minute and this remainder to give a clean 6:00.
    game.hour = 0;
    game.minute = 31;
    game.clockTimer = 0.15f;
    game.hearts = 0.5f;
    // The maximum differs from the starting value of 3, so a refill to a fixed 3 hearts would be
    // noticed.
    game.maxHearts = 4.0f;
    game.dishInputs = {1, 2};
    game.uiState = "EndDayNotice";
    game.playEnabled = game.clockRunning = false;
    game.OnWakeUp(TransitionEvent{});
    EXPECT_EQ(game.hour, 6);
    EXPECT_EQ(game.minute, 0);
    EXPECT_EQ(game.clockTimer, 0.0f);
    EXPECT_EQ(game.hearts, 4.0f);
    EXPECT_TRUE(game.dishInputs.empty());
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_EQ(game.weekday, "Monday");
    EXPECT_TRUE(game.phoneNotification); // the first morning always has news
    const Vec3 at = player->GetComponent<Transform>()->trans_;
    EXPECT_FLOAT_EQ(at.x, 374.818f);
    EXPECT_FLOAT_EQ(at.y, 101.5f);
    EXPECT_FLOAT_EQ(at.z, 290.31f);
    // No level is queued, because the player is already in the interior and only needs to be moved
    // to the waking position.
    EXPECT_EQ(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_TRUE(std::filesystem::exists(SavePath));
}

TEST_F(DayCycleTest, WakingElsewhereGoesToTheInterior)
{
    level->name = "ExteriorZone1";
    // Day 5 is past the first morning, which has news in any case, so here the notification has to
    // come from the deferred flag, which is used up by it.
    game.DaysPassed = 5;
    game.phoneNotificationDeferred = true;
    game.OnWakeUp(TransitionEvent{});
    // The change of level is only queued at this point, so the test reads the pending level and
    // not the current one.
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Interior");
    EXPECT_EQ(game.previousLevelName, "ExteriorZone1");
    EXPECT_TRUE(game.phoneNotification);
    EXPECT_FALSE(game.phoneNotificationDeferred);
}
