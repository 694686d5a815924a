/*
 * Declares a script that keeps no data and does no work when it starts or stops.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class EndDayWarningBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDayWarningBehaviour)

public:
    explicit EndDayWarningBehaviour(ScriptComponent* owner);
    ~EndDayWarningBehaviour() override;

    void Start() override;
    void Stop() override;
};
