/*
 * Loads the shops and their item lists from XML, then runs the shop screen: what is on offer, what
 * is selected and what a purchase changes. Load fills the tables, BindUI finds the screen's
 * entities by tag and name, and OpenShop picks the items the shop's level allows, so the calls
 * belong in that order. Selection, panels and purchase then share currentShop, selectedItem and
 * quantity; the first two together are the key FindItem turns into a price and textures. Money and
 * owned food stay in GameController.
 */
#include "Game/ShopSystem/ShopSystem.h"

#include <algorithm>
#include <type_traits>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Scripts/Shop/ShopItemBtn.h"
#include "Game/DataFile.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"

namespace
{
using namespace DataFile;

// Interface sounds by file name, looked up once per call site.
void PlayInterface(int index, float volume)
{
    // The sound call takes a byte, so an index outside 0 to 255 has to be dropped here: the cast
    // would turn -1 into 255 and 256 into 0 and play some other sound.
    if (index >= 0 && index <= 255)
        AudioManager::Instance().PlaySound(4, static_cast<std::uint8_t>(index), volume, 0);
}
void PlaySelectUp()
{
    // The first call's result is kept for the whole run. If it is out of range, PlayInterface
    // stays silent from then on.
    static const int index = AudioManager::Instance().GetSoundIndex("Audio_SelectUp.wav");
    PlayInterface(index, 0.8f);
}
void PlayPurchase()
{
    static const int index = AudioManager::Instance().GetSoundIndex("Audio_Purchase.wav");
    PlayInterface(index, 1.0f);
}

// Handles are resolved again at each use instead of keeping the entity pointer; callers test the
// result for null.
Entity* EntityOf(Handle h)
{
    return h.Get<Entity>();
}

// The position that places a UI entity: local under a parent, else world.
Vec3* PositionOf(Handle h)
{
    Entity* e = EntityOf(h);
    Transform* t = e ? e->GetComponent<Transform>() : nullptr;
    if (!t)
        return nullptr;
    return t->local_ ? &t->ltrans_ : &t->trans_;
}

// Children are addressed by their order under the parent, so reordering them in a level changes
// which text or image is written. A null parent, a parent without a hierarchy or an index past the
// end gives null.
Entity* ChildAt(Entity* parent, std::size_t index)
{
    auto* hierarchy = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
    if (!hierarchy || index >= hierarchy->children.size())
        return nullptr;
    return EntityOf(*std::next(hierarchy->children.begin(), static_cast<std::ptrdiff_t>(index)));
}

// Does nothing when the child or its font is absent, so callers need not check that a panel is
// complete.
void SetChildText(Entity* parent, std::size_t index, const std::string& text)
{
    if (Entity* child = ChildAt(parent, index))
        if (auto* font = child->GetComponent<FontComponent>())
            font->m_text = text;
}

template <class T>
T* ScriptOf(Entity* e)
{
    auto* scripts = e ? e->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->GetScript<T>() : nullptr;
}

std::string Dollars(int amount)
{
    return "$" + std::to_string(amount);
}
} // namespace

ShopSystem& ShopSystem::Instance()
{
    static ShopSystem instance;
    return instance;
}

// ---- Database ----

void ShopSystem::Load()
{
    // Runs once: the lists, shops and name choices are appended to, so a second call would add
    // everything again.
    XMLHandle root;
    if (!root.Open("Data\\Shop\\ShopSystemDatabase.xml", "ShopSystemDatabase", XMLFlags::Read))
    {
        HW_LOG("Shop system data not found");
        return;
    }
    // A file that does not parse was reported by the XML layer; a partial
    // document is not read.
    if (root.file && root.file->parseFailed)
        return;
    if (std::string(root.Name()) != "ShopSystemDatabase" || !root.Child("ItemLists") || !root.Child("Shops"))
    {
        HW_LOG("Shop system data not found");
        return;
    }
    // Item lists come before shops because ReadShopItems checks each offered position against the
    // size of a list already loaded.
    XMLHandle lists = root.Child("ItemLists");
    LoadItemLists(lists);
    XMLHandle shops = root.Child("Shops");
    LoadShops(shops);
    shopNameChoices += JoinedChoices(ShopNames);
}

// Order in the file is the key: list n belongs to shop n, and an item is known everywhere else by
// its position in its list.
void ShopSystem::LoadItemLists(XMLHandle& section)
{
    ForEachElement(section.node, [&](pugi::xml_node list) {
        std::vector<ShopItem>& items = ItemLists.emplace_back();
        ForEachElement(list, [&](pugi::xml_node e) {
            XMLHandle element(e, section.file);
            ReadItem(element, items.emplace_back());
        });
    });
}

// Absent numbers become 0 and absent textures empty strings. An item with Level 0 passes
// OpenShop's level test at any shop level.
void ShopSystem::ReadItem(XMLHandle& element, ShopItem& item)
{
    const pugi::xml_node e = element.node;
    item.Base = static_cast<int>(Leaf(e, "Base").as_uint(0));
    item.Variation = static_cast<int>(Leaf(e, "Variation").as_uint(0));
    item.Price = Leaf(e, "Price").as_int(0);
    item.Stars = static_cast<int>(Leaf(e, "Stars").as_uint(0));
    item.SelectedTexture = Leaf(e, "SelectedTexture").as_string();
    item.UnselectedTexture = Leaf(e, "UnselectedTexture").as_string();
    item.ItemPanelTexture = Leaf(e, "ItemPanelTexture").as_string();
    item.Level = static_cast<int>(Leaf(e, "Level").as_uint(0));
}

// The name and the shop are appended together, keeping ShopNames and Shops in step, and both
// before the items are read: ReadShopItems takes its shop number from the size of Shops and its
// log text from the last name.
void ShopSystem::LoadShops(XMLHandle& section)
{
    ForEachElement(section.node, [&](pugi::xml_node e) {
        ShopNames.emplace_back(e.attribute("Name").as_string());
        XMLHandle element(e, section.file);
        ReadShopItems(element, Shops.emplace_back());
    });
}

void ShopSystem::ReadShopItems(XMLHandle& element, ShopDefinition& shop)
{
    const pugi::xml_node e = element.node;
    shop.FeedbackTexture = Leaf(e, "FeedbackTexture").as_string();
    // Shop n offers positions of item list n; a position outside it could
    // never be shown or bought.
    const std::size_t n = Shops.size() - 1;
    // A shop without a matching item list gets size 0, so all its items are left out. With a list
    // of 15, positions 0 to 14 are accepted.
    const int listSize = n < ItemLists.size() ? static_cast<int>(ItemLists[n].size()) : 0;
    ForEachElement(e.child("Items"), [&](pugi::xml_node item) {
        const unsigned index = Leaf(item, "Index").as_uint(0);
        if (index >= static_cast<unsigned>(listSize))
        {
            HW_LOG("Shop \"" + ShopNames.back() + "\" offers item " + std::to_string(index) +
                   ", which its item list does not hold: item left out");
            return;
        }
        shop.items.push_back(static_cast<int>(index));
    });
}

// Gives a pointer into ItemLists, valid until the lists change, or null for a list or position out
// of range. The screen uses it to look up prices quietly, where GetItem logs a miss.
const ShopItem* ShopSystem::FindItem(int list, int position) const
{
    if (list < 0 || list >= static_cast<int>(ItemLists.size()))
        return nullptr;
    const std::vector<ShopItem>& items = ItemLists[static_cast<std::size_t>(list)];
    if (position < 0 || position >= static_cast<int>(items.size()))
        return nullptr;
    return &items[static_cast<std::size_t>(position)];
}

// Returns a copy, and a default item when there is none, so the caller always has something to
// read.
ShopItem ShopSystem::GetItem(int list, int position) const
{
    if (const ShopItem* item = FindItem(list, position))
        return *item;
    HW_LOG("Shop item " + std::to_string(list) + "/" + std::to_string(position) + " does not exist");
    return {};
}

// ---- Screen ----

void ShopSystem::BindUI()
{
    // Everything bound is cleared first, so an entity the current level lacks leaves null or an
    // empty handle instead of one from an earlier level. The raw component pointers last only as
    // long as their entities, so binding has to be repeated when those are replaced.
    playerMoneyText = nullptr;
    itemCountText = nullptr;
    totalCostText = nullptr;
    ingredientCountPanel = {};
    purchasingPanel = {};
    selectedItemImage = {};
    shopFeedback = nullptr;
    scrollBarToggle = {};
    leftArrowPulse = nullptr;
    rightArrowPulse = nullptr;

    TagRegistry& tags = TagRegistry::Instance();
    static const std::int32_t feedbackTag = tags.GetTagIndex("ShopFeedback");
    static const std::int32_t uiTag = tags.GetTagIndex("ShopUI");
    static const std::int32_t confirmTag = tags.GetTagIndex("ShopConfirmUI");

    auto [f0, f1] = tags.tagMap.equal_range(feedbackTag);
    for (auto it = f0; it != f1; ++it)
        if (Entity* e = EntityOf(it->second); e && e->name == "ShopFeedback")
            if (auto* ui = e->GetComponent<UIRenderer>())
            {
                shopFeedback = ui;
                break;
            }

    shopUIEntities.clear();
    itemButtons.clear();
    itemButtonEntities.clear();
    Entity* shopMenu = nullptr;
    auto [u0, u1] = tags.tagMap.equal_range(uiTag);
    for (auto it = u0; it != u1; ++it)
    {
        Entity* e = EntityOf(it->second);
        if (!e)
            continue;
        shopUIEntities.push_back(it->second);
        const std::string& name = e->name;
        if (name == "IngredientCountPanel")
            ingredientCountPanel = it->second;
        else if (name == "PurchasingPanel")
            purchasingPanel = it->second;
        else if (name == "SelectedItemImage")
            selectedItemImage = it->second;
        else if (name == "ItemCountText")
            itemCountText = e->GetComponent<FontComponent>();
        else if (name == "TotalCostText")
            totalCostText = e->GetComponent<FontComponent>();
        else if (name == "PlayerMoneyText")
            playerMoneyText = e->GetComponent<FontComponent>();
        else if (name == "ShopScrollBarToggle")
            scrollBarToggle = it->second;
        else if (e->HasComponent<ScriptComponent>())
        {
            // These three names count only on entities that carry scripts. The menu is just
            // remembered here, because its children are collected after the loop.
            if (name == "ShopMenu")
                shopMenu = e;
            else if (name == "LeftArrow")
                leftArrowPulse = ScriptOf<BtnPulse>(e);
            else if (name == "RightArrow")
                rightArrowPulse = ScriptOf<BtnPulse>(e);
        }
    }

    confirmUIEntities.clear();
    auto [c0, c1] = tags.tagMap.equal_range(confirmTag);
    for (auto it = c0; it != c1; ++it)
        if (EntityOf(it->second))
            confirmUIEntities.push_back(it->second);

    if (auto* hierarchy = shopMenu ? shopMenu->GetComponent<HierarchyComponent>() : nullptr)
        for (Handle child : hierarchy->children)
        {
            // Both vectors get an entry per child, even when the child has no ShopItemBtn and the
            // button is null. Index i therefore means the same slot in both, which SelectItem and
            // SetButtonPulse rely on.
            itemButtonEntities.push_back(child);
            itemButtons.push_back(ScriptOf<ShopItemBtn>(EntityOf(child)));
        }
    owner = nullptr;
}

// Refuses before it changes anything, so after false the game keeps running and the previous
// screen state stands. On success it stops play and the clock, and stores the calling script as
// owner.
bool ShopSystem::OpenShop(ShopBehaviour2* script, int shop)
{
    GameController& game = GameController::Instance();
    constexpr int trackerCount = static_cast<int>(std::extent_v<decltype(GameController::ShopLevels)>);
    if (shop < 0 || shop >= static_cast<int>(Shops.size()) || shop >= static_cast<int>(ItemLists.size()) ||
        shop >= trackerCount)
    {
        HW_LOG("Shop " + std::to_string(shop) + " does not exist: not opened");
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(shop);
    std::vector<int> listed;
    // Positions need no range check here, since ReadShopItems kept only those the list holds. The
    // shop file's order is kept and becomes the order on the screen.
    for (int position : Shops[n].items)
        if (static_cast<unsigned>(ItemLists[n][static_cast<std::size_t>(position)].Level) <= game.ShopLevels[n].Level)
            listed.push_back(position);
    // An empty list must stop here: front() below needs at least one item.
    if (listed.empty())
    {
        HW_LOG("Shop \"" + ShopNames[n] + "\" lists no items at its level: not opened");
        return false;
    }

    isOpen = true;
    scrollOffset = 0;
    cursor = 0;
    selectedItem = listed.front();
    currentShop = shop;
    visibleItems = std::move(listed);
    if (playerMoneyText)
        playerMoneyText->m_text = Dollars(game.Money);
    for (ShopItemBtn* button : itemButtons)
        if (button)
            button->shopIndex = shop;
    owner = script;
    game.playEnabled = false;
    game.clockRunning = false;
    // Clears the velocity the player had on entering, so the body does not keep drifting behind
    // the screen.
    if (game.player)
        if (auto* body = game.player->GetComponent<RigidBodyComponent>())
            body->velocity = Vec3{};

    // Scroll bar: one step per row beyond the first two rows.
    if (Entity* bar = EntityOf(scrollBarToggle))
        if (auto* t = bar->GetComponent<Transform>())
        {
            const int count = static_cast<int>(visibleItems.size());
            if (count > SlotCount)
            {
                // Items stand two to a row, and an odd last one takes a row of its own. Seven
                // items make 4 rows and, with two rows in view, 3 scroll positions, so the bar is
                // 1/3 high. The height must be set before PlaceScrollBar, which reads it back.
                const int rows = (count + 1) / 2;
                t->lsca_.y = 1.0f / static_cast<float>(rows - 1);
                PlaceScrollBar();
            }
            else
            {
                t->lsca_.y = 1.0f;
                t->ltrans_.y = 0.0f;
            }
        }
    for (std::size_t i = visibleItems.size(); i < itemButtons.size() && i < SlotCount; ++i)
        if (itemButtons[i])
            itemButtons[i]->Refresh(false, false);
    // Draws the buttons, starts the pulse and fills the counts for the first item; it also plays
    // the selection sound on opening.
    SelectItem(0);
    return true;
}

// Centres the bar on its step, in a track from 0.5 at the top to -0.5. With height 1/3, offsets 0,
// 2 and 4 give centres at about 0.333, 0 and -0.333. The offset is halved because it counts items,
// not rows.
void ShopSystem::PlaceScrollBar()
{
    Entity* bar = EntityOf(scrollBarToggle);
    Transform* t = bar ? bar->GetComponent<Transform>() : nullptr;
    if (!t)
        return;
    const float h = t->lsca_.y;
    t->ltrans_.y = 0.5f - h / 2.0f - static_cast<float>(scrollOffset / 2) * h;
}

// A slot on the screen moves the cursor there, a number from SlotCount up scrolls down a row, and
// a negative one scrolls up. A slot with no item behind it leaves the cursor alone. The buttons,
// pulse and counts are refreshed in all cases.
void ShopSystem::SelectItem(int slot)
{
    const int count = static_cast<int>(visibleItems.size());
    bool scrolled = false;
    if (slot >= 0 && slot < SlotCount)
    {
        if (scrollOffset + slot < count)
        {
            cursor = slot;
            PlaySelectUp();
        }
    }
    else if (slot >= SlotCount)
    {
        // Down from the bottom row: one row further, staying on an item.
        if (count > SlotCount && scrollOffset + SlotCount < count)
        {
            // The cursor keeps its slot while the offset grows by 2, so the selection moves to the
            // item below. If only the left item exists there, the cursor steps left: with 7 items,
            // offset 2 and cursor 3, position 7 is missing but 6 exists, so the offset becomes 4
            // and the cursor 2.
            const int old = scrollOffset;
            scrollOffset += 2;
            const bool below = old + cursor + 2 < count;
            if (!below && old + cursor + 1 < count)
                cursor -= 1;
            else if (!below)
                scrollOffset = old;
            scrolled = scrollOffset != old;
        }
    }
    else if (count > SlotCount && scrollOffset > 0)
    {
        // The offset starts at 0 and changes by 2, so it stays even and cannot drop below zero
        // here. The cursor keeps its slot, which moves the selection up one row.
        scrollOffset -= 2;
        scrolled = true;
    }

    if (scrollOffset + cursor < count)
        selectedItem = visibleItems[static_cast<std::size_t>(scrollOffset + cursor)];
    for (std::size_t i = 0; i < itemButtons.size(); ++i)
    {
        // ItemIndex gets the position in the item list, not the place among the visible items; the
        // two differ once the level hides an item. A button past the end keeps its old index and
        // is refreshed as not visible.
        const int listed = scrollOffset + static_cast<int>(i);
        const bool visible = listed < count;
        if (ShopItemBtn* button = itemButtons[i])
        {
            if (visible)
                button->ItemIndex = visibleItems[static_cast<std::size_t>(listed)];
            button->Refresh(visible, static_cast<int>(i) == cursor);
        }
    }
    SetButtonPulse(true);
    if (scrolled)
    {
        // The sound for a plain cursor move was played above, so this one covers scrolling only
        // and a move makes one sound.
        if (count > SlotCount)
            PlaceScrollBar();
        PlaySelectUp();
    }
    UpdateIngredientCounts();
}

// Uses the cursor, so it must run after the cursor is final. Passing false stops the pulse on all
// buttons.
void ShopSystem::SetButtonPulse(bool on)
{
    for (std::size_t i = 0; i < itemButtonEntities.size(); ++i)
        if (BtnPulse* pulse = ScriptOf<BtnPulse>(EntityOf(itemButtonEntities[i])))
            pulse->Play(on && static_cast<int>(i) == cursor);
}

// Builds the inventory key from the item's position alone: 0 to 4 are chicken, 5 to 9 beef and 10
// up fish, whichever shop is open. Reordering an item list therefore changes what its items count
// as. Purchase and UpdateIngredientCounts both use this key, so bought food shows up in the
// counts.
FIDWithRating ShopSystem::MeatKey(int position, int stars)
{
    using namespace FoodSystemDatabase;
    const char* meat = position <= 4 ? "Chicken" : position <= 9 ? "Beef" : "Fish";
    FoodID id;
    id.FoodBase = NameList::IndexOf(FoodBases(), meat);
    id.FoodPrep = NameList::IndexOf(FoodPreps(), "None");
    id.CookingMethod = NameList::IndexOf(CookingMethods(), "None");
    // The table's entry carries the archetype the menus show as the food's name.
    const int index = FoodID::GetIndex(id);
    // An index past the table keeps the id as built above.
    if (index < static_cast<int>(FoodIDs().size()))
        id = FoodIDs()[static_cast<std::size_t>(index)];
    return FIDWithRating{id, stars};
}

// Children 0 to 4 of the panel show the owned amount for 1 to 5 stars, and child 5 their sum.
void ShopSystem::UpdateIngredientCounts()
{
    if (selectedItem < 0)
        return;
    Entity* panel = EntityOf(ingredientCountPanel);
    const std::map<FIDWithRating, int>& inventory = GameController::Instance().Inventory;
    int total = 0;
    for (int r = 1; r <= 5; ++r)
    {
        // Looking does not add entries: the save file lists only food owned.
        const auto it = inventory.find(MeatKey(selectedItem, r));
        const int count = it != inventory.end() ? it->second : 0;
        total += count;
        SetChildText(panel, static_cast<std::size_t>(r - 1), std::to_string(count));
    }
    SetChildText(panel, 5, std::to_string(total));
}

// Only sets up the move: 1 brings in the ingredient counts and 2 the purchasing panel, after
// filling in the selected item's picture and price. UpdatePanelSlide then has to be called each
// frame until it returns false.
void ShopSystem::StartPanelSlide(int direction)
{
    slideTimeLeft = slideDuration;
    if (direction == 1)
    {
        slideOut = purchasingPanel;
        slideIn = ingredientCountPanel;
    }
    else if (direction == 2)
    {
        slideOut = ingredientCountPanel;
        slideIn = purchasingPanel;
        const ShopItem* item = FindItem(currentShop, selectedItem);
        if (Entity* image = EntityOf(selectedItemImage); image && item)
        {
            if (auto* ui = image->GetComponent<UIRenderer>())
                ui->SetTexture(item->UnselectedTexture);
            SetChildText(image, 0, Dollars(item->Price));
        }
    }
}

// Works in two phases, each with its own slideDuration: the old panel leaves, then the new one
// enters. Each step covers dt / slideTimeLeft of the remaining way, which gives an even speed:
// with 0.5 left and dt 0.1 it moves 1/5 of the way, then 1/4 of the remaining 4/5, again 1/5 of
// the whole.
bool ShopSystem::UpdatePanelSlide(float dt)
{
    Vec3* out = PositionOf(slideOut);
    Vec3* in = PositionOf(slideIn);
    if (!out || !in)
        return false; // a level without the panels has nothing to slide
    // The phase is told by position alone, so the outgoing panel has to land on panelOutPosition
    // exactly. The assignment below ensures that, where the stepwise sum could miss it by
    // rounding.
    if (!(*out == panelOutPosition))
    {
        if (slideTimeLeft <= 0.0f)
        {
            *out = panelOutPosition;
            *in = panelOutPosition;
            // Restarts the time for the incoming panel, which was just put at the outer position
            // to start from there.
            slideTimeLeft = slideDuration;
        }
        else
            *out = *out + (panelOutPosition - *out) * (dt / slideTimeLeft);
        slideTimeLeft -= dt;
        return true;
    }
    // Time used up (or exactly spent): the incoming panel arrives now.
    if (slideTimeLeft <= 0.0f)
    {
        *in = panelInPosition;
        return false;
    }
    *in = *in + (panelInPosition - *in) * (dt / slideTimeLeft);
    slideTimeLeft -= dt;
    return true;
}

// ---- Purchasing panel ----

void ShopSystem::SetQuantity(int units)
{
    // The quantity never falls below 1, so lowering it at 1 changes nothing.
    quantity = std::max(1, units);
    const ShopItem* item = FindItem(currentShop, selectedItem);
    const int price = item ? item->Price : 0;
    notEnoughMoney = GameController::Instance().Money < price * quantity;
    ShowQuantity();
}

// Lets the quantity go one step past what the player can pay, to show the warning, and no further.
// With $25 and a price of 10, 3 units cost 30 and set notEnoughMoney; further increases are
// ignored until a decrease to 2 clears it.
void ShopSystem::IncreaseQuantity()
{
    if (!notEnoughMoney)
        SetQuantity(quantity + 1);
}

void ShopSystem::DecreaseQuantity()
{
    SetQuantity(quantity - 1);
}

// Reads notEnoughMoney instead of comparing again, so SetQuantity has to set it first.
void ShopSystem::ShowQuantity()
{
    const Vec4 colour = notEnoughMoney ? Vec4{255.0f, 0.0f, 0.0f, 1.0f} : Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    if (itemCountText)
    {
        itemCountText->m_text = std::to_string(quantity);
        itemCountText->m_color = colour;
    }
    if (!totalCostText)
        return;
    const ShopItem* item = FindItem(currentShop, selectedItem);
    totalCostText->m_text = notEnoughMoney ? "No money" : Dollars((item ? item->Price : 0) * quantity);
    totalCostText->m_color = colour;
    // In the purchasing panel's scale (440 x 600): the total at text size
    // 18, the longer "No money" at 15.
    if (Transform* t = totalCostText->owner ? totalCostText->owner->GetComponent<Transform>() : nullptr)
        t->lsca_ = notEnoughMoney ? Vec3{0.0341f, 0.025f, 0.0f} : Vec3{0.0409f, 0.03f, 0.0f};
}

// Buys quantity units of the selected item, or changes nothing and returns false. The quantity and
// notEnoughMoney stay as they were; SetQuantity brings the flag up to date with the new balance.
bool ShopSystem::Purchase()
{
    const ShopItem* item = FindItem(currentShop, selectedItem);
    if (!item || quantity < 1 || notEnoughMoney)
        return false;
    GameController& game = GameController::Instance();
    // The flag dates from the last SetQuantity and money may have changed since, as after a
    // previous purchase, so the price is compared again.
    if (game.Money < item->Price * quantity)
        return false;
    game.AddToInventory(MeatKey(selectedItem, item->Stars), quantity);
    game.Money -= item->Price * quantity;
    if (playerMoneyText)
        playerMoneyText->m_text = Dollars(game.Money);
    // Comes after the food is added, because the counts are read back from the inventory.
    UpdateIngredientCounts();
    PlayPurchase();
    return true;
}
