/*
 * Declares a script holding one reflected string, which is saved under the field's own name and is
 * empty by default.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ChangeEquipments : public Script
{
    HW_REFLECTED_SCRIPT(ChangeEquipments)

public:
    explicit ChangeEquipments(ScriptComponent* owner);
    ~ChangeEquipments() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string equipmentToChange = "";
};
