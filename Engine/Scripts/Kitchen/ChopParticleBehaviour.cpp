/*
 * Runs a short-lived particle effect whose emitters sit on child entities. Start installs their
 * emit and update functions, and Update counts lifeTime down, switches the emitters off and
 * destroys the entity. The countdown runs on the reflected variable itself, so the starting life
 * is not kept.
 */
#include "Engine/Scripts/Kitchen/ChopParticleBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(ChopParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

ChopParticleBehaviour::ChopParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

ChopParticleBehaviour::~ChopParticleBehaviour() = default;

void ChopParticleBehaviour::Start()
{
    for (Handle child : ChildrenOf(owner->owner))
        if (ParticleEmitter_2* emitter = ComponentOf<ParticleEmitter_2>(EntityOf(child)))
        {
            emitter->updateFunction = UpdateParticleFade;
            emitter->emitFunction = EmitParticleLine;
        }
}

void ChopParticleBehaviour::Stop()
{}

void ChopParticleBehaviour::SetColor(float r, float g, float b)
{
    std::size_t i = 0;
    // The index counts children, not emitters: a child without an emitter still takes up a
    // position, so the child order decides what is tinted.
    for (Handle child : ChildrenOf(owner->owner))
        if (i++ >= 2)
            if (ParticleEmitter_2* emitter = ComponentOf<ParticleEmitter_2>(EntityOf(child)))
                emitter->settings.Tint_Color = Vec3(r, g, b);
}

void ChopParticleBehaviour::Update(double dt)
{
    lifeTime -= static_cast<float>(dt);
    if (lifeTime >= 0.0f)
        return;
    for (Handle child : ChildrenOf(owner->owner))
        if (ParticleEmitter_2* emitter = ComponentOf<ParticleEmitter_2>(EntityOf(child)))
            emitter->isActive = false;
    Destroy(owner->owner->GetHandle());
}
