#pragma once

#include <string>
#include <vector>

#include "Engine/Entity/TypeName.h"

// The component types in id order. Ids index an entity's table of component
// references; names are the element names of data files. Filled by static
// registration before the entry point and only read afterwards.
class ComponentTypeRegistry
{
public:
    static ComponentTypeRegistry& Instance();

    const std::vector<std::string>& Names() const { return names; }
    int Count() const { return count; }

    int Add(const std::string& name)
    {
        names.push_back(name);
        return count++;
    }

private:
    ComponentTypeRegistry() = default;

    std::vector<std::string> names;
    int count = 0;
};

// Id of component type T; -1 until T is registered.
template <class T>
inline int ComponentTypeId = -1;

template <class T>
int RegisterComponentType()
{
    const std::string& name = TypeName<T>();
    ComponentTypeId<T> = ComponentTypeRegistry::Instance().Add(name);
    return ComponentTypeId<T>;
}

// Name registered under id (id must be registered).
std::string GetComponentTypeName(int id);

// The fixed number of component types of the system.
inline constexpr int ComponentTypeCount = 15;
