#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;
class ModelRenderer;

// A chopping-table tool lying on the table ("Chopper" or "Knife"): hidden
// with its label (the first child's billboard) while the hand holds it in
// the chopping view; the label shows only in that view.
class CTToggleEquipment : public Script
{
    HW_REFLECTED_SCRIPT(CTToggleEquipment)

public:
    explicit CTToggleEquipment(ScriptComponent* owner);
    ~CTToggleEquipment() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    std::string equipment = "";

private:
    ModelRenderer* model = nullptr;
    GameController* game = nullptr;
};
