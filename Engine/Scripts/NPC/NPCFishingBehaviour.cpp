/*
 * Steps a fisher through the four entries of an animation table. Start caches the model renderer;
 * Update counts timer down, then plays the entry at step and sets its duration.
 */
#include "Engine/Scripts/NPC/NPCFishingBehaviour.h"

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (NPCFishingBehaviour::RegisterVariables(VariableList{}), true);

struct FishingStep
{
    const char* animation;
    float shortest, longest;
};
constexpr FishingStep Steps[] = {
    {"Idle", 3.0f, 5.0f}, {"FishingThrow", 0.3f, 0.3f}, {"FishingWait", 15.0f, 25.0f}, {"FishingThrow", 0.3f, 0.5f}};
} // namespace

NPCFishingBehaviour::NPCFishingBehaviour(ScriptComponent* owner) : Script(owner)
{}

NPCFishingBehaviour::~NPCFishingBehaviour() = default;

void NPCFishingBehaviour::Start()
{
    renderer = owner->owner->GetComponent<ModelRenderer>();
}

void NPCFishingBehaviour::Stop()
{}

void NPCFishingBehaviour::Update(double dt)
{
    const float elapsed = static_cast<float>(dt);
    // The timer starts at 0, so the first update with a positive dt begins step 0; a timer equal
    // to elapsed drops to 0 and waits one more frame.
    if (!(timer < elapsed))
    {
        timer -= elapsed;
        return;
    }
    // The unsigned cast keeps a negative step in the table: -1 gives index 3.
    const FishingStep& s = Steps[static_cast<unsigned>(step) % 4u];
    if (renderer)
        renderer->PlayAnimation(s.animation);
    timer = s.shortest == s.longest ? s.shortest : RandomRange<float>(s.shortest, s.longest);
    step = (step + 1) % 4;
}
