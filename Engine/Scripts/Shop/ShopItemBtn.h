#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// One button of the shop screen's item grid: its item's price (the first
// child's text) and its selected or plain picture.
class ShopItemBtn : public Script
{
    HW_REFLECTED_SCRIPT(ShopItemBtn)

public:
    explicit ShopItemBtn(ScriptComponent* owner);
    ~ShopItemBtn() override;

    void Start() override;
    void Stop() override;

    // Shows or hides the button; a shown one shows its item's price and picture.
    void Refresh(bool visible, bool selected);
    // The button carries the tag "Button" (the menu can choose it) exactly when on.
    void SetInteractable(bool on);

    // Reflected variables, saved under these names.
    int ItemIndex = 0;

    int shopIndex = -1; // the item list shown; set when a shop opens
};
