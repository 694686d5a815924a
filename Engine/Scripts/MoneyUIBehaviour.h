/*
 * A script whose start and stop do nothing, with an empty table of reflected variables.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class MoneyUIBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MoneyUIBehaviour)

public:
    explicit MoneyUIBehaviour(ScriptComponent* owner);
    ~MoneyUIBehaviour() override;

    void Start() override;
    void Stop() override;
};
