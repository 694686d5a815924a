/*
 * Drives the shop counter, its buying screen and the restaurant's menu board through simulated
 * input, then checks states, texts, money and inventory. ShopTest prepares one stocked shop in
 * SetUp and presses keyboard keys through the shipped bindings, while MenuBoardTest leaves the
 * board to Build and presses pad buttons. Screens change over at a TransitionEvent, so a test
 * presses, runs a frame, then dispatches that event itself before it looks at the opened or closed
 * screen. The managers are singletons that outlast a test, which is why the fixture resets what it
 * touches.
 */
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Scripts/Shop/ShopItemBtn.h"
#include "Game/AIPreferences.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

using namespace GameTestData;

namespace
{
// The meat shop's counter and screen, driven from the shipped key bindings.
class ShopTest : public KitchenScriptTest
{
protected:
    // The order matters: items and UI entities exist before the scripts start in Lifecycle, BindUI
    // runs once the named entities are there, and the player's contact comes last, so each
    // ShopTest starts with the player already standing in the zone.
    void SetUp() override
    {
        KitchenScriptTest::SetUp();
        InputManager& input = InputManager::Instance();
        input.LoadKeyBindings("Config/KeyBindings.xml");
        // The input singleton keeps its key states between tests, so a key left held would
        // otherwise count as pressed here.
        input.keyStates.fill(0);

        ShopSystem& shop = ShopSystem::Instance();
        // Starts from an empty list, since the pushes below would otherwise add to the items of
        // the previous test.
        shop.ItemLists = {{}};
        // Every item costs 4, so totals are easy to follow. Stars run 1 to 5 and start over: item
        // 4 gets 4 % 5 + 1 = 5 stars, item 5 gets 1 and item 6 gets 2.
        for (int i = 0; i < 7; ++i)
        {
            ShopItem item;
            item.Price = 4;
            item.Level = 1;
            item.Stars = i % 5 + 1;
            item.SelectedTexture = "Selected" + std::to_string(i);
            shop.ItemLists[0].push_back(item);
        }
        shop.ItemLists[0][6].Level = 2; // not offered at level 1
        // The definition names all seven indices, so it is the level check alone that brings the
        // visible count down to six.
        shop.Shops = {ShopDefinition{{0, 1, 2, 3, 4, 5, 6}, "ShopPrompt.dds"}};
        shop.ShopNames = {"MeatShop"};
        shop.isOpen = false;
        shop.owner = nullptr;

        Entity* menu = Make("ShopMenu", {"ShopUI"});
        menu->AddComponent<ScriptComponent>();
        // Four buttons for six visible items, so the last row can be reached only by scrolling.
        // Each price text hangs under its own button.
        for (int i = 0; i < 4; ++i)
        {
            Entity* button = Make("ItemButton");
            button->AddComponent<UIRenderer>();
            AddScript<ShopItemBtn>(button);
            AddScript<BtnPulse>(button);
            Entity* price = Make("Price");
            price->AddComponent<FontComponent>();
            Adopt(button, price);
            Adopt(menu, button);
        }
        for (const char* name : {"PlayerMoneyText", "ItemCountText", "TotalCostText"})
            Make(name, {"ShopUI"})->AddComponent<FontComponent>();
        // Starts hidden, so finding it active later proves that the contact with the zone switched
        // it on.
        Make("ShopFeedback", {"ShopFeedback"})->AddComponent<UIRenderer>()->m_active = false;
        Make("ConfirmTotalText", {"ShopConfirmUI"})->AddComponent<FontComponent>();

        GameController& game = Game();
        // The lowest step used here at which the counter reacts; with 2 the zone ignores the
        // player, as a later test checks.
        game.Progression = 3;
        playerFront = MakeCollider("PlayerFront");
        zone = MakeCollider("ShopZone");
        counter = AddScript<ShopBehaviour2>(zone);
        counter->Shop = 0;
        Lifecycle();
        shop.BindUI();
        Contacts(zone, {playerFront});
    }

    // The opening flag is static and ShopSystem is a singleton, so a test that stops halfway
    // through a screen would hand its state to the next one without these resets. They run before
    // the base class takes down its own part.
    void TearDown() override
    {
        InputManager::Instance().keyStates.fill(0);
        ShopBehaviour2::opening = false;
        ShopSystem::Instance().owner = nullptr;
        ShopSystem::Instance().isOpen = false;
        KitchenScriptTest::TearDown();
    }

    // One frame with the key bound to a pad button held down from this frame.
    void Key(int button)
    {
        InputManager& input = InputManager::Instance();
        const int key = input.GetBoundKey(button);
        // A negative key means the button has no binding, and it would be a wild index below. The
        // assertion leaves only this helper, not the calling test, so the test goes on without the
        // press.
        ASSERT_GE(key, 0) << button;
        input.keyStates[static_cast<std::size_t>(key)] = ButtonState::Held;
        // The pad is filled from keyStates only by this call, so it has to follow each change of
        // the array and come before the frame that should see it.
        input.gamepad.MapKeyboard();
        Frame();
        input.keyStates[static_cast<std::size_t>(key)] = 0;
        input.gamepad.MapKeyboard();
        Frame(); // the key is let go for a frame before the next one
    }

    // Nothing is checked for null on the way, so the name must belong to an existing entity that
    // has a FontComponent.
    std::string Text(const char* name)
    {
        return scene->FindEntityByName(name).Get<Entity>()->GetComponent<FontComponent>()->m_text;
    }

    Entity* playerFront = nullptr;
    Entity* zone = nullptr;
    ShopBehaviour2* counter = nullptr;
};

// Walks the whole purchase: states 0 closed, 1 item grid, 2 count, 3 confirmation, then back to 1
// and 0. With 10 in hand and a price of 4, two pieces cost 8 and can be paid, three cost 12 and
// cannot.
TEST_F(ShopTest, AKeyboardPlayerChoosesAnyItemAndCountAndPaysOnlyWhatTheyHave)
{
    GameController& game = Game();
    ShopSystem& shop = ShopSystem::Instance();
    game.Money = 10;
    EXPECT_TRUE(shop.shopFeedback->m_active);

    // The press already fills visibleItems, but the state stays 0 until the TransitionEvent
    // arrives.
    Key(PadButton::A);
    EXPECT_EQ(counter->state, 0); // opens at black
    EXPECT_EQ(shop.visibleItems.size(), 6u);
    EventHandler<TransitionEvent>::Instance().Dispatch();
    ASSERT_EQ(counter->state, 1);
    EXPECT_FALSE(game.playEnabled);

    // Right, down and down again: the grid scrolls one row to item 5.
    Key(PadButton::LXp);
    EXPECT_EQ(shop.cursor, 1);
    // The grid has two columns, so down adds 2 to the cursor: 1 becomes 3. The next down has no
    // lower row on screen, so scrollOffset grows to 2 instead and the selection is 2 + 3 = 5.
    Key(PadButton::LYn);
    EXPECT_EQ(shop.cursor, 3);
    Key(PadButton::LYn);
    EXPECT_EQ(shop.scrollOffset, 2);
    EXPECT_EQ(shop.selectedItem, 5);
    Key(PadButton::LXn);
    EXPECT_EQ(shop.selectedItem, 4);

    // The count starts at 1 for $4. Each press to the right adds one: 2 gives $8, 3 would give 12
    // against 10 and shows the refusal, and a further press leaves it at 3.
    Key(PadButton::A);
    ASSERT_EQ(counter->state, 2);
    EXPECT_EQ(Text("TotalCostText"), "$4");
    Key(PadButton::LXp);
    EXPECT_EQ(Text("TotalCostText"), "$8");
    Key(PadButton::LXp);
    EXPECT_EQ(Text("TotalCostText"), "No money");
    Key(PadButton::LXp); // one above what can be paid, and no further
    EXPECT_EQ(Text("ItemCountText"), "3");
    Key(PadButton::A);
    EXPECT_EQ(counter->state, 2); // too little money: no confirmation
    Key(PadButton::LXn);
    EXPECT_EQ(Text("TotalCostText"), "$8");

    Key(PadButton::A);
    ASSERT_EQ(counter->state, 3);
    EXPECT_EQ(Text("ConfirmTotalText"), "$8");
    // Confirming takes 2 x 4 = 8 from 10 and leaves 2, and the screen returns to the grid rather
    // than closing.
    Key(PadButton::A);
    EXPECT_EQ(counter->state, 1);
    EXPECT_EQ(game.Money, 2);
    EXPECT_EQ(Text("PlayerMoneyText"), "$2");
    EXPECT_EQ(game.Inventory[ShopSystem::MeatKey(4, 5)], 2); // raw chicken of the item's 5 stars

    // Closing mirrors opening: the state drops to 0 at once, while the open flag, play and the
    // clock are checked after the transition.
    Key(PadButton::B);
    EXPECT_EQ(counter->state, 0);
    EventHandler<TransitionEvent>::Instance().Dispatch();
    EXPECT_FALSE(shop.isOpen);
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.clockRunning);
}

// Raising the levels after SetUp is enough, because the offered items are worked out when A is
// pressed. The event is dispatched anyway to show that no opening was left waiting for it.
TEST_F(ShopTest, AShopWithNothingListedIgnoresA)
{
    ShopSystem& shop = ShopSystem::Instance();
    for (ShopItem& item : shop.ItemLists[0])
        item.Level = 3;
    Key(PadButton::A);
    EventHandler<TransitionEvent>::Instance().Dispatch();
    EXPECT_EQ(counter->state, 0);
    EXPECT_FALSE(shop.isOpen);
    EXPECT_TRUE(Game().playEnabled);
}

TEST_F(ShopTest, TheFirstDayBeforeTheThirdStepHasNoShop)
{
    // SetUp has already put the player in the zone at step 3. That contact is ended and the
    // feedback hidden by hand, so only the new contact at step 2 could turn either back on.
    Game().Progression = 2;
    Contacts(zone, {});
    Contacts(zone, {});
    ShopSystem::Instance().shopFeedback->m_active = false;
    Contacts(zone, {playerFront});
    EXPECT_FALSE(counter->playerInZone);
    EXPECT_FALSE(ShopSystem::Instance().shopFeedback->m_active);
}

// The restaurant's menu board: four slots, a picker of five entries.
class MenuBoardTest : public KitchenScriptTest
{
protected:
    // The order of the parts is a contract with the checks: child 0 is the dish picture, child 1
    // the stars and child 2 the name. Parts 2 and 3 are texts and the other five are images.
    Entity* Slot(const char* name)
    {
        Entity* slot = Make(name, {"Button"});
        slot->AddComponent<UIRenderer>()->m_active = false;
        for (int i = 0; i < 7; ++i)
        {
            Entity* part = Make("Part");
            if (i == 2 || i == 3)
                part->AddComponent<FontComponent>();
            else
                part->AddComponent<UIRenderer>();
            Adopt(slot, part);
        }
        return slot;
    }

    // Builds the tree by position: child 0 is the title, 1 the stats, 2 to 5 the four slots and 6
    // the picker. Moving or adding a child shifts these indices and breaks SlotName. The script is
    // added once the tree is complete, and Lifecycle follows.
    void Build(int level)
    {
        GameController& game = Game();
        game.ShopLevels[2].Level = static_cast<unsigned>(level);
        board = Make("MenuBoard");
        board->AddComponent<UIRenderer>();
        Adopt(board, Make("Title"));
        Entity* stats = Make("Stats");
        for (int i = 0; i < 3; ++i)
        {
            Entity* text = Make("StatText");
            text->AddComponent<FontComponent>();
            Adopt(stats, text);
        }
        Entity* comparison = Make("Comparison");
        comparison->AddComponent<UIRenderer>();
        Entity* comment = Make("Comment");
        comment->AddComponent<FontComponent>();
        Adopt(comparison, comment);
        for (int i = 0; i < 3; ++i)
        {
            Entity* bar = Make("Bar");
            bar->AddComponent<UIRenderer>();
            Adopt(comparison, bar);
        }
        Adopt(stats, comparison);
        Adopt(board, stats);
        for (int i = 0; i < 4; ++i)
            Adopt(board, Slot("Slot"));
        Entity* picker = Make("EditMenu");
        picker->AddComponent<UIRenderer>();
        for (int i = 0; i < 5; ++i)
            Adopt(picker, Slot("Entry"));
        Adopt(board, picker);
        script = AddScript<PlayerShopBehaviour>(board);
        Lifecycle();
    }

    // Takes slots 0 to 3. The offset of 2 steps over the title and the stats, so slot 3 is the
    // board's child 5.
    std::string SlotName(int slot)
    {
        return GameDetail::ChildAt(GameDetail::ChildAt(board, static_cast<std::size_t>(slot) + 2), 2)
            ->GetComponent<FontComponent>()
            ->m_text;
    }

    // A second call for the same recipe replaces the first result. Cook(3, 5), for example, stores
    // 5 stars and a price of 50.
    void Cook(int recipe, int stars)
    {
        UserRecipe result;
        result.Stars = stars;
        result.Rating = 0.9f; // the score: at most 1, never the stars
        result.Price = 10 * stars;
        result.FinalStats = DimensionVector(3);
        Game().UserRecipes[recipe] = result;
    }

    Entity* board = nullptr;
    PlayerShopBehaviour* script = nullptr;
};

TEST_F(MenuBoardTest, ChoosingADishLengthensTheMenuAndClosingReachesTheLastStage)
{
    struct Case
    {
        int money;
        int stage;
    };
    // The two cases sit on either side of a limit: from stage 4, 1600 reaches stage 5, while 1599
    // stays at 4.
    for (const Case c : {Case{1600, 5}, Case{1599, 4}})
    {
        // Each pass brings its own SetUp and TearDown, so the second case starts from fresh state.
        // The SetUp after the loop leaves a live fixture for the TearDown that the test framework
        // runs.
        SetUp();
        GameController& game = Game();
        Build(4);
        KnowTexture("Stars_Four.dds", 11);
        KnowTexture("MSSFryOnionChicken.dds", 12);
        Cook(1, 4);
        Cook(3, 5);
        Cook(4, 2);
        game.ShopRecipeList = {1};
        // A slot names its dish as a player reads it.
        FoodSystemDatabase::Recipes()[1].DisplayName = "Stir-fried`Onion Chicken";
        game.pendingTownLevel = 4;
        game.Money = c.money;
        int chefEvents = 0;
        // The handler is a plain function pointer, so its lambda cannot capture. It reaches the
        // local count through this static, which is pointed anew on each pass.
        static int* counter = nullptr;
        counter = &chefEvents;
        void (*onChef)(const ChefEvent&) = [](const ChefEvent&) { ++*counter; };
        EventHandler<ChefEvent>::Instance().Subscribe(onChef);

        EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, true);
        Press(PadButton::A);
        Frame();
        EXPECT_FALSE(game.playEnabled);
        EventHandler<TransitionEvent>::Instance().Dispatch();
        ASSERT_TRUE(MenuManager::Instance().IsMenuOpen(script->boardMenuName));
        EXPECT_EQ(SlotName(0), "Stir-fried`Onion Chicken");
        Entity* firstSlot = GameDetail::ChildAt(board, 2);
        EXPECT_EQ(GameDetail::ChildAt(firstSlot, 1)->GetComponent<UIRenderer>()->m_textureName, "Stars_Four.dds");
        // A shelf icon without '_' keeps its whole name after "MS".
        EXPECT_EQ(GameDetail::ChildAt(firstSlot, 0)->GetComponent<UIRenderer>()->m_textureName,
                  "MSSFryOnionChicken.dds");
        // At level 4 the last slot is open, and the recipe list has just one entry, so a slot
        // beyond its end reads as empty.
        EXPECT_EQ(SlotName(3), "Empty");

        Press(PadButton::LXp);
        Frame();
        Press(PadButton::LYn);
        Frame();
        EXPECT_EQ(script->selectedSlot, 3);
        Press(PadButton::A);
        Frame();
        ASSERT_EQ(script->menuState, 2);
        // Recipe 1 is cooked too, but it is already on the menu and so is not offered again.
        EXPECT_EQ(script->pickerRecipes, (std::vector<int>{3, 4}));
        Press(PadButton::A);
        Frame();
        EXPECT_EQ(script->menuState, 1);
        // Choosing for slot 3 grows the list from one entry to four, with 0 marking the empty
        // slots between.
        EXPECT_EQ(game.ShopRecipeList, (std::vector<int>{1, 0, 0, 3}));
        EXPECT_EQ(SlotName(3), "SweetSourMincedChicken");

        Press(PadButton::B);
        Frame();
        EventHandler<TransitionEvent>::Instance().Dispatch();
        EXPECT_TRUE(game.playEnabled);
        EXPECT_EQ(chefEvents, 1);
        EXPECT_EQ(game.pendingTownLevel, c.stage) << c.money;
        EXPECT_EQ(game.UserRecipes.size(), 3u); // the empty slots added no dish
        // The handler writes to a local of this pass, so it must not stay subscribed beyond it.
        EventHandler<ChefEvent>::Instance().Unsubscribe(onChef);
        EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, false);
        TearDown();
    }
    SetUp();
}

// Slot i opens at level i + 1: at level 2 slots 0 and 1 are open, and slot 2 asks for level 3.
TEST_F(MenuBoardTest, LockedSlotsNameTheLevelThatOpensThem)
{
    Build(2);
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, true);
    Press(PadButton::A);
    Frame();
    EventHandler<TransitionEvent>::Instance().Dispatch();
    EXPECT_EQ(SlotName(0), "Empty");
    EXPECT_EQ(SlotName(1), "Empty");
    EXPECT_EQ(SlotName(2), "Unlock at Level 3");
    EXPECT_EQ(SlotName(3), "Unlock at Level 4");
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, false);
}

TEST(PlayerShopComment, TheLargestTasteGapNamesTheComment)
{
    struct Case
    {
        std::vector<float> preference, dish;
        const char* comment;
    };
    const Case cases[] = {{{0.5f, 0.2f, 0.9f}, {0.5f, 0.6f, 0.7f}, "Less `Salt!"},
                          {{0.5f, 0.2f, 0.9f}, {0.4f, 0.1f, 0.8f}, "Just`Nice!"},
                          {{0.9f, 0.2f, 0.2f}, {0.1f, 0.2f, 0.2f}, "More `Sugar!"},
                          {{0.0f, 0.0f, 0.9f}, {0.0f, 0.0f, 0.0f}, "More `Spice!"}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerShopBehaviour::TasteComment(c.preference, c.dish), c.comment);
}
} // namespace
