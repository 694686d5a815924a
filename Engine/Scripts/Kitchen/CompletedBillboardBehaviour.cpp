/*
 * Animates a billboard through its remaining life, then destroys its entity. Start derives the
 * fade rate from lifeTime, so the life has to be set before it runs; a later change moves the end
 * but not the rate.
 */
#include "Engine/Scripts/Kitchen/CompletedBillboardBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(CompletedBillboardBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(floatUp, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(reduceAlphaOverTime, TypeCode::Bool, VariableFlags::Shown))

CompletedBillboardBehaviour::CompletedBillboardBehaviour(ScriptComponent* owner) : Script(owner)
{}

CompletedBillboardBehaviour::~CompletedBillboardBehaviour() = default;

void CompletedBillboardBehaviour::Start()
{
    transform = owner->owner->GetComponent<Transform>();
    billboard = owner->owner->GetComponent<BillboardComponent>();
    // A life of 0 or less ends at the first update: nothing to fade over.
    alphaRate = lifeTime > 0.0f ? 1.0f / lifeTime : 0.0f;
}

void CompletedBillboardBehaviour::Stop()
{}

void CompletedBillboardBehaviour::Update(double dt)
{
    const float step = static_cast<float>(dt);
    lifeTime -= step;
    // Scaled by the step, the climb is the same at any frame rate: about 21 units over a life of
    // 0.7.
    if (floatUp && transform)
        transform->trans_.y += 30.0f * step;
    // A life of 0.5 gives a rate of 2, so a step of 0.1 takes off 0.2, and an alpha of 1 reaches 0
    // as the life ends.
    if (reduceAlphaOverTime && billboard)
        billboard->m_alpha -= alphaRate * step;
    if (lifeTime < 0.0f)
        Destroy(owner->owner->GetHandle());
}
