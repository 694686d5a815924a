/*
 * Measures how far a group of food pieces is from perfectly cooked, by walking the entity's
 * children and reading each FoodBehaviour. The pieceCount it divides by is only read here and is
 * independent of the number of children found.
 */
#include "Engine/Scripts/Kitchen/IngredientManager.h"

#include <algorithm>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (IngredientManager::RegisterVariables(VariableList{}), true);
}

IngredientManager::IngredientManager(ScriptComponent* owner) : Script(owner)
{}

IngredientManager::~IngredientManager() = default;

void IngredientManager::Start()
{}

void IngredientManager::Stop()
{}

bool IngredientManager::GetCookingDeviation(float* out)
{
    Entity* group = owner ? owner->owner : nullptr;
    const HierarchyComponent* hierarchy = group ? group->GetComponent<HierarchyComponent>() : nullptr;
    // Without pieces to average over there is nothing to measure.
    if (!hierarchy || pieceCount <= 0)
        return false;
    float sum = 0.0f;
    for (Handle child : hierarchy->children)
    {
        Entity* piece = child.Get<Entity>();
        ScriptComponent* scripts = piece ? piece->GetComponent<ScriptComponent>() : nullptr;
        const FoodBehaviour* food = scripts ? scripts->GetScript<FoodBehaviour>() : nullptr;
        // A skipped child adds 0 to the sum but does not lower the divisor; the test also prevents
        // a division by zero below.
        if (!food || food->perfectCookingDuration <= 0.0f)
            continue;
        // At a perfect time of 15, a cookedTime of 22.5 gives 0.5, 0 gives -1, and 45 gives 2,
        // which is clamped to 1. Under- and overcooked pieces can cancel out.
        const float d = (food->cookedTime - food->perfectCookingDuration) / food->perfectCookingDuration;
        sum += std::clamp(d, -1.0f, 1.0f);
    }
    *out = sum / static_cast<float>(pieceCount);
    return true;
}
