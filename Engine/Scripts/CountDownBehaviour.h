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
};
