/*
 * Raises and fades a model until its lifetime is spent, then destroys the entity. Start caches the
 * components, sets the particle functions and fixes the fade rate that Update applies.
 */
#include "Engine/Scripts/World/FarmParticleBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Scripts/ScriptLife.h"

HW_REGISTER_VARIABLES(FarmParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

FarmParticleBehaviour::FarmParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

FarmParticleBehaviour::~FarmParticleBehaviour() = default;

void FarmParticleBehaviour::Start()
{
    Entity* entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    renderer = entity->GetComponent<ModelRenderer>();
    if (auto* particles = entity->GetComponent<ParticleEmitter_2>())
    {
        particles->updateFunction = UpdateParticleFadeJitter;
        particles->emitFunction = EmitParticleRing;
    }
    // Depends on lifeTime before the countdown begins; computed later, it would see only the time
    // left.
    alphaRate = FadeRate(lifeTime);
}

void FarmParticleBehaviour::Stop()
{}

void FarmParticleBehaviour::Update(double dt)
{
    const float step = static_cast<float>(dt);
    lifeTime -= step;
    if (renderer)
        renderer->m_alpha -= alphaRate * step;
    if (transform)
        transform->trans_.y += 10.0f * step;
    // A lifetime of exactly zero lasts one more update. The default 2 s lifts the model about 20
    // units.
    if (lifeTime < 0.0f)
        DestroyOwner(*this);
}
