#pragma once

#include <utility>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BenchBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BenchBehaviour)

public:
    explicit BenchBehaviour(ScriptComponent* owner);
    ~BenchBehaviour() override;

    // Registers the bench's two seats with the NPC manager, where strolling
    // customers find them; Stop takes them out again.
    void Start() override;
    void Stop() override;

    // World seat point and approach point of seat 0 or 1, from the bench's
    // Transform as it is now.
    std::pair<Vec3, Vec3> SeatPoints(int seat) const;
};
