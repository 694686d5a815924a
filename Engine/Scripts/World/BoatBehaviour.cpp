/*
 * Moves an entity up and down between its starting height and 10 units below. Start takes the
 * limits from the transform and sets the children's particle fade; Update then only turns and
 * steps.
 */
#include "Engine/Scripts/World/BoatBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"

HW_REGISTER_VARIABLES(BoatBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown))

BoatBehaviour::BoatBehaviour(ScriptComponent* owner) : Script(owner)
{}

BoatBehaviour::~BoatBehaviour() = default;

void BoatBehaviour::Start()
{
    Entity* entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    topHeight = transform ? transform->trans_.y : 0.0f;
    bottomHeight = topHeight - 10.0f;
    // Replaces any saved Speed, so each 10-unit leg takes 2.5 s.
    Speed = 4.0f;
    movingDown = true;
    if (const auto* hierarchy = entity->GetComponent<HierarchyComponent>())
        for (const Handle& child : hierarchy->children)
            if (Entity* c = child.Get<Entity>())
                if (auto* particles = c->GetComponent<ParticleEmitter_2>())
                    particles->updateFunction = UpdateParticleFade;
}

void BoatBehaviour::Stop()
{}

void BoatBehaviour::Update(double dt)
{
    if (!transform)
        return;
    float& y = transform->trans_.y;
    // The limits are tested before the step, so y can pass one by up to a step: with steps of 0.6
    // from 0 it reaches -10.2, then turns.
    if (y <= bottomHeight)
        movingDown = false;
    if (y >= topHeight)
        movingDown = true;
    const float step = Speed * static_cast<float>(dt);
    y += movingDown ? -step : step;
}
