#include "Game/NPCManager.h"

NPCManager& NPCManager::Instance()
{
    static NPCManager instance;
    return instance;
}

// Customers and their sales are not built yet: there is nothing to reset or sell.
void NPCManager::ResetDay() {}

void NPCManager::UpdateSales(float, bool) {}
