#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class ButtonCheck;
class Entity;
class GameController;
class UIRenderer;
struct MenuEvent;

// One recipe button of the recipe shelf. Bright while the menu cursor is on
// it, grey otherwise; while selected it shows the recipe's icon in the recipe
// info panel and lists the ingredients with the stock the player holds, and
// its children 0 to 3 mark the highlight, too little energy, missing
// ingredients and a recipe never cooked. Children 4 on are the ingredient
// lines. Start may run twice (the game controller starts the button itself).
class SpawnIngredientsOnIT : public Script
{
    HW_REFLECTED_SCRIPT(SpawnIngredientsOnIT)

public:
    explicit SpawnIngredientsOnIT(ScriptComponent* owner);
    ~SpawnIngredientsOnIT() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuConfirm(const MenuEvent& event);
    // One "RecipeIngFont" line per recipe input with the count the inventory
    // holds; once per button.
    void BuildIngredientLines();
    void ShowIngredientLines(bool show);

    // Reflected variables, saved under these names.
    std::string recipeName = "";

    Recipe recipe;           // the recipe this button starts
    int recipeIndex = -1;    // its position in Recipes; -1: unknown, the button is inert
    std::string iconTexture; // the recipe's IconTexture
    std::string missingText; // the missing ingredients (never shown by the button)

private:
    bool CanCook();

    Entity* entity = nullptr;
    GameController* game = nullptr;
    ButtonCheck* buttonCheck = nullptr;
    UIRenderer* image = nullptr;
};
