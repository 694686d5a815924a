/*
 * Declares a script with an empty variable table and empty Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class AutoTransparent : public Script
{
    HW_REFLECTED_SCRIPT(AutoTransparent)

public:
    explicit AutoTransparent(ScriptComponent* owner);
    ~AutoTransparent() override;

    void Start() override;
    void Stop() override;
};
