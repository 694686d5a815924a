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
    const std::vector<std::string>& names = NameList();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return static_cast<int>(names.size());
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

std::map<int, ScriptWrapper::Concept*>& ScriptRegistry::WrapperMap()
{
    static std::map<int, ScriptWrapper::Concept*> wrappers;
    return wrappers;
}
