/*
 * Keeps the script class tables as function-local statics and answers look-ups by name or by id.
 * Register in the header appends to the name list, the id map, the joined string and the wrapper
 * list in one go, so an id is the same position in both lists. RegisterAll has to run before the
 * look-ups can find a class.
 */
#include "Engine/Scripting/ScriptRegistry.h"

#include "Engine/Scripts/AllScripts.h"

void ScriptRegistry::RegisterAll()
{
#define HW_REGISTER_SCRIPT(T) Register<T>();
    // A repeated run adds nothing, because Register returns early for a name it already knows.
    HW_SCRIPT_CLASSES(HW_REGISTER_SCRIPT)
#undef HW_REGISTER_SCRIPT
}

int ScriptRegistry::GetID(std::string_view name)
{
    const auto& ids = IdMap();
    auto it = ids.find(name);
    // An unknown name gives one past the last id: with three classes registered it returns 3,
    // which Register takes as the next free id.
    return it == ids.end() ? static_cast<int>(NameList().size()) : it->second;
}

std::string ScriptRegistry::GetName(int id)
{
    const std::vector<std::string>& names = NameList();
    // The sign is tested first, since a negative id cast to size_t would become a huge index.
    if (id < 0 || static_cast<size_t>(id) >= names.size())
        return std::string();
    return names[static_cast<size_t>(id)];
}

ScriptWrapper::Concept* ScriptRegistry::GetWrapper(int id)
{
    const std::vector<ScriptWrapper::Concept*>& wrappers = WrapperList();
    return id >= 0 && static_cast<std::size_t>(id) < wrappers.size() ? wrappers[static_cast<std::size_t>(id)] : nullptr;
}

int ScriptRegistry::Count()
{
    return static_cast<int>(NameList().size());
}

std::vector<std::string>& ScriptRegistry::NameList()
{
    static std::vector<std::string> names;
    return names;
}

std::string& ScriptRegistry::NameString()
{
    static std::string all;
    return all;
}

StringMap<int>& ScriptRegistry::IdMap()
{
    static StringMap<int> ids;
    return ids;
}

std::vector<ScriptWrapper::Concept*>& ScriptRegistry::WrapperList()
{
    static std::vector<ScriptWrapper::Concept*> wrappers;
    return wrappers;
}
