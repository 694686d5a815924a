#pragma once
// The shop database, read once from Data\Shop\ShopSystemDatabase.xml, and the
// state of the shop screen of the current level: which items are listed, the
// selection in the 2 x 2 grid and its scrolling, the owned-meat counts, the
// purchasing panel and the slide between the two side panels.
//
//   ShopSystem& shop = ShopSystem::Instance();
//   if (shop.OpenShop(script, script->Shop)) shop.SelectItem(shop.cursor + 2);
//
// A shop number selects Shops[n], ItemLists[n] and the game controller's
// ShopLevels[n] together. Out-of-range shop numbers and item positions are
// refused with one error-log record. Main thread only.

#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"

class BtnPulse;
class FontComponent;
class ShopBehaviour2;
class ShopItemBtn;
class UIRenderer;
class XMLHandle;
struct FIDWithRating;

struct ShopItem
{
    std::string SelectedTexture;
    std::string UnselectedTexture;
    std::string ItemPanelTexture; // shown on the owned-count panel while selected
    int Price = 0;                // per unit
    int Level = 0;                // shop level from which the item is listed
    int Stars = 0;                // rating of the bought food, 1 to 5
    int Base = 0;                 // kept with the item; the meat follows the position
    int Variation = 0;
};

struct ShopDefinition
{
    std::vector<int> items; // positions in the shop's item list, in file order
    std::string FeedbackTexture;
};

class ShopSystem
{
public:
    static constexpr int SlotCount = 4; // two columns, two rows

    static ShopSystem& Instance();

    void Load();
    void LoadItemLists(XMLHandle& section);
    void ReadItem(XMLHandle& element, ShopItem& item);
    void LoadShops(XMLHandle& section);
    void ReadShopItems(XMLHandle& element, ShopDefinition& shop);
    // A copy of the item; a default item (and one log record) when out of range.
    ShopItem GetItem(int list, int position) const;
    // Finds the shop screen's entities in the current level.
    void BindUI();

    // Opening the screen for shop number shop: lists the items of the shop's
    // level, resets the selection and shows the money. False, with one log
    // record and nothing changed, for an unknown shop or one with nothing listed.
    bool OpenShop(ShopBehaviour2* script, int shop);
    void SelectItem(int slot);
    void SetButtonPulse(bool on);
    void UpdateIngredientCounts();
    void StartPanelSlide(int direction);
    bool UpdatePanelSlide(float dt);

    // The purchasing panel: the quantity stays at least 1 and is raised only
    // while the total is affordable; notEnoughMoney follows every change.
    void SetQuantity(int units);
    void IncreaseQuantity();
    void DecreaseQuantity();
    // Buys quantity units of the selected item; false (and nothing bought)
    // when they cannot be afforded or nothing is selected.
    bool Purchase();

    // The inventory key of the raw meat sold at item position p.
    static FIDWithRating MeatKey(int position, int stars);

    // Database.
    std::vector<std::vector<ShopItem>> ItemLists;
    std::vector<ShopDefinition> Shops;
    std::vector<std::string> ShopNames;
    std::string shopNameChoices; // every name followed by a NUL, for a combo box

    // Screen entities of the current level.
    std::vector<Handle> shopUIEntities;    // tagged "ShopUI"
    std::vector<Handle> confirmUIEntities; // tagged "ShopConfirmUI"
    FontComponent* playerMoneyText = nullptr;
    FontComponent* itemCountText = nullptr;
    FontComponent* totalCostText = nullptr;
    std::vector<ShopItemBtn*> itemButtons; // children of "ShopMenu", in child order
    std::vector<Handle> itemButtonEntities;
    UIRenderer* shopFeedback = nullptr;
    Handle scrollBarToggle;
    BtnPulse* leftArrowPulse = nullptr;
    BtnPulse* rightArrowPulse = nullptr;
    Handle ingredientCountPanel;
    Handle purchasingPanel;
    Handle selectedItemImage;

    // Screen state.
    int quantity = -1;
    bool notEnoughMoney = false;
    bool isOpen = false;
    int currentShop = -1;
    std::vector<int> visibleItems; // listed positions in the current item list
    int selectedItem = -1;         // position in the current item list
    int scrollOffset = 0;          // listed position in the first slot, always even
    int cursor = 0;                // selected slot, 0 to 3
    ShopBehaviour2* owner = nullptr;

    // Panel slide.
    Handle slideOut;
    Handle slideIn;
    Vec3 panelOutPosition{1200.0f, 10.0f, 0.0f};
    Vec3 panelInPosition{500.0f, 10.0f, 0.0f};
    float slideTimeLeft = 0.0f;
    float slideDuration = 0.45f;

private:
    ShopSystem() = default;
    const ShopItem* FindItem(int list, int position) const;
    void ShowQuantity();
    void PlaceScrollBar();
};
