#include "Engine/Scripting/ScriptRegistry.h"

#include "Engine/Scripts/AllScripts.h"

void ScriptRegistry::RegisterAll()
{
#define HW_REGISTER_SCRIPT(T) Register<T>();
    HW_SCRIPT_CLASSES(HW_REGISTER_SCRIPT)
#undef HW_REGISTER_SCRIPT
}

int ScriptRegistry::GetID(const std::string& name)
{
    const auto& ids = IdMap();
    auto it = ids.find(name);
    return it == ids.end() ? static_cast<int>(NameList().size()) : it->second;
}

std::string ScriptRegistry::GetName(int id)
{
    const std::vector<std::string>& names = NameList();
    if (id < 0 || static_cast<size_t>(id) >= names.size())
        return std::string();
    return names[static_cast<size_t>(id)];
}

ScriptWrapper::Concept* ScriptRegistry::GetWrapper(int id)
{
    auto& wrappers = WrapperMap();
    auto it = wrappers.find(id);
    return it == wrappers.end() ? nullptr : it->second;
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

std::unordered_map<std::string, int>& ScriptRegistry::IdMap()
{
    static std::unordered_map<std::string, int> ids;
    return ids;
}

std::map<int, ScriptWrapper::Concept*>& ScriptRegistry::WrapperMap()
{
    static std::map<int, ScriptWrapper::Concept*> wrappers;
    return wrappers;
}
