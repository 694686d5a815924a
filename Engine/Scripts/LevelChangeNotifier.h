/*
 * Declares a script that carries one saved string and overrides the start and stop hooks, with no
 * per-frame update of its own.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class LevelChangeNotifier : public Script
{
    HW_REFLECTED_SCRIPT(LevelChangeNotifier)

public:
    explicit LevelChangeNotifier(ScriptComponent* owner);
    ~LevelChangeNotifier() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string NotificationImage = "";
};
