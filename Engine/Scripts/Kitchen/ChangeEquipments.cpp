/*
 * Makes a menu button switch the player's hand tool. Start subscribes to menu events and caches
 * the button's state and icon; Update keeps the icon in step with the selection, and an event for
 * this button sets the tool and then closes the menu it came from. Stop has to end the
 * subscription, which was made with this object's pointer.
 */
#include "Engine/Scripts/Kitchen/ChangeEquipments.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

HW_REGISTER_VARIABLES(ChangeEquipments, HW_VARIABLE(equipmentToChange, TypeCode::String, VariableFlags::Shown))

using namespace GameDetail;

ChangeEquipments::ChangeEquipments(ScriptComponent* owner) : Script(owner)
{}

ChangeEquipments::~ChangeEquipments() = default;

void ChangeEquipments::Start()
{
    EventHandler<MenuEvent>::Instance().Subscribe(&ChangeEquipments::OnMenuEvent, this);
    Entity* entity = MenuControls::OwnEntity(*this);
    buttonCheck = ScriptOf<ButtonCheck>(entity);
    icon = ComponentOf<UIRenderer>(entity);
}

void ChangeEquipments::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&ChangeEquipments::OnMenuEvent, this);
}

void ChangeEquipments::OnMenuEvent(const MenuEvent& event)
{
    Entity* entity = MenuControls::OwnEntity(*this);
    // Each of these buttons subscribes to the same event type, so the handle tells whether this
    // one was chosen.
    if (!entity || event.button != entity->GetHandle())
        return;
    GameController::Instance().SetHandTool(equipmentToChange);
    if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(event.menuRoot.Get<Entity>()))
        canvas->Close();
}

void ChangeEquipments::Update(double)
{
    if (!buttonCheck)
        return;
    // An equipmentToChange outside this list leaves the icon untouched. "Knife" gives the pair
    // RightEQ_Knife.dds and RightEQ_Knife_GREY.dds.
    static const char* const tools[] = {"Knife", "Chopper", "Spatula", "Salt", "Pepper", "Sugar"};
    for (const char* tool : tools)
        if (equipmentToChange == tool)
        {
            const std::string coloured = std::string("RightEQ_") + tool + ".dds";
            const std::string grey = std::string("RightEQ_") + tool + "_GREY.dds";
            MenuControls::ShowSelection(icon, buttonCheck->Selected, coloured.c_str(), grey.c_str());
            return;
        }
}
