/*
 * A script that has no variables of its own and does nothing when it is started or stopped.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class VelmiraBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(VelmiraBehaviour)

public:
    explicit VelmiraBehaviour(ScriptComponent* owner);
    ~VelmiraBehaviour() override;

    void Start() override;
    void Stop() override;
};
