#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;
class ModelRenderer;

// A stove tool or condiment ("Spatula", "Salt", "Pepper", "Sugar"): hidden
// until the condiments are unlocked, and while the hand holds it in the
// stove view.
class StoveToggleEquipment : public Script
{
    HW_REFLECTED_SCRIPT(StoveToggleEquipment)

public:
    explicit StoveToggleEquipment(ScriptComponent* owner);
    ~StoveToggleEquipment() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    std::string equipment = "";

private:
    ModelRenderer* model = nullptr;
    GameController* game = nullptr;
};
