#pragma once

#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class HierarchyComponent;
class Transform;

// A menu panel: registers its entity as a named menu, shows and hides its
// sprites, slides in and out in the kitchen and, at the recipe shelf, swaps
// the recipe list and the recipe card.
class MenuCanvasBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MenuCanvasBehaviour)

public:
    explicit MenuCanvasBehaviour(ScriptComponent* owner);
    ~MenuCanvasBehaviour() override;

    void Start() override;
    void Stop() override;
    void LateUpdate(double dt) override;

    // Opens the menu and shows the panel and its direct children; keepScroll
    // shows the scroll window starting at scrollStart instead of the first
    // buttonLimit buttons.
    void Open(bool keepScroll);
    // Closes the menu, hides the scroll bar and resets the scroll window.
    void Close();
    // Hides every sprite of the canvas at once.
    void HideTree();
    // Sprites of the entity and all its descendants get depth, texts depth - 0.01.
    static void SetTreeDepth(Entity* entity, float depth);

    // The menu manager's selection callbacks: the button's ButtonCheck.
    static void OnButtonSelected(Handle button);
    static void OnButtonDeselected(Handle button);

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
    int scrollStart = 0;          // first visible button to restore on Open(true)
    Vec3 fillRestPosition{0.0f, 0.0f, 0.0f};

private:
    Entity* Self() const;
    Entity* ScrollBar() const;
    void SlideStep(double dt);
    void UpdateRecipeCardSwap(double dt);
    void SetScrollBarVisible(bool visible);

    Transform* transform = nullptr;
    GameController* game = nullptr;
};
