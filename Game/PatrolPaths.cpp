#include "Game/PatrolPaths.h"

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"

PatrolPaths& PatrolPaths::Instance()
{
    static PatrolPaths instance;
    return instance;
}

void PatrolPaths::Load()
{
    XMLHandle root;
    if (!root.Open("Data\\AI\\PatrolPaths.xml", "PatrolPaths", XMLFlags::Read))
        ErrorLog::Instance().Print("Cannot Load Patrol Paths");
}
