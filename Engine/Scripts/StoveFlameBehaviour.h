#pragma once

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class StoveFlameBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(StoveFlameBehaviour)

public:
    explicit StoveFlameBehaviour(ScriptComponent* owner);
    ~StoveFlameBehaviour() override;

    void Start() override;
    void Stop() override;

    // Called by the wrapper for every new instance: the game controller keeps
    // the entity in its `stoveFlame`.
    static void OnCreate(StoveFlameBehaviour& script);

    // Puts the flame out: no particles, no heat, both sounds silent.
    void TurnOff();

    // Reflected variables, saved under these names.
    float cookingFactor = 1.0f;

    SoundHandle fireSound;
    SoundHandle fryingSound;
};
