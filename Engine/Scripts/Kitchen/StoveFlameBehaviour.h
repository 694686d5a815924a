#pragma once

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class GamepadState;
class ParticleEmitter_2;

// The stove's burner. In the stove view the left stick sets the flame's
// emission rate (per frame, not scaled by the time step), which gives the
// heat factor every pan piece reads, the flame's look, the fire bar and the
// sounds; the smoke darkens as the first pan piece past its perfect time burns.
class StoveFlameBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(StoveFlameBehaviour)

public:
    explicit StoveFlameBehaviour(ScriptComponent* owner);
    ~StoveFlameBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Called by the wrapper for every new instance: the game controller keeps
    // the entity in its `stoveFlame` (the last one made wins).
    static void OnCreate(StoveFlameBehaviour& script);

    // Puts the flame out: no particles, no heat, both sounds silent.
    void TurnOff();

    // Reflected variables, saved under these names.
    float cookingFactor = 1.0f;

    float arrowPerRate = 7.265468f; // arrow travel (364) over the rate's range (50.1)
    SoundHandle fireSound;
    SoundHandle fryingSound;
    Handle fireBar;
    Handle fireBarArrow;
    Handle burningFood;
    float smokeBrightness = 1.0f;

private:
    void UpdateSmoke();

    Entity* entity = nullptr;
    GameController* game = nullptr;
    GamepadState* pad = nullptr;
    ParticleEmitter_2* flame = nullptr;
    ParticleEmitter_2* smoke = nullptr;
};
