/*
 * Shared logic for a button that stands for one plate: it mirrors the plate's food in its label
 * and can give that food back to the player. Start must come first, since it binds the entity, the
 * gamepad and the tagged plate. Update refreshes plateFood and foodItem and reports a press;
 * ReturnFood then acts on those stored values.
 */
#include "Engine/Scripts/Kitchen/PlateButton.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

void PlateButton::Start(Entity* entity, const std::string& plateTag)
{
    self = entity;
    pad = &InputManager::Instance().gamepad;
    TagRegistry& tags = TagRegistry::Instance();
    plate = tags.FindFirst(tags.GetTagIndex(plateTag));
    buttonCheck = ScriptOf<ButtonCheck>(self);
    image = self->GetComponent<UIRenderer>();
    label = ComponentOf<FontComponent>(ChildAt(self, 0));
}

bool PlateButton::Update()
{
    // The plate is resolved from its handle each time, and the food is refreshed even when the
    // button is not selected.
    if (const SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(EntityOf(plate)))
    {
        if (spot->isEmpty)
        {
            plateFood = Handle{};
            foodItem = FoodItem();
            if (label)
                label->m_text = "Empty Plate";
        }
        else
        {
            plateFood = spot->placedFood;
            // If the placed entity has no FoodBehaviour, the previous item and label text stay.
            if (const FoodBehaviour* food = ScriptOf<FoodBehaviour>(EntityOf(plateFood)))
            {
                foodItem = food->foodItem;
                if (label)
                    label->m_text = foodItem.GetName();
            }
        }
    }
    if (!buttonCheck)
        return false;
    if (!buttonCheck->Selected)
    {
        if (image)
            image->SetTexture("SidePanelButton_GREY.dds");
        return false;
    }
    if (image)
        image->SetTexture("SidePanelButton_DONE.dds");
    // True only while this button is selected and Y is in the Pressed state.
    return pad->buttons[PadButton::Y] == ButtonState::Pressed;
}

void PlateButton::ReturnFood(InteriorInventory* station)
{
    // An item whose three ids are all 0 counts as no food, so an empty plate neither destroys
    // anything nor switches the camera.
    if (foodItem.FoodBase == 0 && foodItem.FoodPrep == 0 && foodItem.CookingMethod == 0)
        return;
    GameController& game = GameController::Instance();
    // The inventory entry and the piece on the plate are separate, so both have to go: the entry
    // moves to the player, the entity is destroyed.
    if (station)
        station->MoveItem(ScriptOf<InteriorInventory>(game.player), foodItem);
    DestroyWithoutCollider(plateFood);
    game.SwitchCamera("PlayerCamera");
}

bool PlateButton::IsMine(const MenuEvent& event) const
{
    // Before Start self is null and no event matches.
    return self && event.button == self->GetHandle();
}

void PlateButton::CloseMenu(const MenuEvent& event)
{
    if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(EntityOf(event.menuRoot)))
        canvas->Close();
}
