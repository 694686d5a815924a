/*
 * Declares a script without fields of its own; its Start and Stop overrides have empty bodies.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class EndDaySummaryBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDaySummaryBehaviour)

public:
    explicit EndDaySummaryBehaviour(ScriptComponent* owner);
    ~EndDaySummaryBehaviour() override;

    void Start() override;
    void Stop() override;
};
