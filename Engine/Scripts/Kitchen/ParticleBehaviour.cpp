/*
 * Moves, shrinks and fades an effect entity, then destroys it when its time is up. Start turns the
 * initial scale and alpha into constant rates per second, and Update applies them with the elapsed
 * step. The rates are not recomputed, so changing lifeTime after Start moves the end but not the
 * speed of shrinking or fading.
 */
#include "Engine/Scripts/Kitchen/ParticleBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(ParticleBehaviour,
                      HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(reduceSizeOverTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeOverTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(velocity, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

ParticleBehaviour::ParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

ParticleBehaviour::~ParticleBehaviour() = default;

void ParticleBehaviour::Start()
{
    Entity* e = owner->owner;
    // A life of 0 or less ends at the first update; its rates stay 0
    // rather than infinite.
    const bool timed = lifeTime > 0.0f;
    // A scale of 4 with a lifeTime of 2 gives a rate of 2 per second, which reaches 0 just as the
    // life ends.
    if (reduceSizeOverTime)
        if (const Transform* t = e->GetComponent<Transform>(); t && timed)
            shrinkRate = t->sca_ / lifeTime;
    if (fadeOverTime)
    {
        fadeRate = 0.0f;
        // The model is preferred over the UI picture, in the same order as in Update, so the rate
        // is applied to the alpha it was computed from.
        if (const ModelRenderer* model = e->GetComponent<ModelRenderer>())
            fadeRate = timed ? model->m_alpha / lifeTime : 0.0f;
        else if (const UIRenderer* ui = e->GetComponent<UIRenderer>())
            fadeRate = timed ? ui->m_alpha / lifeTime : 0.0f;
        else
            fadeOverTime = false;
    }
}

void ParticleBehaviour::Stop()
{}

void ParticleBehaviour::Update(double dt)
{
    Entity* e = owner->owner;
    const float step = static_cast<float>(dt);
    elapsed += step;
    if (Transform* t = e->GetComponent<Transform>())
    {
        if (reduceSizeOverTime)
            t->sca_ -= shrinkRate * step;
        t->trans_ += velocity * step;
    }
    if (fadeOverTime)
    {
        if (ModelRenderer* model = e->GetComponent<ModelRenderer>())
            model->m_alpha -= fadeRate * step;
        else if (UIRenderer* ui = e->GetComponent<UIRenderer>())
            ui->m_alpha -= fadeRate * step;
    }
    // Comes last, after everything that still uses the entity. The test is strict, so a piece
    // lives until the first update past lifeTime.
    if (elapsed > lifeTime)
        Destroy(e->GetHandle());
}
