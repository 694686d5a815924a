/*
 * Keeps the single call log that the probes share and registers the script classes once, before
 * main or on an earlier call.
 */
#include "tests/scripting/ScriptProbes.h"

#include "Engine/Scripting/ScriptRegistry.h"

std::vector<std::string>& ProbeScript::Calls()
{
    // Built on first use, so it can be called during static initialization.
    static std::vector<std::string> calls;
    return calls;
}

void RegisterScriptsForTests()
{
    static const bool done = [] {
        ScriptRegistry::RegisterAll();
        ScriptRegistry::Register<ProbeA>();
        ScriptRegistry::Register<ProbeB>();
        ScriptRegistry::Register<ProbeC>();
        ScriptRegistry::Register<ProbeQuiet>();
        return true;
    }();
    (void)done;
}

namespace
{
// Same registry state in every test process, whatever runs first.
const bool registeredAtStart = (RegisterScriptsForTests(), true);
} // namespace
