#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class MenuCanvasBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MenuCanvasBehaviour)

public:
    explicit MenuCanvasBehaviour(ScriptComponent* owner);
    ~MenuCanvasBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool isInteriorSecCamMenu = false;
    int menuDir = 0;
    float hidePosition = 0.0f;
    float stopPosition = 0.0f;
    bool recipeIngredientsMenu = false;
    float speed = 1000.0f;
    bool scrollable = false;
    int buttonLimit = 5;
    float localScrollDistance = 0.1f;
    std::string scrollBarTag = "";
    bool isRecipeShelfMenu = false;
};
