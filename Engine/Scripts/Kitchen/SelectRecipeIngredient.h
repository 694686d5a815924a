#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class BtnPulse;
class ButtonCheck;
class Entity;
class GamepadState;
class UIRenderer;
struct MenuEvent;

// One ingredient button of the recipe card: the star rating of the piece
// that will be used and how many of that rating the player owns. While
// selected, stick right and left step to the next higher or lower rating
// owned. Confirming any button of the card takes one piece of every chosen
// ingredient and starts the recipe. Child 0's child 0 is the frame, child 1
// the count text.
class SelectRecipeIngredient : public Script
{
    HW_REFLECTED_SCRIPT(SelectRecipeIngredient)

public:
    explicit SelectRecipeIngredient(ScriptComponent* owner);
    ~SelectRecipeIngredient() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);
    void RefreshCount();
    void NextRating();
    void PreviousRating();

    Recipe recipe;            // the recipe the card shows
    FIDWithRating ingredient; // the piece chosen on this button (rating 1 to 5)

private:
    void StepRating(int direction);

    Entity* entity = nullptr;
    GamepadState* pad = nullptr;
    ButtonCheck* buttonCheck = nullptr;
    UIRenderer* starsImage = nullptr;
    BtnPulse* framePulse = nullptr;
};
