#pragma once

#include <string>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;
struct TransitionEvent;

// A door: when the player's front trigger walks in, the screen fades to
// black and the level LevelToChange is loaded.
class LevelChangeTrigger : public Script
{
    HW_REFLECTED_SCRIPT(LevelChangeTrigger)

public:
    explicit LevelChangeTrigger(ScriptComponent* owner);
    ~LevelChangeTrigger() override;

    void Start() override;
    void Stop() override;

    void OnEnter(const CEvent& event);
    void OnTransition(const TransitionEvent& event);

    // Reflected variables, saved under these names.
    std::string LevelToChange = "";

    Handle playerFront;
};
