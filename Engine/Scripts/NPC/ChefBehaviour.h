#pragma once
// A cook at the restaurant who cooks (animation, sizzling sound, a ring of
// particles) while the restaurant is open and idles otherwise. Each switch
// comes after a random wait of up to 6 s once it is due.
//
// Must stay true: the early update runs on the workers. It reads the clock
// hour and the menu, which only main-thread code changes, and writes only its
// own fields, its children's sound and particle flags and its own renderer's
// animation (which the renderer guards against the animation job).
#include "Engine/Core/Random.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ModelRenderer;
class ParticleEmitter_2;
class SoundComponent;

class ChefBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ChefBehaviour)

public:
    explicit ChefBehaviour(ScriptComponent* owner);
    ~ChefBehaviour() override;

    void Start() override;
    void Stop() override;
    void EarlyUpdate(double dt) override;

    // Between 10:00 and 20:59 with a real recipe on the menu.
    static bool RestaurantOpen();

    bool cooking = false;
    float timer = 0.0f;                     // seconds left before the next switch; 0: no wait drawn
    // The chef's own draws: its pass runs in chunks on any thread.
    std::mt19937 random{ThreadRandomEngine()()};
    SoundComponent* sound = nullptr;        // child 0
    ParticleEmitter_2* particles = nullptr; // child 1

private:
    ModelRenderer* renderer = nullptr;
};
