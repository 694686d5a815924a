/*
 * Declares a script that adds no state to Script and does nothing when started or stopped.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class NPCFishingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NPCFishingBehaviour)

public:
    explicit NPCFishingBehaviour(ScriptComponent* owner);
    ~NPCFishingBehaviour() override;

    void Start() override;
    void Stop() override;
};
