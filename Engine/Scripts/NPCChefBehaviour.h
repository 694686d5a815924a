/*
 * Declares a script without fields of its own, whose Start and Stop are empty.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class NPCChefBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NPCChefBehaviour)

public:
    explicit NPCChefBehaviour(ScriptComponent* owner);
    ~NPCChefBehaviour() override;

    void Start() override;
    void Stop() override;
};
