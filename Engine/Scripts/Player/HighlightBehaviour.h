#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ColliderComponent;
class ModelRenderer;
struct CEvent;

// Outlines a station or piece of furniture while the player's front is
// inside its collider in a walking view.
class HighlightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HighlightBehaviour)

public:
    explicit HighlightBehaviour(ScriptComponent* owner);
    ~HighlightBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnEnter(const CEvent& event);
    void OnStay(const CEvent& event);
    void OnExit(const CEvent& event);
    static void SetRecipeShelfOutline(bool on);

    ModelRenderer* model = nullptr;
    ColliderComponent* collider = nullptr;

private:
    bool registered = false;
};
