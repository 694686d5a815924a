/*
 * Declares a reflected script with no fields, whose behaviour is what Script provides, as Start
 * and Stop are empty.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ExteriorPointLightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ExteriorPointLightBehaviour)

public:
    explicit ExteriorPointLightBehaviour(ScriptComponent* owner);
    ~ExteriorPointLightBehaviour() override;

    void Start() override;
    void Stop() override;
};
