/*
 * Declares a script that carries two reflected values, a shop type that starts at 1 and a texture
 * name that starts empty.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class InteractBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(InteractBehaviour)

public:
    explicit InteractBehaviour(ScriptComponent* owner);
    ~InteractBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    int ShopType = 1;
    std::string TextureName = "";
};
