#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ClockBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ClockBehaviour)

public:
    explicit ClockBehaviour(ScriptComponent* owner);
    ~ClockBehaviour() override;

    void Start() override;
    void Stop() override;

    // Writes DaysPassed modulo 100 as two digits into the day-counter texts.
    void RefreshDayCounter();

    float timer = 0.0f; // the script's own minute timer; waking resets it
};
