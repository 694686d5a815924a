#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/Kitchen/PlateButton.h"

struct MenuEvent;

// The stove's side-panel button of one plate: shows what lies on the plate,
// tips it into the pan when confirmed, gives it back to the player on Y.
class SpawnFoodOnStove : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnStove)

public:
    explicit SpawnFoodOnStove(ScriptComponent* owner);
    ~SpawnFoodOnStove() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuConfirm(const MenuEvent& event);
    void ReturnFoodToInventory();

    // Reflected variables, saved under these names.
    std::string plateTag = "";

    PlateButton button;
};
