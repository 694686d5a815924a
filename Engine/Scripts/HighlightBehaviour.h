/*
 * Declares a script without an Update or any data members of its own, only the lifecycle
 * overrides.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class HighlightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HighlightBehaviour)

public:
    explicit HighlightBehaviour(ScriptComponent* owner);
    ~HighlightBehaviour() override;

    void Start() override;
    void Stop() override;
};
