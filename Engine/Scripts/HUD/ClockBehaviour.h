#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;

// The game clock: advances the game's hour and minute (one minute per 0.2 s
// of scaled time), shows them, stops in the end-of-day states and while
// cooking in the kitchen, raises the midnight warning and, at 00:30, sends
// the player to sleep.
class ClockBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ClockBehaviour)

public:
    explicit ClockBehaviour(ScriptComponent* owner);
    ~ClockBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;
    void LateUpdate(double dt) override;

    // Writes DaysPassed modulo 100 as two digits into the day-counter texts.
    void RefreshDayCounter();
    // The hour, the quarter-hour minute and the weekday texts.
    void RefreshDisplay();

    int shownMinute = 0; // the minute on display, a quarter hour; waking resets it

private:
    void Tick(double dt);
    void CheckMidnight();
    void SetColour(bool running);
    void WriteTexts();

    GameController* game = nullptr;
};
