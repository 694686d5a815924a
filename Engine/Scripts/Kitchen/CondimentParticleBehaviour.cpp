/*
 * Runs a particle effect on the entity's own emitter for a limited time. Start installs the emit
 * and update functions; Update counts lifeTime down, then switches the emitter off and destroys
 * the entity.
 */
#include "Engine/Scripts/Kitchen/CondimentParticleBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(CondimentParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

CondimentParticleBehaviour::CondimentParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

CondimentParticleBehaviour::~CondimentParticleBehaviour() = default;

void CondimentParticleBehaviour::Start()
{
    if (ParticleEmitter_2* emitter = owner->owner->GetComponent<ParticleEmitter_2>())
    {
        emitter->updateFunction = UpdateParticleShrinkFade;
        emitter->emitFunction = EmitParticleDisc;
    }
}

void CondimentParticleBehaviour::Stop()
{}

void CondimentParticleBehaviour::Update(double dt)
{
    lifeTime -= static_cast<float>(dt);
    // A rest of exactly 0 still lives on: from 0.7 in steps of 0.25 it goes 0.45, 0.2, -0.05 and
    // ends at the third update.
    if (lifeTime >= 0.0f)
        return;
    if (ParticleEmitter_2* emitter = owner->owner->GetComponent<ParticleEmitter_2>())
        emitter->isActive = false;
    Destroy(owner->owner->GetHandle());
}
