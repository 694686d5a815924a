/*
 * Animates an entity's scale as a small state machine. Play starts or stops it, and Update turns
 * the time left in the phase into a factor on the base scale that Start recorded. Phase 1 grows
 * once, then phases 4 and 3 alternate, or phase 2 ends the run when PlayOnce is set. Start has to
 * come before Play, because it finds the scale to write and clears any running pulse.
 */
#include "Engine/Scripts/Menus/BtnPulse.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/Menus/MenuControls.h"

HW_REGISTER_VARIABLES(BtnPulse,
                      HW_VARIABLE(ScaleModifier, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(HalfDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(PlayOnce, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

BtnPulse::BtnPulse(ScriptComponent* owner) : Script(owner)
{}

BtnPulse::~BtnPulse() = default;

void BtnPulse::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    Transform* transform = entity ? entity->GetComponent<Transform>() : nullptr;
    // local_ picks which of the transform's two scales is animated. The address is kept, so the
    // choice is not made again until the next Start.
    pulseScale = transform ? (transform->local_ ? &transform->lsca_ : &transform->sca_) : nullptr;
    if (pulseScale)
        baseScale = *pulseScale;
    pulsing = false;
    pulsePhase = 0;
}

void BtnPulse::Stop()
{}

void BtnPulse::Play(bool on)
{
    // Callers can pass the selection state every frame: a repeated true leaves phase and timer
    // alone, and the change to false restores the base scale.
    if (pulsing)
    {
        if (!on)
        {
            if (pulseScale)
                *pulseScale = baseScale;
            pulsePhase = 0;
        }
        pulsing = on;
        return;
    }
    pulsing = on;
    if (on)
    {
        pulseTimer = HalfDuration;
        pulsePhase = 1;
    }
}

void BtnPulse::Update(double dt)
{
    if (!pulsing)
        return;
    const float t = pulseTimer;
    const float m = ScaleModifier;
    const float h = HalfDuration;
    // A zero half duration has no swing to show: the scale stays at the base.
    const bool timed = h > 0.0f;
    bool scaled = false;
    float f = 1.0f;
    switch (pulsePhase)
    {
    case 1:
        if (t > 0.0f)
        {
            // With the defaults 0.07 and 0.7, t falls from 0.7 to 0 and the factor climbs from 1
            // to 1.07; at t = 0.35 it is 1.035.
            f = timed ? (1.0f - t / h) * m + 1.0f : 1.0f;
            scaled = true;
        }
        else
        {
            // Later swings cover twice the distance, so they get twice the time.
            pulseTimer = 2.0f * h;
            pulsePhase = PlayOnce ? 2 : 4;
        }
        break;
    case 2:
        if (t > 0.0f)
        {
            f = timed ? m * t / h + (1.0f - m) : 1.0f;
            scaled = true;
        }
        else
            pulsing = false;
        break;
    case 4:
        if (t > 0.0f)
        {
            // Starts where the growth ended: 0.07 * 1.4 / 0.7 + 0.93 = 1.07, then falls to 0.93 at
            // t = 0. Phase 3 runs the same range upwards, so the swings join without a jump.
            f = timed ? m * t / h + (1.0f - m) : 1.0f;
            scaled = true;
        }
        else
        {
            pulsePhase = 3;
            pulseTimer = 2.0f * h;
        }
        break;
    case 3:
        if (t > 0.0f)
        {
            f = timed ? (1.0f - t / (2.0f * h)) * 2.0f * m + (1.0f - m) : 1.0f;
            scaled = true;
        }
        else
        {
            pulsePhase = 4;
            pulseTimer = 2.0f * h;
        }
        break;
    default:
        break;
    }
    if (scaled && pulseScale)
        *pulseScale = Vec3{baseScale.x * f, baseScale.y * f, baseScale.z * f};
    pulseTimer -= static_cast<float>(dt);
}
