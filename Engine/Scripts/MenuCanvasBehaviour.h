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

    // The opening slide: pushes the canvas's menu and shows its pictures and
    // texts; fromInfoPage selects the scroll handling of a return from the
    // recipe information page.
    void Open(bool fromInfoPage);
    // The closing slide: pops the canvas's menu and hides its scroll bar.
    void Close();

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

    int slideState = 0;           // 0 at rest, 1 sliding, 2 the slide has ended
    bool isOpen = false;          // the side of the last slide
    std::string menuName;         // the canvas's menu in the menu manager
    int rememberedSelection = -1; // the shelf's selection to return to from the information page
};
