/*
 * Declares a script that holds no fields and whose Start and Stop have empty bodies.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PlateBBBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlateBBBehaviour)

public:
    explicit PlateBBBehaviour(ScriptComponent* owner);
    ~PlateBBBehaviour() override;

    void Start() override;
    void Stop() override;
};
