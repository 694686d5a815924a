#include "Engine/Scripting/ScriptReferences.h"

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Reflection.h"

namespace ScriptReferences
{
void Write(XMLHandle& element, const std::string& name, const Handle& reference)
{
    if (element.IsNull())
        return;
    const Entity* entity = reference.Get<Entity>();
    if (!entity)
    {
        // An element saved over keeps no id from before: it would bind
        // the reference again on the next load.
        while (element.node.remove_child(name.c_str()))
        {}
        return;
    }
    XMLHandle child = element.GetOrAddChild(name, 1);
    child.SetAttribute<unsigned>(name, static_cast<unsigned>(entity->entityID));
}

void Read(XMLHandle& element, const std::string& name, Handle& reference)
{
    PropertySerializer::ReadEntityRef(element, name, &reference);
}

void Forget(Handle& reference)
{
    HandleRemap::Instance().Forget(&reference, sizeof(Handle));
}
} // namespace ScriptReferences
