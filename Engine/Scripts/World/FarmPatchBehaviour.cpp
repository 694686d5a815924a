/*
 * Chooses a patch's model, height and scale from fixed tables by comparing its unlock level with
 * the town's. Start caches the transform and renderer, and the first Update applies the look once.
 */
#include "Engine/Scripts/World/FarmPatchBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(FarmPatchBehaviour, HW_VARIABLE(unlockLevel, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(patchType, TypeCode::String, VariableFlags::Shown))

namespace
{
struct PatchLook
{
    const char* model;
    float height;
    Vec3 scale;
};

constexpr PatchLook Bare{"Zone1_OnionPatch.lmf", -9.7f, {300.0f, 37.096f, 300.0f}};
// Searched in order by exact, case-sensitive name; a new crop needs only a row here.
constexpr struct
{
    const char* type;
    PatchLook look;
} Crops[] = {
    {"Carrot", {"Zone1_FullCarrotPatch.lmf", 15.947f, {300.0f, 37.096f, 300.0f}}},
    {"SpringOnion", {"Zone1_FullSpringOnionPatch.lmf", 23.726f, {300.0f, 50.65f, 300.0f}}},
    {"Ginger", {"Zone1_FullGingerPatch.lmf", 15.947f, {300.0f, 37.096f, 300.0f}}},
};
} // namespace

FarmPatchBehaviour::FarmPatchBehaviour(ScriptComponent* owner) : Script(owner)
{}

FarmPatchBehaviour::~FarmPatchBehaviour() = default;

void FarmPatchBehaviour::Start()
{
    transform = owner->owner->GetComponent<Transform>();
    renderer = owner->owner->GetComponent<ModelRenderer>();
}

void FarmPatchBehaviour::Stop()
{}

void FarmPatchBehaviour::Update(double)
{
    if (patchDone)
        return;
    // Set before the lookup, so a patch with an unlisted type is not searched again on each
    // update.
    patchDone = true;
    const PatchLook* look = nullptr;
    // A patch with unlockLevel 2 is bare at town level 1 and shows its crop from level 2 on.
    if (unlockLevel > GameController::Instance().pendingTownLevel)
        look = &Bare;
    else
        for (const auto& crop : Crops)
            if (patchType == crop.type)
                look = &crop.look;
    // Any other crop keeps the model and placement it was saved with.
    if (!look)
        return;
    if (renderer)
        renderer->SetModel(look->model);
    if (transform)
    {
        // Only the local height is replaced, so the patch keeps its saved x and z; the scale is
        // replaced on all three axes.
        transform->ltrans_.y = look->height;
        transform->lsca_ = look->scale;
    }
}
