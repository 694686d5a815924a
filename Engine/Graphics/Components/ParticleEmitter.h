#pragma once

#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;

// Spawns entities of an archetype as particles at a fixed rate.
class ParticleEmitter : public Component<ParticleEmitter, Transform>
{
    HW_REFLECTED_CLASS(ParticleEmitter)

public:
    explicit ParticleEmitter(Entity* owner) : Component(owner), owner(owner) {}

    // Start and stop hooks: nothing to prepare or release.
    void Start() {}
    void Stop() {}

    Entity* owner;
    std::string archetypeToSpawn;
    float emissionRate = 10.0f;
    float emissionForce = 50.0f;
    float radius = 0.0f;
    float particleLifeTime = 3.0f;
    bool isPlaying = true;
    bool fadeOverTime = true;
    Vec3 emissionDirection{0.0f, 1.0f, 0.0f};
    float emissionTimer = 0.0f;
};
