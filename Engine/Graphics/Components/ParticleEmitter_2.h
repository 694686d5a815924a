#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;

// The emitter's parameters, handed as one block to the emit and update
// functions.
struct ParticleSettings
{
    Vec3 Ring_normal{0.0f, 1.0f, 0.0f};
    float Ring_radius = 0.0f;
    Vec3 ringBasisU{0.0f, 0.0f, 0.0f};
    Vec3 ringBasisV{0.0f, 0.0f, 0.0f};
    // Normal the basis was computed for; zero, so the first ring emission
    // computes it.
    Vec3 ringBasisNormal{0.0f, 0.0f, 0.0f};
    Vec3 Emit_Direction{0.0f, 1.0f, 0.0f};
    Vec2 Angle_Horizontal{0.0f, 360.0f};
    Vec2 Angle_Vertical{0.0f, 360.0f};
    Vec3 Tint_Color{1.0f, 1.0f, 1.0f};
    Vec2 Scale{1.0f, 1.0f};
    Vec2 Lifetime{1.0f, 1.0f};
    Vec3 Acceleration{0.0f, 0.0f, 0.0f};
    Vec2 Velocity{1.0f, 1.0f};
    Vec3 Line_Vector{1.0f, 0.0f, 0.0f};
    float Disc_radius = 0.0f;
    float Tint_Factor = 0.0f;
    float Alpha = 1.0f;
    float Fade_Factor = 1.0f;
    float Emission_Rate = 1.0f;
    // 0 Point, 1 Line, 2 Disc, 3 Ring, 4 Custom.
    std::int32_t Emitter_Type = 0;
};

class Transform;

struct Particle
{
    Particle() = default;
    Particle(const Vec4& colour, const Vec3& position, const Vec3& velocity, float life)
        : colour(colour), position(position), velocity(velocity), life(life)
    {}
    Vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f, 0.0f, 0.0f};
    Vec3 acceleration{0.0f, 0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
    float life = 0.0f;
    float initialLife = 0.0f;
    float fadeFactor = 0.0f;
};

using ParticleEmitFunction = void (*)(Particle& slot, const ParticleSettings& settings, const Transform& transform);
using ParticleUpdateFunction = void (*)(Particle& particle, const ParticleSettings& settings, float dt);

void EmitParticlePoint(Particle& p, const ParticleSettings& s, const Transform& t);
void EmitParticleLine(Particle& p, const ParticleSettings& s, const Transform& t);
void EmitParticleDisc(Particle& p, const ParticleSettings& s, const Transform& t);
void EmitParticleRing(Particle& p, const ParticleSettings& s, const Transform& t);
void UpdateParticleDefault(Particle& p, const ParticleSettings& s, float dt);
void UpdateParticleFade(Particle& p, const ParticleSettings& s, float dt);
void UpdateParticleShrinkFade(Particle& p, const ParticleSettings& s, float dt);
void UpdateParticleFadeJitter(Particle& p, const ParticleSettings& s, float dt);

// Instanced GPU particles (up to 10,000 live) emitted from the entity.
class ParticleEmitter_2 : public Component<ParticleEmitter_2, Transform>
{
    HW_REFLECTED_CLASS(ParticleEmitter_2)

public:
    explicit ParticleEmitter_2(Entity* owner) : Component(owner), owner(owner) {}

    static constexpr std::uint32_t kMaxParticles = 10000;

    // Render-preparation pass; dt 0 while paused.
    void Update(float dt);
    void UpdateParticle(float dt, std::uint32_t index);
    // Live particles with their depth along the active camera's view, far first.
    std::vector<std::pair<const Particle*, float>> SortParticles() const;
    void ResetParticles();
    // Fills the store and runs the warm-up.
    void Start();
    // No stop hook: the store lives as long as the component.
    void Stop() {}

    Entity* owner;
    ParticleSettings settings;
    bool isActive = true;
    std::vector<Mat4> instanceMatrices;
    std::vector<Vec4> instanceColours;
    std::vector<Vec2> instanceScales;
    std::uint32_t liveCount = 0;
    std::string Texture;
    float emissionAccumulator = 0.0f;
    float Warm_Up_Time = 0.0f;
    float Blend_Ratio = 0.0f;
    bool Spawning = true;
    bool Control_Blend = false;
    ParticleUpdateFunction updateFunction = UpdateParticleDefault;
    ParticleEmitFunction emitFunction = EmitParticlePoint;
    std::vector<Particle> particles;
    // The emitter's own draws: its pass may run on any thread. Seeded from
    // the creating thread's generator.
    std::mt19937 random{ThreadRandomEngine()()};

private:
    void Emit();
    // 1 / Emission_Rate, or 0 when the rate cannot emit (zero, negative or not a number).
    float Step() const;
};
