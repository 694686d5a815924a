/*
 * Moves a model's alpha linearly between opaque and targetAlpha. ClearSight sets seenThisFrame;
 * Update reads it to choose the direction and then clears it, so a frame without a new report
 * fades back up. Once the alpha has passed 1, the script resets it and removes itself.
 */
#include "Engine/Scripts/Player/AutoTransparent.h"

#include <algorithm>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Scripting/ScriptRegistry.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (AutoTransparent::RegisterVariables(VariableList{}), true);

// A fade time of zero (or less) would divide by zero: it fades in one step.
float Duration(float seconds)
{
    return std::max(seconds, 1e-4f);
}
} // namespace

AutoTransparent::AutoTransparent(ScriptComponent* owner) : Script(owner)
{}

AutoTransparent::~AutoTransparent() = default;

void AutoTransparent::Start()
{
    Entity* entity = owner ? owner->owner : nullptr;
    model = entity ? entity->GetComponent<ModelRenderer>() : nullptr;
    currentAlpha = 1.0f;
    if (model)
        model->m_alpha = 1.0f;
}

void AutoTransparent::Stop()
{}

void AutoTransparent::Update(double frameDt)
{
    static const int id = ScriptRegistry::GetID(TypeName<AutoTransparent>());
    if (!model)
        return;
    const float dt = static_cast<float>(frameDt);
    if (!seenThisFrame && model->m_alpha > 1.0f)
    {
        model->m_alpha = 1.0f;
        // The script may be gone after this call, so return without touching a member.
        owner->RemoveScript(id);
        return;
    }
    const float duration = Duration(seenThisFrame ? fadeOutTime : fadeInTime);
    // With the defaults and a dt of 0.03 the step is 0.85 * 0.03 / 0.3 = 0.085, about ten frames
    // for a full fade.
    const float step = (1.0f - targetAlpha) * dt / duration;
    if (seenThisFrame)
    {
        if (currentAlpha > targetAlpha)
            currentAlpha -= step;
    }
    else
        currentAlpha += step;
    model->m_alpha = currentAlpha;
    seenThisFrame = false;
}
