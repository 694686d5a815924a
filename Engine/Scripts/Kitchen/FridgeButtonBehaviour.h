/*
 * Holds only two pointers to components of its own entity, null until Start fills them; forward
 * declarations are therefore enough here, and the script owns neither component.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ButtonCheck;
class UIRenderer;

// A fridge menu button's texture follows its ButtonCheck's selection.
class FridgeButtonBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FridgeButtonBehaviour)

public:
    explicit FridgeButtonBehaviour(ScriptComponent* owner);
    ~FridgeButtonBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

private:
    ButtonCheck* buttonCheck = nullptr;
    UIRenderer* buttonImage = nullptr;
};
