#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct MenuEvent;
class ButtonCheck;
class UIRenderer;

// A button of a station's tool menu: its icon shows the tool in colour while
// selected; choosing it hands the tool to the player and closes the menu.
class ChangeEquipments : public Script
{
    HW_REFLECTED_SCRIPT(ChangeEquipments)

public:
    explicit ChangeEquipments(ScriptComponent* owner);
    ~ChangeEquipments() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);

    // Reflected variables, saved under these names.
    std::string equipmentToChange = "";

    ButtonCheck* buttonCheck = nullptr;

private:
    UIRenderer* icon = nullptr;
};
