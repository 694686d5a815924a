#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;
class ModelRenderer;

// An ingredient piece on the ingredients table turns translucent while the
// table's right hand touches it, and red when the player's inventory is full.
class AlphaWhenHandsHover : public Script
{
    HW_REFLECTED_SCRIPT(AlphaWhenHandsHover)

public:
    explicit AlphaWhenHandsHover(ScriptComponent* owner);
    ~AlphaWhenHandsHover() override;

    // Repeatable: the code adding the script starts it at once.
    void Start() override;
    void Stop() override;

    void OnCollisionEnter(const CEvent& event);
    void OnCollisionStay(const CEvent& event);
    void OnCollisionExit(const CEvent& event);

private:
    ModelRenderer* model = nullptr;
};
