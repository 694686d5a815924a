// Feeds arbitrary text to the shop database as
// Data/Shop/ShopSystemDatabase.xml: every shop has its name, offers only
// positions its own item list holds, and each of them reads back; a file
// that cannot be read loads nothing.
#include <algorithm>

#include "Game/ShopSystem/ShopSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("shop", {"Data/Shop"}), true);
    (void)ready;
    ShopSystem& shop = ShopSystem::Instance();
    shop.ItemLists.clear();
    shop.Shops.clear();
    shop.ShopNames.clear();
    shop.shopNameChoices.clear();
    Fuzz::WriteFile("Data/Shop/ShopSystemDatabase.xml", data, size);
    shop.Load();

    FUZZ_CHECK(shop.ShopNames.size() == shop.Shops.size());
    FUZZ_CHECK(static_cast<std::size_t>(std::count(shop.shopNameChoices.begin(), shop.shopNameChoices.end(), '\0')) ==
               shop.ShopNames.size());
    for (std::size_t n = 0; n < shop.Shops.size(); ++n)
        for (int position : shop.Shops[n].items)
        {
            FUZZ_CHECK(n < shop.ItemLists.size());
            FUZZ_CHECK(position >= 0 && position < static_cast<int>(shop.ItemLists[n].size()));
            const ShopItem item = shop.GetItem(static_cast<int>(n), position);
            FUZZ_CHECK(item.Price == shop.ItemLists[n][static_cast<std::size_t>(position)].Price);
        }
    Fuzz::ForgetRecords();
    return 0;
}
