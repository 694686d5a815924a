#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/Kitchen/PlateButton.h"

struct MenuEvent;

// The barbecue table's side-panel button of one plate: shows what lies on
// the plate, puts it on the skewer when confirmed, gives it back on Y. Its
// per-frame work runs in the late pass.
class SpawnFoodOnBBQPrep : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnBBQPrep)

public:
    explicit SpawnFoodOnBBQPrep(ScriptComponent* owner);
    ~SpawnFoodOnBBQPrep() override;

    void Start() override;
    void Stop() override;
    void LateUpdate(double dt) override;

    void OnMenuConfirm(const MenuEvent& event);
    void ReturnFoodToInventory();

    // Reflected variables, saved under these names.
    std::string plateTag = "";

    PlateButton button;
};
