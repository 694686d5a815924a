#include "tests/support/EngineTables.h"

#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Scripting/ScriptRegistry.h"

void LoadEngineTables()
{
    static bool scriptsRegistered = (ScriptRegistry::RegisterAll(), true);
    (void)scriptsRegistered;
    Factory& factory = Factory::Instance();
    factory.archetypeNames.clear();
    factory.archetypeDocuments.clear();
    factory.RegisterComponents();
    factory.LoadArchetypes();
    TagRegistry::Instance().ClearEntities();
    TagRegistry::Instance().Load();
    HandleRemap::Instance().Clear();
}
