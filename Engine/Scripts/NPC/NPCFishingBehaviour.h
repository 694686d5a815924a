#pragma once
// A fisher at the river looping idle, cast, wait and reel-in animations with
// random durations; a step's unused remainder is dropped.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ModelRenderer;

class NPCFishingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NPCFishingBehaviour)

public:
    explicit NPCFishingBehaviour(ScriptComponent* owner);
    ~NPCFishingBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    float timer = 0.0f; // seconds left in the current step
    int step = 0;       // 0 to 3
    ModelRenderer* renderer = nullptr;
};
