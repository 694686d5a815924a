/*
 * Declares a script that adds no state of its own and whose Start and Stop do nothing.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class EndDayNoticeBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDayNoticeBehaviour)

public:
    explicit EndDayNoticeBehaviour(ScriptComponent* owner);
    ~EndDayNoticeBehaviour() override;

    void Start() override;
    void Stop() override;
};
