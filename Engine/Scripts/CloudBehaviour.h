/*
 * Declares a script with one reflected float, Speed, which stays at 10 unless a saved or edited
 * value replaces it.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CloudBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CloudBehaviour)

public:
    explicit CloudBehaviour(ScriptComponent* owner);
    ~CloudBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float Speed = 10.0f;
};
