/*
 * Simulates a fixed store of particles on the CPU and hands the live ones to the particle renderer
 * as instance data. Slots 0 to liveCount - 1 are live: spawning writes the slot just past them,
 * and removal swaps the last live particle into the gap. Update turns elapsed time into spawns,
 * ages the live particles, sorts them by view depth and pushes one draw item. Birth and motion go
 * through two function pointers, whose signatures the free functions here match. Start sizes the
 * store, so it has to run before a slot is used.
 */
#include "Engine/Graphics/Components/ParticleEmitter_2.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/ParticleRenderer.h"

using namespace VariableFlags;

// The emission parameters live in the settings block; their element names are
// the bare field names.
#define HW_SETTING(field, code, flags) HW_VARIABLE_NAMED(#field, settings.field, code, flags)

HW_REGISTER_VARIABLES(
    ParticleEmitter_2, HW_VARIABLE(isActive, TypeCode::Bool, Shown), HW_VARIABLE(Control_Blend, TypeCode::Bool, Shown),
    HW_VARIABLE(Spawning, TypeCode::Bool, Shown), HW_VARIABLE(Warm_Up_Time, TypeCode::Float, Shown),
    HW_VARIABLE(Blend_Ratio, TypeCode::Float, Shown | Range01), HW_VARIABLE(Texture, TypeCode::AssetName, Shown),
    HW_SETTING(Tint_Color, TypeCode::Vector3, Shown), HW_SETTING(Alpha, TypeCode::Float, Shown),
    HW_SETTING(Tint_Factor, TypeCode::Float, Shown), HW_SETTING(Scale, TypeCode::Vector2, Shown),
    HW_SETTING(Lifetime, TypeCode::Vector2, Shown), HW_SETTING(Acceleration, TypeCode::Vector3, Shown),
    HW_SETTING(Velocity, TypeCode::Vector2, Shown), HW_SETTING(Emit_Direction, TypeCode::Vector3, Shown),
    HW_SETTING(Emission_Rate, TypeCode::Float, Shown), HW_SETTING(Fade_Factor, TypeCode::Float, Shown),
    HW_SETTING(Emitter_Type, TypeCode::Enum, Shown), HW_SETTING(Angle_Horizontal, TypeCode::Vector2, Shown),
    HW_SETTING(Angle_Vertical, TypeCode::Vector2, Shown), HW_SETTING(Line_Vector, TypeCode::Vector3, Shown),
    HW_SETTING(Disc_radius, TypeCode::Float, Shown), HW_SETTING(Ring_normal, TypeCode::Vector3, Shown),
    HW_SETTING(Ring_radius, TypeCode::Float, Shown))

namespace
{
constexpr float kEpsilon = 1.1920929e-7f;
// Pi / 180: 90 degrees becomes about 1.5708 radians.
constexpr float kDegToRad = 0.017453292f;

// A vector too short to have a direction gives zero instead of a division by almost nothing, so
// callers get no offset or no velocity from it.
Vec3 SafeNormalize(const Vec3& v)
{
    const float len = v.Length();
    return len <= kEpsilon ? Vec3(0, 0, 0) : v / len;
}

// Shared last step of the emit functions, which set only position and velocity themselves. life
// and initialLife take the same random draw, because the fading updates divide by initialLife to
// spread their change over the whole life.
void Finish(Particle& p, const ParticleSettings& s)
{
    p.acceleration = s.Acceleration;
    p.scale = s.Scale;
    p.colour = Vec4(s.Tint_Color.x, s.Tint_Color.y, s.Tint_Color.z, s.Alpha);
    p.life = p.initialLife = RandomRange<float>(s.Lifetime.x, s.Lifetime.y);
    p.fadeFactor = s.Fade_Factor;
}

// Velocity is advanced first and the position uses the new value: from rest, with acceleration 10
// and dt 0.1, velocity becomes 1 and the particle moves 0.1 in the same step.
void DefaultMotion(Particle& p, float dt)
{
    p.velocity += p.acceleration * dt;
    p.position += p.velocity * dt;
    p.life -= dt;
}
} // namespace

void EmitParticlePoint(Particle& p, const ParticleSettings& s, const Transform& t)
{
    const Vec3 n = SafeNormalize(s.Emit_Direction);
    const Vec3 right = SafeNormalize(n.Cross(Vec3(0, 1, 0)));
    const Vec3 up = SafeNormalize(right.Cross(n));
    // Only the width of each angle range counts, centred on Emit_Direction: a range of 30 to 90
    // degrees gives a deviation between -30 and 30.
    const float hs = (s.Angle_Horizontal.y - s.Angle_Horizontal.x) / 2.0f;
    const float vs = (s.Angle_Vertical.y - s.Angle_Vertical.x) / 2.0f;
    const float h = RandomRange<float>(-hs, hs) * kDegToRad;
    const float v = RandomRange<float>(-vs, vs) * kDegToRad;
    const Vec3 d1 = SafeNormalize(n * std::cos(h) + right * std::sin(h));
    const Vec3 d2 = SafeNormalize(d1 * std::cos(v) + up * std::sin(v));
    p.position = t.trans_;
    p.velocity = d2 * RandomRange<float>(s.Velocity.x, s.Velocity.y);
    Finish(p, s);
}

void EmitParticleLine(Particle& p, const ParticleSettings& s, const Transform& t)
{
    // The factor runs from -1 to 1, so the line reaches Line_Vector to both sides of the entity:
    // with (1, 0, 0) at x = 5, particles start between 4 and 6.
    p.position = t.trans_ + s.Line_Vector * RandomRange<float>(-1.0f, 1.0f);
    // Emit_Direction is used at its own length here, so that length multiplies the drawn speed.
    p.velocity = s.Emit_Direction * RandomRange<float>(s.Velocity.x, s.Velocity.y);
    Finish(p, s);
}

void EmitParticleDisc(Particle& p, const ParticleSettings& s, const Transform& t)
{
    Vec3 a, b;
    ComputeOrthonormalBasis(s.Emit_Direction, a, b);
    const float theta = RandomRange<float>(0.0f, 6.2831855f);
    const float r = RandomRange<float>(0.0f, s.Disc_radius);
    // A random angle picks a direction in the plane of the basis, and r then picks the distance
    // from the centre, up to Disc_radius.
    p.position = t.trans_ + SafeNormalize(a * std::cos(theta) + b * std::sin(theta)) * r;
    p.velocity = s.Emit_Direction * RandomRange<float>(s.Velocity.x, s.Velocity.y);
    Finish(p, s);
}

void EmitParticleRing(Particle& p, const ParticleSettings& s, const Transform& t)
{
    // The basis is recomputed per particle: the settings block stays read-only
    // while several emitters run on the workers.
    Vec3 u, v;
    ComputeOrthonormalBasis(s.Ring_normal, u, v);
    const float theta = RandomRange<float>(0.0f, 6.2831855f);
    p.position = t.trans_ + SafeNormalize(u * std::cos(theta) + v * std::sin(theta)) * s.Ring_radius;
    // Particles fly straight out from the centre. With a radius of 0 there is no outward
    // direction, and the velocity is zero.
    p.velocity = SafeNormalize(p.position - t.trans_) * RandomRange<float>(s.Velocity.x, s.Velocity.y);
    Finish(p, s);
}

void UpdateParticleDefault(Particle& p, const ParticleSettings&, float dt)
{
    DefaultMotion(p, dt);
}

void UpdateParticleFade(Particle& p, const ParticleSettings& s, float dt)
{
    // Takes off the share of Alpha that belongs to dt, so the fade ends together with the life:
    // Alpha 1 and a life of 2 seconds lose 0.25 in a step of 0.5.
    p.colour.w -= s.Alpha / p.initialLife * dt;
    DefaultMotion(p, dt);
}

void UpdateParticleShrinkFade(Particle& p, const ParticleSettings& s, float dt)
{
    p.scale.x -= s.Scale.x / p.initialLife * dt;
    p.scale.y -= s.Scale.y / p.initialLife * dt;
    p.colour.w -= s.Alpha / p.initialLife * dt;
    DefaultMotion(p, dt);
}

void UpdateParticleFadeJitter(Particle& p, const ParticleSettings& s, float dt)
{
    // The random change adds up from call to call, so the drift along z wanders instead of
    // trembling around the configured acceleration.
    p.acceleration.z += RandomRange<float>(-2.0f, 2.0f);
    const float r = RandomRange<float>(0.1f, 0.2f);
    p.scale.x += r;
    p.scale.y += r;
    p.colour.w -= s.Alpha / p.initialLife * dt;
    DefaultMotion(p, dt);
}

float ParticleEmitter_2::Step() const
{
    const float rate = settings.Emission_Rate;
    // Written as a negated comparison so that NaN is caught too; an infinite rate is refused
    // because its step would be 0.
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return 0.0f;
    return 1.0f / rate;
}

// Fills the first free slot and makes it live. There is no bounds check here: callers must make
// sure that liveCount is below kMaxParticles.
void ParticleEmitter_2::Emit()
{
    if (emitFunction)
        emitFunction(particles[liveCount], settings, *transform);
    ++liveCount;
}

void ParticleEmitter_2::Start()
{
    const ScopedRandomEngine own(random);
    particles.assign(kMaxParticles, Particle(Vec4(1, 1, 1, 1), Vec3(), Vec3(), 0.0f));
    liveCount = 0;
    emissionAccumulator = Warm_Up_Time;
    const float step = Step();
    // A rate that cannot emit has no warm-up; the loop would never end.
    if (step <= 0.0f)
        return;
    // Each round spawns at most one particle and ages all live ones by one step, as if the time
    // had really passed. A warm-up of 1 second at rate 4 runs three rounds of 0.25; the 0.25 left
    // over stays in the accumulator for Update.
    while (emissionAccumulator > step)
    {
        if (liveCount < kMaxParticles && isActive)
            Emit();
        emissionAccumulator -= step;
        for (std::uint32_t i = 0; i < liveCount; ++i)
            UpdateParticle(step, i);
    }
}

// liveCount stays as it is: the zero life makes UpdateParticle take the cleared slots out during
// later passes.
void ParticleEmitter_2::ResetParticles()
{
    for (Particle& p : particles)
        p = Particle(Vec4(0, 0, 0, 0), Vec3(), Vec3(), 0.0f);
}

void ParticleEmitter_2::UpdateParticle(float dt, std::uint32_t i)
{
    if (i >= liveCount || i >= particles.size())
        return;
    Particle& p = particles[i];
    // Life is tested before the step, so a particle that runs out during this call is removed by a
    // later one.
    if (p.life > 0.0f)
    {
        if (updateFunction)
            updateFunction(p, settings, dt);
    }
    else
    {
        // Filling the gap with the last live particle keeps the live range unbroken without
        // shifting the rest, at the cost of its order. Loops over the particles must therefore
        // read liveCount again on each turn.
        std::swap(p, particles[liveCount - 1]);
        --liveCount;
    }
}

std::vector<std::pair<const Particle*, float>> ParticleEmitter_2::SortParticles() const
{
    Vec3 pos, front;
    if (CameraBase* cam = CameraManager::Instance().GetActiveCamera())
    {
        pos = cam->position;
        front = SafeNormalize(cam->front);
    }
    std::vector<std::pair<const Particle*, float>> sorted;
    sorted.reserve(liveCount);
    // Depth is the distance along the view direction, not the straight distance. The pairs point
    // into the store, so they must be used before particles are spawned, removed or moved.
    for (std::uint32_t i = 0; i < liveCount; ++i)
        sorted.emplace_back(&particles[i], (particles[i].position - pos).Dot(front));
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

void ParticleEmitter_2::Update(float dt)
{
    if (!isActive)
        return;
    const ScopedRandomEngine own(random);
    if (particles.size() < kMaxParticles)
        Start(); // an emitter that never went through its start hook
    // Time is gathered only while spawning, so a pause in spawning does not end in a burst. At
    // rate 20, a dt of 0.12 emits two particles and carries about 0.02 over.
    if (Spawning)
    {
        const float step = Step();
        emissionAccumulator += dt;
        if (step > 0.0f)
            while (liveCount < kMaxParticles && emissionAccumulator > step)
            {
                Emit();
                emissionAccumulator -= step;
            }
    }
    if (liveCount == 0)
        return;
    for (std::uint32_t i = 0; i < liveCount; ++i)
        UpdateParticle(dt, i);
    const auto sorted = SortParticles();
    instanceMatrices.clear();
    instanceColours.clear();
    instanceScales.clear();
    instanceMatrices.reserve(sorted.size());
    instanceColours.reserve(sorted.size());
    instanceScales.reserve(sorted.size());
    // The three arrays are filled in the same far-to-near order, so one index describes the same
    // particle in each and nearer particles blend over farther ones.
    for (const auto& [p, depth] : sorted)
    {
        instanceMatrices.push_back(Mat4::Translation(p->position) * Mat4::Scale(p->scale.x, p->scale.y, 1.0f));
        instanceColours.push_back(p->colour);
        instanceScales.push_back(p->scale);
    }
    // Without a texture name nothing is drawn, but the simulation has already moved on.
    if (Texture.empty())
        return;
    ParticleDrawItem item;
    item.matrices = instanceMatrices;
    item.colours = instanceColours;
    item.scales = instanceScales;
    item.tintFactor = settings.Tint_Factor;
    item.count = liveCount;
    item.blendRatio = Blend_Ratio;
    const GLuint* tex = TextureManager::Instance().FindTexture(Texture);
    item.texture = tex ? *tex : 0;
    item.customBlend = Control_Blend;
    ParticleRenderer::Instance().Push(std::move(item));
}
