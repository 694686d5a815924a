#include "Game/AIPreferences.h"

AIPreferences& AIPreferences::Instance()
{
    static AIPreferences instance;
    return instance;
}

void AIPreferences::Load(XMLHandle&) {}

// The preference table is not built yet: there is nothing to rank.
void AIPreferences::RankRecipes() {}
