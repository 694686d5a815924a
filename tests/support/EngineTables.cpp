/*
 * Brings the engine's global registries to a known state for a test, either from the working
 * directory or from the repository.
 */
#include "tests/support/EngineTables.h"

#include <filesystem>

#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Scripting/ScriptRegistry.h"

void LoadEngineTables()
{
    static bool scriptsRegistered = (ScriptRegistry::RegisterAll(), true);
    (void)scriptsRegistered;
    Factory& factory = Factory::Instance();
    // Emptied first, so archetypes left by an earlier test do not survive the reload.
    factory.archetypeNames.clear();
    factory.archetypeDocuments.clear();
    factory.RegisterComponents();
    factory.LoadArchetypes();
    TagRegistry::Instance().ClearEntities();
    TagRegistry::Instance().Load();
    HandleRemap::Instance().Clear();
}

void LoadShippedArchetypesOnce()
{
    static const bool loaded = [] {
        // LoadArchetypes reads relative to the working directory, hence the switch and the return.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(HW_SOURCE_DIR);
        Factory::Instance().LoadArchetypes();
        std::filesystem::current_path(previous);
        return true;
    }();
    (void)loaded;
}
