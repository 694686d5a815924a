#include "Game/ShopSystem/ShopSystem.h"

ShopSystem& ShopSystem::Instance()
{
    static ShopSystem instance;
    return instance;
}

void ShopSystem::Load() {}

void ShopSystem::BindUI()
{
    rememberedShop = nullptr;
}
