#pragma once
// A farm patch of the town: bare until the restoration stage named by
// unlockLevel, then the full crop model of its patchType. Decided once, in the
// first update; a later stage shows when the level is loaded again.
#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ModelRenderer;
class Transform;

class FarmPatchBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FarmPatchBehaviour)

public:
    explicit FarmPatchBehaviour(ScriptComponent* owner);
    ~FarmPatchBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    int unlockLevel = 1;
    std::string patchType = "";

    bool patchDone = false;

private:
    Transform* transform = nullptr;
    ModelRenderer* renderer = nullptr;
};
