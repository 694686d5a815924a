#include "Game/AIPreferences.h"

AIPreferences& AIPreferences::Instance()
{
    static AIPreferences instance;
    return instance;
}

void AIPreferences::Load(XMLHandle&) {}
