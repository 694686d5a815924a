/*
 * Holds the single registry, built on first use so static registration can reach it.
 */
#include "Engine/Entity/ComponentType.h"

ComponentTypeRegistry& ComponentTypeRegistry::Instance()
{
    static ComponentTypeRegistry instance;
    return instance;
}

std::string GetComponentTypeName(int id)
{
    return ComponentTypeRegistry::Instance().Names()[static_cast<std::size_t>(id)];
}
