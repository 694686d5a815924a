#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class HeartBarBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HeartBarBehaviour)

public:
    explicit HeartBarBehaviour(ScriptComponent* owner);
    ~HeartBarBehaviour() override;

    void Start() override;
    void Stop() override;

    // Shows the bar's picture for the pending town stage and the hearts.
    void Refresh();
};
