#pragma once

class ShopBehaviour2;

// The shop database and the shop screens of the current level.
class ShopSystem
{
public:
    static ShopSystem& Instance();

    void Load();
    void BindUI();

    bool shopActive = false;                  // a shop screen is showing
    ShopBehaviour2* rememberedShop = nullptr; // shown again after a dialogue

private:
    ShopSystem() = default;
};
