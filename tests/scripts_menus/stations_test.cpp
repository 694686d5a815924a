/*
 * Tests the scripts around the kitchen stations and level exits: food pieces reacting to a hand,
 * tool buttons in a station's menu, and notice areas that show a picture. Collision scripts are
 * called directly with a hand-made event, so no physics step is needed, while the tool menu runs
 * through MenuManager and real frames. Each test places its entities before StartLevel, so the
 * scripts start with them present.
 */
#include <gtest/gtest.h>

#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/AlphaWhenHandsHover.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Kitchen/ChangeEquipments.h"
#include "Engine/Scripts/Player/HandBehaviourIT.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/World/LevelChangeNotifier.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

class StationsTest : public MenusFixture
{
protected:
    // Builds the event a script would get from touching e. A null e gives a default handle, which
    // stands for an other side that no longer exists.
    static CEvent From(Entity* e)
    {
        CEvent event;
        event.other = e ? e->GetHandle() : Handle{};
        return event;
    }
};

TEST_F(StationsTest, APieceTurnsTranslucentUnderTheTablesHandAndRedWhenTheInventoryIsFull)
{
    Entity* player = Make("Player");
    InteriorInventory* inventory = AddScript<InteriorInventory>(player);
    // Two slots keep the full case small: the inventory counts as full once slots holds 2 entries,
    // not only beyond that.
    inventory->maxSlots = 2;
    Game().player = player;
    Entity* hand = Make("IngredientsRH");
    AddScript<HandBehaviourIT>(hand);
    Entity* otherHand = Make("ChoppingRH");
    AddScript<HandBehaviourIT>(otherHand);
    Entity* piece = Make("Onion");
    piece->AddComponent<ColliderComponent>();
    ModelRenderer* model = piece->AddComponent<ModelRenderer>();
    AlphaWhenHandsHover* hover = AddScript<AlphaWhenHandsHover>(piece);
    StartLevel();
    // Start therefore runs twice on this script, and the checks below must hold all the same.
    hover->Start(); // the code adding it starts it at once as well

    hover->OnCollisionEnter(From(otherHand));
    EXPECT_FLOAT_EQ(model->m_alpha, 1.0f) << "another station's hand";
    hover->OnCollisionEnter(From(hand));
    EXPECT_FLOAT_EQ(model->m_alpha, 0.4f);
    EXPECT_FLOAT_EQ(model->m_tintFactor, 0.0f);
    inventory->slots.resize(2); // exactly full
    hover->OnCollisionEnter(From(hand));
    EXPECT_FLOAT_EQ(model->m_tintFactor, 0.3f);
    EXPECT_FLOAT_EQ(model->m_tintColor.y, 0.0f);
    // Enter and exit differ on purpose: the chopping hand could not turn the piece translucent
    // above, yet its leaving restores both alpha and tint.
    hover->OnCollisionExit(From(otherHand)); // any table hand leaving restores
    EXPECT_FLOAT_EQ(model->m_alpha, 1.0f);
    EXPECT_FLOAT_EQ(model->m_tintFactor, 0.0f);

    // The exit above put the tint back to 0, so the 0.3 expected next comes from this enter:
    // without an inventory the piece is marked as if it were full.
    Game().player = nullptr; // the player gone: no inventory to read
    hover->OnCollisionEnter(From(hand));
    EXPECT_FLOAT_EQ(model->m_alpha, 0.4f);
    EXPECT_FLOAT_EQ(model->m_tintFactor, 0.3f);
    // No check follows; the call only has to get through an event whose other entity cannot be
    // found.
    hover->OnCollisionEnter(From(nullptr));
}

TEST_F(StationsTest, AToolButtonHandsItsToolOverAndClosesItsMenu)
{
    Entity* canvas = Sprite("ToolMenu");
    MenuCanvasBehaviour* menu = AddScript<MenuCanvasBehaviour>(canvas);
    Entity* knife = Sprite("KnifeButton", {"Button"}, canvas, "RightEQ_Knife_GREY.dds");
    AddScript<ButtonCheck>(knife);
    AddScript<ChangeEquipments>(knife)->equipmentToChange = "Knife";
    Entity* odd = Sprite("OddButton", {"Button"}, canvas, "Odd.dds");
    AddScript<ButtonCheck>(odd);
    AddScript<ChangeEquipments>(odd)->equipmentToChange = "Ladle";
    KnowTexture("RightEQ_Knife.dds");
    KnowTexture("RightEQ_Knife_GREY.dds");
    StartLevel();
    Game().choppingTool = HandTools::Empty;
    menu->Open(false);
    // The icon follows the selection during a frame, so a Frame is needed after opening and again
    // after SelectNext before the names are compared.
    Frame(0.016);
    EXPECT_EQ(knife->GetComponent<UIRenderer>()->m_textureName, "RightEQ_Knife.dds");
    MenuManager::Instance().SelectNext(1);
    Frame(0.016);
    EXPECT_EQ(knife->GetComponent<UIRenderer>()->m_textureName, "RightEQ_Knife_GREY.dds");
    EXPECT_EQ(odd->GetComponent<UIRenderer>()->m_textureName, "Odd.dds") << "a tool without an icon keeps its picture";
    // "Ladle" is expected to leave choppingTool at Empty, but confirming it still closes the menu.
    MenuManager::Instance().Confirm(); // the odd tool: still handed over, the menu closes
    EXPECT_EQ(Game().choppingTool, HandTools::Empty);
    EXPECT_FALSE(menu->isOpen);
    // Opening again puts the selection back on the first button, so this Confirm reaches the knife
    // although the odd button was selected last.
    menu->Open(false);
    MenuManager::Instance().Confirm();
    EXPECT_EQ(Game().choppingTool, HandTools::Knife);
    EXPECT_FALSE(MenuManager::Instance().IsMenuOpen("ToolMenu"));
}

TEST_F(StationsTest, ANoticeAreaShowsItsPictureToThePlayersFrontOnly)
{
    Entity* front = Make("PlayerFront");
    Entity* sign = Sprite("LevelChangeNotification", {}, nullptr, "Old.dds");
    Entity* area = Make("Area");
    area->AddComponent<ColliderComponent>();
    LevelChangeNotifier* notifier = AddScript<LevelChangeNotifier>(area);
    notifier->NotificationImage = "ToTown.dds";
    KnowTexture("ToTown.dds");
    StartLevel();
    UIRenderer* picture = sign->GetComponent<UIRenderer>();
    // The area's own entity stands in for something that is not the player's front, and must not
    // show the picture.
    notifier->OnEnter(From(area));
    EXPECT_FALSE(picture->m_active);
    notifier->OnEnter(From(front));
    EXPECT_TRUE(picture->m_active);
    EXPECT_EQ(picture->m_textureName, "ToTown.dds");
    notifier->OnExit(From(front));
    EXPECT_FALSE(picture->m_active);
    // This name was never passed to KnowTexture, so the change of picture is refused while the
    // notice is still handled.
    notifier->NotificationImage = "Unknown.dds";
    notifier->OnEnter(From(front));
    EXPECT_EQ(picture->m_textureName, "ToTown.dds") << "an unknown picture keeps the last one";
}

TEST_F(StationsTest, ANoticeAreaWithoutTheLevelsSignDoesNothing)
{
    Entity* front = Make("PlayerFront");
    Entity* area = Make("Area");
    area->AddComponent<ColliderComponent>();
    LevelChangeNotifier* notifier = AddScript<LevelChangeNotifier>(area);
    StartLevel();
    // The level has no LevelChangeNotification entity, so notice stays null and both calls have to
    // cope with that.
    notifier->OnEnter(From(front));
    notifier->OnExit(From(front));
    EXPECT_TRUE(notifier->notice.IsNull());
}
