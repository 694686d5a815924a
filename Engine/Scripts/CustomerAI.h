#pragma once

#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CustomerAI : public Script
{
    HW_REFLECTED_VARIABLES(CustomerAI)

public:
    explicit CustomerAI(ScriptComponent* owner);
    ~CustomerAI() override;

    // The table is empty; the element holds one child "Patrol" naming the
    // patrol path the customer walks (empty when it has none).
    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;

    // Index of the patrol path in the patrol path table, -1 when none.
    int patrolIndex = -1;
    // That path's points; a customer with a path is a patrol walker.
    const std::vector<Vec3>* patrolPath = nullptr;
};
