/*
 * Declares a script that stores one reflected string; the field name doubles as its saved name, so
 * a rename affects existing data.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CTToggleEquipment : public Script
{
    HW_REFLECTED_SCRIPT(CTToggleEquipment)

public:
    explicit CTToggleEquipment(ScriptComponent* owner);
    ~CTToggleEquipment() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string equipment = "";
};
