#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CountDownBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CountDownBehaviour)

public:
    explicit CountDownBehaviour(ScriptComponent* owner);
    ~CountDownBehaviour() override;

    void Start() override;
    void Stop() override;

    bool running = false;
    int digit = 3;              // 3, 2, 1, then 0 for the start picture
    float stepTimer = 0.0f;     // seconds in the current step
    bool longFirstStep = false; // the first step lasts 1.2 s
};
