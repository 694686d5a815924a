#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The midnight warning panel: confirm gives the player back the view the warning interrupted, restarts play and the clock, and removes the panel.
class EndDayWarningBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDayWarningBehaviour)

public:
    explicit EndDayWarningBehaviour(ScriptComponent* owner);
    ~EndDayWarningBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;
};
