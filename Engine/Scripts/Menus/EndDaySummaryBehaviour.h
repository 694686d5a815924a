#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The end-of-day summary: confirm shows the first notice of the day, or wakes the player when there is none.
class EndDaySummaryBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDaySummaryBehaviour)

public:
    explicit EndDaySummaryBehaviour(ScriptComponent* owner);
    ~EndDaySummaryBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;
};
