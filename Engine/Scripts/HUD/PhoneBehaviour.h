#pragma once
// The HUD phone through which the town's restoration objectives reach the
// player. A new objective pops a large icon up (child 0) with a sound, waits
// MsgDelay frames, glides it into its corner, where it blinks until read. Y in
// the player's own cameras slides the stage's plan (child 1) up over a
// darkened backdrop (child 2), stopping the player and the clock; B slides it
// away. Nothing of this happens on the first day.
//
//     <PhoneBehaviour><Speed Speed="400"/><FadeSpeed FadeSpeed="3"/>
//         <uimovespeed uimovespeed="1600"/><MsgDelay MsgDelay="60"/></PhoneBehaviour>
//
// Must stay true: the player and the clock are released only by a close that
// ends in a player camera; a plan cut short by a station view or the midnight
// warning leaves them to the screen that took over.
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Transform;
class UIRenderer;

class PhoneBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PhoneBehaviour)

public:
    explicit PhoneBehaviour(ScriptComponent* owner);
    ~PhoneBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Pops the icon up for a new objective.
    void ShowNotification();
    // "PlayerCamera" or "ExteriorPlayerCamera".
    static bool InPlayerCamera();

    // Reflected variables, saved under these names; the level data sets them.
    float Speed = 0.0f;
    float FadeSpeed = 0.0f;
    float MsgDelay = 0.0f;
    float uimovespeed = 0.0f;

    bool animating = false;
    int panelMode = 0; // 0 the icon's animation runs, 1 the plan's
    bool planOpen = false;
    float delayCounter = 0.0f;
    Vec3 popPosition, popScale, cornerPosition, cornerScale, positionStep, scaleStep;

    Transform* iconTransform = nullptr;
    Transform* planTransform = nullptr;
    UIRenderer* iconRenderer = nullptr;
    UIRenderer* planRenderer = nullptr;
    UIRenderer* backdropRenderer = nullptr;

private:
    void SetCorner();
    void PlayIcon(const char* animation, float frameTime);
    // One step of the plan's slide; true when it came to rest.
    bool StepPlan(float dt);
    void StepIcon(float dt);
    void OpenPlan();
};
