#pragma once

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SpawnPointBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(SpawnPointBehaviour)

public:
    explicit SpawnPointBehaviour(ScriptComponent* owner);
    ~SpawnPointBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool isEmpty = true;

    Handle placedFood; // the food piece lying on the spot
};
