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

    // Slides the canvas in and pushes its menu; fromInfoPage selects the
    // scroll handling of a return from the recipe information page.
    void Open(bool fromInfoPage);
    // Slides the canvas out and pops its menu.
    void Close();

    std::string menuName;         // the name its menu has in the menu manager
    int slideState = 0;           // 0 at rest, 1 sliding, 2 slide ended
    bool openSide = false;        // sliding in (true) or out
    int rememberedSelection = -1; // selection to return to from the information page
};
