/*
 * Checks the shop from its XML file to a paid purchase, along with the bound screen, the
 * ingredient counts and the panel slide. ShopTest writes a generated database into the working
 * folder and loads it; the last test swaps it for the shipped files. The shop and the game
 * controller are singletons, so tests set their fields directly and read the results back from
 * them. Three numberings occur and must not be mixed: positions in an item list, indices into
 * visibleItems, and slots on screen, which count from scrollOffset.
 */
#include <cmath>

#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Shop/ShopItemBtn.h"
#include "tests/support/TestEntity.h"

#include "GameDataFixture.h"

namespace
{
// Relative to the working folder that the base fixture enters, so Write and a plain remove act on
// the same file.
const char* const ShopPath = "Data/Shop/ShopSystemDatabase.xml";

// Base and Variation are the same for all items, beef and fish included; the tests tell items
// apart by price, level and stars.
std::string Item(int price, int level, int stars)
{
    return "<I><Base Value=\"1\"/><Variation Value=\"2\"/><Price Value=\"" + std::to_string(price) +
           "\"/><Stars Value=\"" + std::to_string(stars) +
           "\"/><SelectedTexture Value=\"sel.dds\"/>"
           "<UnselectedTexture Value=\"unsel.dds\"/><ItemPanelTexture Value=\"panel.dds\"/><Level Value=\"" +
           std::to_string(level) + "\"/></I>";
}

// One shop of 12 items: chicken 0-4, beef 5-9, fish 10-11; item 3 from
// level 3 on; the shop offers them in a different order and names one
// item its list does not hold.
std::string SmallShop()
{
    std::string items;
    // Prices run from 4 to 15 and stars repeat from 1 to 5, so item 3 costs 7 and has 4 stars.
    for (int i = 0; i < 12; ++i)
        items += Item(4 + i, i == 3 ? 3 : 1, i % 5 + 1);
    // Index 12 is one past the last item and has to be left out by Load. The empty S element makes
    // a second shop, number 1, with no name and no items.
    return "<ShopSystemDatabase><ItemLists><L>" + items +
           "</L></ItemLists><Shops><S Name=\"MeatShop\">"
           "<FeedbackTexture Value=\"fb.dds\"/><Items>"
           "<I><Index Value=\"0\"/></I><I><Index Value=\"3\"/></I><I><Index Value=\"5\"/></I>"
           "<I><Index Value=\"10\"/></I><I><Index Value=\"12\"/></I><I><Index Value=\"1\"/></I>"
           "<I><Index Value=\"2\"/></I></Items></S><S/></Shops></ShopSystemDatabase>";
}

void LoadRawMeat()
{
    // The order fixes the base numbers in FoodIDs below: Chicken is 1, Beef is 2. Fish has a name
    // but no raw food here.
    FoodSystemDatabase::FoodBases() = {"Onion", "Chicken", "Beef", "Fish"};
    FoodSystemDatabase::FoodPreps() = {"None"};
    FoodSystemDatabase::CookingMethods() = {"None"};
    FoodSystemDatabase::FoodIDs() = {FoodID{1, 0, 0, "Chicken", 1}, FoodID{2, 0, 0, "Beef", 1}};
}
} // namespace

class ShopTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        // Has to come first: its reset clears the food tables and it creates the folder that Write
        // uses. The file in turn must exist before Load.
        GameDataTest::SetUp();
        LoadRawMeat();
        Write(ShopPath, SmallShop());
        ShopSystem::Instance().Load();
    }

    // Five listed items, as a level 1 shop with five items shows them.
    void ListFive()
    {
        ShopSystem& shop = ShopSystem::Instance();
        shop.currentShop = 0;
        // Set directly, so no level filter takes part. Skipping position 3 keeps the numberings
        // apart: listed item 4 is position 5.
        shop.visibleItems = {0, 1, 2, 4, 5};
        shop.scrollOffset = 0;
        shop.cursor = 0;
    }
};

TEST_F(ShopTest, LoadReadsItemsAndShopsAndLeavesOutUnknownPositions)
{
    ShopSystem& shop = ShopSystem::Instance();
    ASSERT_EQ(shop.ItemLists.size(), 1u);
    ASSERT_EQ(shop.ItemLists[0].size(), 12u);
    const ShopItem item = shop.GetItem(0, 3);
    EXPECT_EQ(item.Price, 7);
    EXPECT_EQ(item.Level, 3);
    EXPECT_EQ(item.Stars, 4);
    EXPECT_EQ(item.Base, 1);
    EXPECT_EQ(item.Variation, 2);
    EXPECT_EQ(item.SelectedTexture, "sel.dds");
    EXPECT_EQ(item.UnselectedTexture, "unsel.dds");
    EXPECT_EQ(item.ItemPanelTexture, "panel.dds");
    EXPECT_EQ(shop.ShopNames, (std::vector<std::string>{"MeatShop", ""}));
    // Each name ends in a null character: 8 letters and one for MeatShop, one for the nameless
    // shop, 10 in all. The length is passed because a plain literal would stop at the first null.
    EXPECT_EQ(shop.shopNameChoices, std::string("MeatShop\0\0", 10));
    EXPECT_EQ(shop.Shops[0].FeedbackTexture, "fb.dds");
    EXPECT_EQ(shop.Shops[0].items, (std::vector<int>{0, 3, 5, 10, 1, 2}));
    EXPECT_EQ(NewRecords(), 1u); // item 12

    // Out of range: one record each, a default item.
    EXPECT_EQ(shop.GetItem(0, 12).Price, 0);
    EXPECT_EQ(shop.GetItem(5, 0).Price, 0);
    EXPECT_EQ(shop.GetItem(-1, -1).Price, 0);
    // One record from Load and one for each of the three calls above.
    EXPECT_EQ(NewRecords(), 4u);
}

TEST_F(ShopTest, MissingOrBrokenFileLeavesOneRecordAndEmptyTables)
{
    // The null pointer stands for a file that does not exist, and the cast gives the list its
    // element type. The others are a file without sections and one cut off early.
    for (const char* text :
         {static_cast<const char*>(nullptr), "<ShopSystemDatabase/>", "<ShopSystemDatabase><ItemLists>"})
    {
        // SetUp has already loaded the good shop, which would otherwise still fill the tables.
        GameData::ResetAll();
        std::filesystem::remove(ShopPath);
        if (text)
            Write(ShopPath, text);
        const std::size_t before = ErrorLog::Instance().m_records.size();
        ShopSystem::Instance().Load();
        EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 1u) << (text ? text : "missing");
        EXPECT_TRUE(ShopSystem::Instance().Shops.empty());
        // A failed load must also leave the file as it was.
        if (text)
            EXPECT_EQ(ReadFile(ShopPath), text);
    }
}

TEST_F(ShopTest, OpeningListsTheItemsOfTheShopsLevel)
{
    ShopSystem& shop = ShopSystem::Instance();
    GameController& game = GameController::Instance();
    game.ShopLevels[0].Level = 2;
    ASSERT_TRUE(shop.OpenShop(nullptr, 0));
    // The order is the one in which the shop offers its items, not that of the item list.
    EXPECT_EQ(shop.visibleItems, (std::vector<int>{0, 5, 10, 1, 2})); // item 3 waits for level 3
    EXPECT_EQ(shop.selectedItem, 0);
    EXPECT_TRUE(shop.isOpen);
    EXPECT_FALSE(game.playEnabled);
    EXPECT_FALSE(game.clockRunning);

    game.ShopLevels[0].Level = 3;
    // Opening again without closing must build the list anew, not add to it.
    ASSERT_TRUE(shop.OpenShop(nullptr, 0));
    EXPECT_EQ(shop.visibleItems, (std::vector<int>{0, 3, 5, 10, 1, 2}));
}

TEST_F(ShopTest, UnknownShopOrOneWithNothingListedIsNotOpened)
{
    ShopSystem& shop = ShopSystem::Instance();
    // Two shops are loaded, so -1, 2 and 3 are out of range.
    for (int number : {-1, 1, 2, 3}) // shop 1 exists but offers nothing
    {
        const std::size_t before = ErrorLog::Instance().m_records.size();
        EXPECT_FALSE(shop.OpenShop(nullptr, number)) << number;
        EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 1u) << number;
        EXPECT_FALSE(shop.isOpen);
        EXPECT_EQ(shop.selectedItem, -1);
        EXPECT_TRUE(GameController::Instance().playEnabled);
    }
    // The lowest item level is 1, so this shop has items but none to list.
    GameController::Instance().ShopLevels[0].Level = 0; // nothing at level 0
    EXPECT_FALSE(shop.OpenShop(nullptr, 0));
    shop.SelectItem(0); // nothing listed: no selection, nothing read
    EXPECT_EQ(shop.selectedItem, -1);
}

TEST_F(ShopTest, SelectionMovesAndScrollsByRows)
{
    // Slots 0 and 1 form the upper row, 2 and 3 the lower. scrollOffset is the listed item in slot
    // 0, so the selected one is scrollOffset + cursor. A slot outside 0 to 3 asks for another row:
    // from scroll 0 and cursor 3, slot 5 scrolls to 2, where slot 3 would be listed item 5. Five
    // items end at 4, so the cursor goes to slot 2.
    struct Case
    {
        const char* name;
        int scroll, cursor, slot; // before, and the slot asked for
        int wantScroll, wantCursor, wantItem;
    } cases[] = {
        {"down from bottom left scrolls and stays", 0, 2, 4, 2, 2, 4},
        {"down from bottom right moves to the only item", 0, 3, 5, 2, 2, 4},
        {"down again at the end does nothing", 2, 2, 4, 2, 2, 4},
        {"right into an empty slot does nothing", 2, 2, 3, 2, 2, 4},
        {"down into an empty slot does nothing", 2, 1, 3, 2, 1, 3},
        {"up from the top row scrolls back", 2, 0, -2, 0, 0, 0},
        {"up at the top does nothing", 0, 1, -1, 0, 1, 1},
        {"left within the row", 0, 1, 0, 0, 0, 0},
    };
    ShopSystem& shop = ShopSystem::Instance();
    for (const Case& c : cases)
    {
        ListFive();
        shop.scrollOffset = c.scroll;
        shop.cursor = c.cursor;
        shop.SelectItem(c.slot);
        EXPECT_EQ(shop.scrollOffset, c.wantScroll) << c.name;
        EXPECT_EQ(shop.cursor, c.wantCursor) << c.name;
        // ListFive does not reset selectedItem, so a refused move must still set it: the fifth
        // case expects listed item 2 + 1 = 3, while the case before it left 4.
        EXPECT_EQ(shop.selectedItem, shop.visibleItems[static_cast<std::size_t>(c.wantItem)]) << c.name;
    }
}

TEST_F(ShopTest, PurchasingPanelStopsAtWhatTheMoneyBuys)
{
    ShopSystem& shop = ShopSystem::Instance();
    GameController& game = GameController::Instance();
    game.Money = 10;
    ASSERT_TRUE(shop.OpenShop(nullptr, 0)); // item 0 costs 4
    TestEntity countEntity, totalEntity;
    totalEntity->AddComponent<Transform>();
    // No tagged screen exists in this test, so the texts are attached by hand. The total also has
    // a Transform because its scale changes with the message.
    shop.itemCountText = countEntity->AddComponent<FontComponent>();
    shop.totalCostText = totalEntity->AddComponent<FontComponent>();

    struct Step
    {
        // Steps build on each other. Two units cost 8 and three cost 12, so with 10 the quantity
        // goes one past what can be paid and stays at 3; going down, it stops at 1.
        int press; // +1 right, -1 left, 0 open with quantity 1
        int quantity;
        const char* total;
        bool noMoney;
    } steps[] = {{0, 1, "$4", false},  {+1, 2, "$8", false}, {+1, 3, "No money", true}, {+1, 3, "No money", true},
                 {-1, 2, "$8", false}, {-1, 1, "$4", false}, {-1, 1, "$4", false}};
    for (const Step& s : steps)
    {
        if (s.press == 0)
            shop.SetQuantity(1);
        else if (s.press > 0)
            shop.IncreaseQuantity();
        else
            shop.DecreaseQuantity();
        EXPECT_EQ(shop.quantity, s.quantity);
        EXPECT_EQ(shop.notEnoughMoney, s.noMoney);
        EXPECT_EQ(shop.totalCostText->m_text, s.total);
        EXPECT_EQ(shop.itemCountText->m_text, std::to_string(s.quantity));
        EXPECT_EQ(shop.totalCostText->m_color.x, s.noMoney ? 255.0f : 0.0f);
        EXPECT_FLOAT_EQ(totalEntity->GetComponent<Transform>()->lsca_.x, s.noMoney ? 0.0341f : 0.0409f);
    }

    // Three units cannot be bought with 10: nothing changes.
    shop.IncreaseQuantity();
    shop.IncreaseQuantity();
    ASSERT_TRUE(shop.notEnoughMoney);
    // Refused as a whole, without selling the two units the money would cover.
    EXPECT_FALSE(shop.Purchase());
    EXPECT_EQ(game.Money, 10);
    EXPECT_TRUE(game.Inventory.empty());

    // Two units: one-star raw chicken, 8 taken.
    shop.DecreaseQuantity();
    ASSERT_TRUE(shop.Purchase());
    EXPECT_EQ(game.Money, 2);
    const FIDWithRating chicken{FoodID{1, 0, 0, "", 0}, 1};
    ASSERT_EQ(game.Inventory.count(chicken), 1u);
    EXPECT_EQ(game.Inventory.at(chicken), 2);
    // The stored key must carry the archetype name of the raw chicken that LoadRawMeat registers.
    EXPECT_EQ(game.Inventory.begin()->first.FID.Archetype, "Chicken");
}

TEST_F(ShopTest, OwnedCountsFollowTheItemsMeatWithoutAddingEntries)
{
    ShopSystem& shop = ShopSystem::Instance();
    GameController& game = GameController::Instance();
    TestEntity panel;
    panel->AddComponent<Transform>();
    auto* hierarchy = panel->AddComponent<HierarchyComponent>();
    std::vector<std::unique_ptr<TestEntity>> children;
    for (int i = 0; i < 6; ++i)
    {
        children.push_back(std::make_unique<TestEntity>());
        (*children.back())->AddComponent<Transform>();
        (*children.back())->AddComponent<FontComponent>();
        // The order decides what a text shows: child 1 is read for two stars, child 4 for five
        // stars and child 5 for the sum.
        hierarchy->children.push_back(children.back()->handle);
    }
    shop.ingredientCountPanel = panel.handle;
    const auto text = [&](int i) {
        return (*children[static_cast<std::size_t>(i)])->GetComponent<FontComponent>()->m_text;
    };

    game.Inventory[ShopSystem::MeatKey(5, 2)] = 3; // beef, two stars
    // Position 6 is beef just like 5, so both entries count towards one sum, 3 + 1 = 4.
    game.Inventory[ShopSystem::MeatKey(6, 5)] = 1;
    struct Case
    {
        int position;
        const char* two;
        const char* five;
        const char* sum;
    } cases[] = {{4, "0", "0", "0"}, {5, "3", "1", "4"}, {9, "3", "1", "4"}, {10, "0", "0", "0"}};
    // The positions are the edges of the groups: last chicken, first and last beef, first fish.
    for (const Case& c : cases)
    {
        shop.selectedItem = c.position;
        shop.UpdateIngredientCounts();
        EXPECT_EQ(text(1), c.two) << c.position;
        EXPECT_EQ(text(4), c.five) << c.position;
        EXPECT_EQ(text(5), c.sum) << c.position;
    }
    // Looking up a missing count must not insert a zero entry.
    EXPECT_EQ(game.Inventory.size(), 2u);
}

TEST_F(ShopTest, BindingFindsTheScreenAndTheSelectionDrivesItsButtons)
{
    ScriptRegistry::RegisterAll(); // registering again changes nothing
    TagRegistry& tags = TagRegistry::Instance();
    std::vector<std::unique_ptr<TestEntity>> owned;
    const auto make = [&](const char* name, const char* tag) {
        auto& e = *owned.emplace_back(std::make_unique<TestEntity>());
        e->name = name;
        e->AddComponent<Transform>();
        if (tag)
            tags.AddTag(tags.GetTagIndex(tag), e.handle);
        return e.entity;
    };
    const auto script = [](Entity* e, const char* name) {
        // A button gets two scripts, and the second joins the ScriptComponent made for the first.
        auto* scripts = e->GetComponent<ScriptComponent>() ? e->GetComponent<ScriptComponent>()
                                                           : e->AddComponent<ScriptComponent>();
        return scripts->AddScript(name);
    };
    Entity* menu = make("ShopMenu", "ShopUI");
    script(menu, "BtnPulse");
    auto* hierarchy = menu->AddComponent<HierarchyComponent>();
    std::vector<ShopItemBtn*> buttons;
    std::vector<BtnPulse*> pulses;
    for (int i = 0; i < 4; ++i)
    {
        Entity* b = make("Button", nullptr);
        buttons.push_back(static_cast<ShopItemBtn*>(script(b, "ShopItemBtn")));
        pulses.push_back(static_cast<BtnPulse*>(script(b, "BtnPulse")));
        // The buttons carry no tag. They are found as children of the menu, and their order here
        // is their slot order.
        hierarchy->children.push_back(b->GetHandle());
    }
    make("PlayerMoneyText", "ShopUI")->AddComponent<FontComponent>();
    make("ShopFeedback", "ShopFeedback")->AddComponent<UIRenderer>();
    Entity* bar = make("ShopScrollBarToggle", "ShopUI");
    make("Confirm", "ShopConfirmUI");

    ShopSystem& shop = ShopSystem::Instance();
    // The binding done by the reset ran before these entities existed. This one has to precede
    // OpenShop, which fills the bound texts and buttons.
    shop.BindUI();
    ASSERT_EQ(shop.itemButtons.size(), 4u);
    EXPECT_EQ(shop.itemButtons[2], buttons[2]);
    ASSERT_NE(shop.playerMoneyText, nullptr);
    EXPECT_NE(shop.shopFeedback, nullptr);
    EXPECT_EQ(shop.confirmUIEntities.size(), 1u);
    EXPECT_EQ(shop.shopUIEntities.size(), 3u);

    GameController::Instance().Money = 12;
    ASSERT_TRUE(shop.OpenShop(nullptr, 0)); // five items listed at level 1: 0, 5, 10, 1, 2
    EXPECT_EQ(shop.playerMoneyText->m_text, "$12");
    for (ShopItemBtn* b : buttons)
        EXPECT_EQ(b->shopIndex, 0);
    // Slot 3 shows listed item 3, which is position 1 in the item list.
    EXPECT_EQ(buttons[3]->ItemIndex, 1);
    EXPECT_FLOAT_EQ(bar->GetComponent<Transform>()->lsca_.y, 0.5f); // three rows, two positions
    EXPECT_TRUE(pulses[0]->pulsing);

    shop.SelectItem(3);
    shop.SelectItem(5); // down from the bottom right: one row on, onto listed item 4
    EXPECT_EQ(shop.cursor, 2);
    EXPECT_EQ(shop.selectedItem, 2);
    // With scrollOffset at 2, the first button shows listed item 2, position 10, and the third
    // shows listed item 4, position 2.
    EXPECT_EQ(buttons[0]->ItemIndex, 10);
    EXPECT_EQ(buttons[2]->ItemIndex, 2);
    // From 0.5 at the top, half the bar's length of 0.5 and one scroll step of 0.5 are taken off,
    // which gives -0.25.
    EXPECT_FLOAT_EQ(bar->GetComponent<Transform>()->ltrans_.y, 0.5f - 0.25f - 0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pulses[static_cast<std::size_t>(i)]->pulsing, i == 2) << i;
    shop.SetButtonPulse(false);
    for (BtnPulse* p : pulses)
        EXPECT_FALSE(p->pulsing);
}

TEST_F(ShopTest, PanelSlideEndsOnTimeAtBothPositions)
{
    ShopSystem& shop = ShopSystem::Instance();
    TestEntity count, purchase;
    // The count panel starts in and the purchasing panel out; the slide has to swap them.
    count->AddComponent<Transform>()->trans_ = shop.panelInPosition;
    purchase->AddComponent<Transform>()->trans_ = shop.panelOutPosition;
    shop.ingredientCountPanel = count.handle;
    shop.purchasingPanel = purchase.handle;
    shop.StartPanelSlide(2);

    int calls = 0;
    const float dt = 0.05f; // exactly nine steps per 0.45 s phase
    // The cap ends the loop should the slide never report its end. The final step returns false
    // and is not counted.
    while (shop.UpdatePanelSlide(dt) && calls < 100)
    {
        ++calls;
        const Vec3 p = purchase->GetComponent<Transform>()->trans_;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(count->GetComponent<Transform>()->trans_.x));
    }
    EXPECT_LT(calls, 40);
    // Compared exactly: the panels must land on the positions themselves, without a rest from
    // adding up steps.
    EXPECT_EQ(count->GetComponent<Transform>()->trans_, shop.panelOutPosition);
    EXPECT_EQ(purchase->GetComponent<Transform>()->trans_, shop.panelInPosition);
}

TEST_F(ShopTest, ShippedMeatShopSellsFifteenItemsAndOneStarChickenAtTheStart)
{
    using namespace FoodSystemDatabase;
    GameData::ResetAll();
    CopyShipped("Data/Food/FoodSystemDatabase.xml");
    // copy_file without options fails when the target exists, so the generated file is removed
    // first.
    std::filesystem::remove(ShopPath);
    CopyShipped(ShopPath);
    // Loading the generated shop left a record about item 12, so the count starts again here.
    logStart = ErrorLog::Instance().m_records.size();
    GameController::Instance().LoadFoodSystem();
    ShopSystem& shop = ShopSystem::Instance();
    shop.Load();
    EXPECT_EQ(NewRecords(), 0u) << LastRecord();
    ASSERT_EQ(shop.ShopNames, (std::vector<std::string>{"MeatShop"}));
    ASSERT_EQ(shop.ItemLists[0].size(), 15u);
    EXPECT_EQ(shop.Shops[0].items.size(), 15u);
    // Three meats with one to five stars each: position 7 has 7 % 5 + 1 = 3 stars.
    for (int p = 0; p < 15; ++p)
    {
        const ShopItem& item = shop.ItemLists[0][static_cast<std::size_t>(p)];
        EXPECT_EQ(item.Stars, p % 5 + 1) << p;
        EXPECT_GT(item.Price, 0) << p;
        EXPECT_FALSE(item.SelectedTexture.empty() || item.UnselectedTexture.empty() || item.ItemPanelTexture.empty());
        // The meat each position sells exists as a raw food.
        const FIDWithRating key = ShopSystem::MeatKey(p, item.Stars);
        // An index below the size of FoodIDs means that the food was found.
        EXPECT_LT(FoodID::GetIndex(key.FID), static_cast<int>(FoodIDs().size())) << p;
    }
    GameController& game = GameController::Instance();
    ASSERT_TRUE(shop.OpenShop(nullptr, 0));
    EXPECT_EQ(shop.selectedItem, 0);
    const ShopItem chicken = shop.GetItem(0, 0);
    EXPECT_EQ(chicken.Stars, 1);
    EXPECT_LE(chicken.Price, game.Money); // the tutorial's first purchase
}
