#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ShopQueueBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ShopQueueBehaviour)

public:
    explicit ShopQueueBehaviour(ScriptComponent* owner);
    ~ShopQueueBehaviour() override;

    void Start() override;
    void Stop() override;
    // Debug points at StartPos, EndPos and Support.
    void DrawEditor() override;

    // Reflected variables, saved under these names.
    Vec3 StartPos = Vec3(0.0f, 0.0f, 0.0f);
    Vec3 EndPos = Vec3(0.0f, 0.0f, 0.0f);
    Vec3 Support = Vec3(0.0f, 0.0f, 0.0f);
    float MaxCount = 0.0f;

    // Customers assigned to the queue; each raises it on choosing the queue
    // and lowers it on leaving.
    int customerCount = 0;
};
