#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;
class UIRenderer;

// The "3, 2, 1, start" pictures after a recipe starts (the game controller
// sets the fields and shows "Number3.dds"); at the end the cooking clock
// runs and the player may act.
class CountDownBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CountDownBehaviour)

public:
    explicit CountDownBehaviour(ScriptComponent* owner);
    ~CountDownBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    bool running = false;
    int digit = 3;              // 3, 2, 1, then 0 for the start picture; -1 ends
    float stepTimer = 0.0f;     // seconds in the current step
    bool longFirstStep = false; // the first step lasts 1.2 s

private:
    // The picture's width as a multiple of its height.
    void SetWidth(float heights);

    UIRenderer* countdownImage = nullptr;
    GameController* game = nullptr;
};
