/*
 * Declares a script that holds no variables and does nothing on Start or Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class DaylightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(DaylightBehaviour)

public:
    explicit DaylightBehaviour(ScriptComponent* owner);
    ~DaylightBehaviour() override;

    void Start() override;
    void Stop() override;
};
