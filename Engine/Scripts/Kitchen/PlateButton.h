#pragma once
// The part the stove's and the barbecue's side-panel plate buttons share:
// mirroring what lies on the button's plate spot, the button's texture by its
// selection, and giving the plate's food back to the player on Y.

#include <string>

#include "Engine/Entity/Handle.h"
#include "Game/FoodSystemDatabase.h"

class ButtonCheck;
class Entity;
class FontComponent;
class GamepadState;
class InteriorInventory;
class UIRenderer;
struct MenuEvent;

class PlateButton
{
public:
    // Caches the button's parts and the first entity tagged plateTag.
    void Start(Entity* self, const std::string& plateTag);
    // Mirrors the plate; a plate food without a FoodBehaviour keeps the
    // previous item and label. Then the texture by the selection; true when
    // Y was pressed this frame on the selected button.
    bool Update();
    // Moves the plate's item from the station's inventory to the player's,
    // removes the plate's food and leaves the station view; nothing for an
    // empty plate.
    void ReturnFood(InteriorInventory* station);
    // Whether the confirmed button of the event is this one.
    bool IsMine(const MenuEvent& event) const;
    // Closes the menu canvas of the event's menu.
    static void CloseMenu(const MenuEvent& event);

    Handle plate;
    Handle plateFood;
    FoodItem foodItem;
    FontComponent* label = nullptr;

private:
    Entity* self = nullptr;
    UIRenderer* image = nullptr;
    ButtonCheck* buttonCheck = nullptr;
    GamepadState* pad = nullptr;
};
