#pragma once

#include <string>
#include <vector>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct TransitionEvent;
class UIRenderer;

// The splash sequence: the level's own image, the controller-support image
// behind a fade, then a fade of the image and the change to "MainMenu".
class SplashScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(SplashScreenBehaviour)

public:
    explicit SplashScreenBehaviour(ScriptComponent* owner);
    ~SplashScreenBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnTransition(const TransitionEvent& event);

    std::vector<std::string> splashTextures;
    int nextSplash = 0;
    float splashTimer = 0.0f;
    float splashInterval = 3.0f;

private:
    UIRenderer* image = nullptr;
};
