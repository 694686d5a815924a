#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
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

// Instanced GPU particles (up to 10,000 live) emitted from the entity.
class ParticleEmitter_2 : public Component<ParticleEmitter_2, Transform>
{
    HW_REFLECTED_CLASS(ParticleEmitter_2)

public:
    explicit ParticleEmitter_2(Entity* owner) : Component(owner), owner(owner) {}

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
};
