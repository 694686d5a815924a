#pragma once
// The guide: hidden (model, collider and the marker of child 0) until the
// game controller asks for her (guideRequested: the level's start where she
// has a tutorial step or news there, or her move behind a fade), then
// visible and waving for as long as her level runs. Bumping into her in the
// exterior camera stops the player's run animation.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class ColliderComponent;
class ModelRenderer;
struct CEvent;

class VelmiraBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(VelmiraBehaviour)

public:
    explicit VelmiraBehaviour(ScriptComponent* owner);
    ~VelmiraBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnTriggerEnter(const CEvent& event);

    ModelRenderer* renderer = nullptr;
    ColliderComponent* collider = nullptr;
    BillboardComponent* marker = nullptr; // child 0

private:
    // Shows or hides model, collider and marker together.
    void SetVisible(bool visible);
    // Shows her and takes the request when the game controller has one.
    void TakeRequest();
};
