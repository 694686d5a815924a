#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/StringMap.h"
#include "Engine/Entity/TypeName.h"
#include "Engine/Scripting/ScriptWrapper.h"

// The script classes known by id and name. Filled once by RegisterAll at
// start-up and only read afterwards; the ids are the positions in the fixed
// registration order, which also orders an entity's scripts.
class ScriptRegistry
{
public:
    // Registers T under TypeName<T>(); false when that name is already known.
    template <class T>
    static bool Register()
    {
        const std::string name = TypeName<T>();
        std::vector<std::string>& names = NameList();
        const int id = GetID(name);
        if (id != static_cast<int>(names.size()))
            return false;
        names.push_back(name);
        IdMap().emplace(name, id);
        NameString().append(name).push_back('\0');
        // A wrapper holds no data; one per class with static storage.
        static ScriptWrapper::Model<T> wrapper;
        WrapperList().push_back(&wrapper);
        return true;
    }

    // The 78 game script classes in their fixed order (ids 0 to 77).
    static void RegisterAll();

    // Id of a class name; the number of registered classes when unknown.
    static int GetID(std::string_view name);
    // Name of a registered id (the caller checks the id).
    static std::string GetName(int id);
    // The wrapper of an id, or null when the id is not registered.
    static ScriptWrapper::Concept* GetWrapper(int id);
    static int Count();

    // Names in id order, and the same names each followed by one NUL (for
    // the editor's combo boxes).
    static const std::vector<std::string>& Names() { return NameList(); }
    static const std::string& NamesZeroSeparated() { return NameString(); }

private:
    static std::vector<std::string>& NameList();
    static std::string& NameString();
    // Indexed by id.
    static std::vector<ScriptWrapper::Concept*>& WrapperList();
    // Name to id, for look-ups while levels load.
    static StringMap<int>& IdMap();
};
