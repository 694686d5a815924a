/*
 * A script that keeps one reflected string, equipment, for each instance; neither its start nor
 * its stop reads or changes it.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class StoveToggleEquipment : public Script
{
    HW_REFLECTED_SCRIPT(StoveToggleEquipment)

public:
    explicit StoveToggleEquipment(ScriptComponent* owner);
    ~StoveToggleEquipment() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string equipment = "";
};
