// The day cycle: closing a day, the end-of-day screens and waking up.
#include <string>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/HUD/ClockBehaviour.h"
#include "Engine/Scripts/HUD/HeartBarBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"

using namespace GameDetail;

namespace
{
// The notice panel and the picture on its first child.
void SetNoticeVisible(bool visible)
{
    const Tag notice("EndDayNotice");
    SetUIActive(notice.First(), visible);
    SetUIActive(ChildAt(notice.First(), 0), visible);
}

// A missing current level counts as not being in the interior, so OnWakeUp then takes the
// ChangeLevel path.
bool InInterior()
{
    const Level* level = Application::Instance().m_currentLevel;
    return level && level->name == "Interior";
}
} // namespace

// Turns the clock time left until 20:00 into sales time at 0.2 seconds per game minute. At 17:30
// that is 3 * 60 - 30 = 150 minutes, so 30 seconds; at 20:15 it is -15 minutes, which is raised to
// 0.
float UnsoldBusinessSeconds(int hour, int minute)
{
    const int minutes = (20 - hour) * 60 - minute;
    const float seconds = static_cast<float>(minutes) * 0.2f;
    return seconds < 0.0f ? 0.0f : seconds;
}

void GameController::EndDay()
{
    uiState = "EndDaySummary";
    DaysPassed = AddClamped(DaysPassed, 1);
    clockRunning = false;
    endDayWarningGiven = false;
    keepPlayerPosition = true;
    // What the rest of the business day would have sold is sold at once.
    NPCManager& npcs = NPCManager::Instance();
    // The lower bound keeps hours after midnight out: at 2:00 the formula would count 18 hours and
    // sell more than a day that runs from 5:00.
    if (hour >= 5 && hour <= 20)
        npcs.UpdateSales(UnsoldBusinessSeconds(hour, minute), true);
    // The reset must follow the closing sales, and the save comes last so that it sees the new day
    // count and the cleared earnings.
    npcs.ResetDay();
    todayEarnings = 0;
    SaveGame();
}

void GameController::OnShowEndDaySummary(const TransitionEvent&)
{
    ShowPlayerHUD();
    ShowTagged(Tag("EndDaySummary"), true);
    // The handler removes itself, so it runs once per subscription; the other transition handlers
    // here end the same way.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnShowEndDaySummary, this);
}

void GameController::OnShowEndDayNotice(const TransitionEvent&)
{
    ShowPlayerHUD();
    uiState = "EndDayNotice";
    ShowTagged(Tag("EndDaySummary"), false);
    SetNoticeVisible(true);
    static const int sound = AudioManager::Instance().GetSoundIndex("Audio_EndofDay.wav");
    PlayOnce(sound, 0.4f);
    HW_LOG("Called end day summary");
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnShowEndDayNotice, this);
}

void GameController::OnWakeUp(const TransitionEvent&)
{
    // Read once at the start because it decides two things: whether the kitchen is cleared, and
    // whether the level has to change at the end.
    const bool interior = InInterior();
    if (interior)
    {
        ClearStove();
        ClearKitchen();
        ClearTableFoods();
        ClearBBQ();
        dishInputs.clear();
    }

    // Uses the current maximum, so a raise made by ShowRestorationPlan shows up as full hearts in
    // the morning.
    hearts = maxHearts;
    if (HeartBarBehaviour* bar = ScriptOf<HeartBarBehaviour>(Tag("HeartBar").First()))
        bar->Refresh();

    for (Entity* block : Tag("LevelBlock").All())
        if (ColliderComponent* collider = block->GetComponent<ColliderComponent>())
            collider->active = false;

    ShowTagged(Tag("EndDaySummary"), false);
    SetNoticeVisible(false);

    uiState = "PlayerCamera";
    playEnabled = true;
    clockRunning = true;
    AdvanceWeekday();

    // The town is built one stage per night; a stage further ahead stays
    // pending for the following nights.
    if (townLevel < pendingTownLevel)
    {
        // With townLevel 1 and pendingTownLevel 3, this morning gives 2 and the next one 3.
        ++townLevel;
        stageNewsPending = true;
    }

    ClockBehaviour* clock = ScriptOf<ClockBehaviour>(Tag("Clock").First());
    if (clock)
    {
        clock->RefreshDayCounter();
        clock->shownMinute = 0;
    }
    hour = 6;
    minute = 0;
    clockTimer = 0.0f;

    static const int sound = AudioManager::Instance().GetSoundIndex("Audio_WakeUp.wav");
    PlayOnce(sound, 0.2f);

    // ShowRestorationPlan sets the deferred flag when it runs during the end-of-day summary; the
    // notification is raised here and the flag is used up.
    if (phoneNotificationDeferred || DaysPassed == 2)
    {
        phoneNotification = true;
        phoneNotificationDeferred = false;
    }

    SaveGame();

    // Outside the interior the level is changed; inside it the level stays loaded and the player
    // is just moved to a fixed spot.
    if (!interior)
        ChangeLevel("Interior");
    else if (player)
        if (Transform* transform = player->GetComponent<Transform>())
            transform->trans_ = Vec3{374.818f, 101.5f, 290.31f};

    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnWakeUp, this);
}

void GameController::AdvanceWeekday()
{
    static const char* const Days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (std::size_t i = 0; i < 7; ++i)
        if (weekday == Days[i])
        {
            // The remainder wraps Sunday (index 6) to Monday (index 0). The return is needed,
            // since the new name would match again on the next pass. A weekday that matches no
            // name stays as it is.
            weekday = Days[(i + 1) % 7];
            return;
        }
}
