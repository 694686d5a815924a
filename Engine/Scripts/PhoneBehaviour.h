/*
 * Declares a script that holds four float settings, reflected by name; the mixed capitalisation is
 * part of the saved names, so keep it.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PhoneBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PhoneBehaviour)

public:
    explicit PhoneBehaviour(ScriptComponent* owner);
    ~PhoneBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float Speed = 0.0f;
    float FadeSpeed = 0.0f;
    float MsgDelay = 0.0f;
    float uimovespeed = 0.0f;
};
