/*
 * Keeps an entity's components in two views at once: a table by type id for look-up and a linked
 * list in order of creation. Starting walks the list forwards; stopping, saving and destruction
 * walk it backwards. Loading expects the components to exist already and only fills them, so
 * whoever builds an entity adds them first. The entity pool at the end hands out entities by
 * handle and stamps the id.
 */
#include "Engine/Entity/Entity.h"

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/ArchetypeNames.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/TagRegistry.h"

Entity::Entity()
{
    // Ids index a fixed table of 15 entries, so the registry must agree with that size before any
    // component is added.
    assert(ComponentTypeRegistry::Instance().Count() == ComponentTypeCount && "every component type is registered");
}

Entity::~Entity()
{
    DestroyComponents();
}

void Entity::Link(BaseComponentRef* ref)
{
    ref->prev = lastRef;
    ref->next = nullptr;
    if (lastRef)
        lastRef->next = ref;
    else
        firstRef = ref;
    lastRef = ref;
}

void Entity::Unlink(BaseComponentRef* ref)
{
    // The end pointers move only when they name ref, so unlinking a reference that is in no list
    // changes nothing.
    if (ref->next)
        ref->next->prev = ref->prev;
    else if (lastRef == ref)
        lastRef = ref->prev;
    if (ref->prev)
        ref->prev->next = ref->next;
    else if (firstRef == ref)
        firstRef = ref->next;
    ref->prev = ref->next = nullptr;
}

std::size_t Entity::ComponentCount() const
{
    std::size_t n = 0;
    for (BaseComponentRef* r = firstRef; r; r = r->next)
        ++n;
    return n;
}

void Entity::StartComponents()
{
    for (BaseComponentRef* r = firstRef; r; r = r->next)
        r->Start();
}

void Entity::StopComponents()
{
    for (BaseComponentRef* r = lastRef; r; r = r->prev)
        r->Stop();
}

void Entity::DestroyComponents()
{
    // Newest first: every component that holds the Transform goes before the
    // Transform's own reference. When one of them gives back the last
    // Transform reference, RemoveComponent<Transform> unlinks it from what is
    // left of the list at once.
    while (BaseComponentRef* r = lastRef)
    {
        lastRef = r->prev;
        if (lastRef)
            lastRef->next = nullptr;
        else
            firstRef = nullptr;
        r->prev = r->next = nullptr;
        // Cleared before the delete, so a destructor that asks the entity for this type finds
        // nothing.
        components[static_cast<std::size_t>(r->typeId)] = nullptr;
        delete r;
    }
    firstRef = lastRef = nullptr;
    for (BaseComponentRef*& entry : components)
        entry = nullptr;
}

void Entity::Serialize(XMLHandle& element)
{
    element.SetAttribute<int>("EntityID", entityID);
    element.SetAttribute("Name", name);
    element.SetAttribute("ArchetypeID", ArchetypeName(archetypeIndex));

    XMLHandle tagList = element.GetOrAddChild("Tags", 1);
    // Tags are rewritten from nothing, while ComponentList below keeps its old elements and each
    // component reuses the one of its type.
    tagList.RemoveChildren();
    TagRegistry& registry = TagRegistry::Instance();
    for (std::int32_t tag : tags)
    {
        if (tag < 0 || tag >= TagRegistry::TagCount)
            continue;
        XMLHandle child = tagList.GetOrAddChild("Tag", 2);
        child.SetAttribute("Value", registry.GetTagName(tag));
    }

    XMLHandle componentList = element.GetOrAddChild("ComponentList", 1);
    // With Transform linked before Camera, Camera is written first; on reload its constructor
    // still adds the Transform ahead of it.
    for (BaseComponentRef* r = lastRef; r; r = r->prev)
        r->Serialize(componentList);
}

void Entity::Deserialize(XMLHandle& element)
{
    std::array<pugi::xml_node_struct*, ComponentTypeCount> elements{};
    const pugi::xml_node list = element.node.child("ComponentList");
    const std::vector<std::string>& names = ComponentTypeRegistry::Instance().Names();
    for (BaseComponentRef* r = firstRef; r; r = r->next)
    {
        const std::size_t type = static_cast<std::size_t>(r->typeId);
        // A type without an element gives a null pointer, which becomes a null handle in the
        // overload.
        elements[type] = list.child(names[type].c_str()).internal_object();
    }
    Deserialize(element, elements);
}

void Entity::Deserialize(XMLHandle& element, std::span<pugi::xml_node_struct* const> componentElements)
{
    if (!element)
        return;
    const pugi::xml_node node = element.node;
    // The stored id only feeds the remap; entityID itself is left as it is.
    HandleRemap::Instance().AddEntity(node.attribute("EntityID").as_uint(), GetHandle());

    if (pugi::xml_attribute nameAttribute = node.attribute("Name"))
        name = nameAttribute.as_string();

    archetypeIndex = ArchetypeIndex(node.attribute("ArchetypeID").as_string());

    TagRegistry& registry = TagRegistry::Instance();
    for (pugi::xml_node child = node.child("Tags").first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const std::string text = child.attribute("Value").as_string();
        if (text.empty())
            continue;
        const std::int32_t tag = registry.GetTagIndex(text);
        if (tag >= TagRegistry::TagCount)
            continue;
        // Loaded tags join those already held; a tag seen twice is indexed once.
        if (tags.insert(tag).second)
            registry.Index(tag, GetHandle());
    }

    for (BaseComponentRef* r = firstRef; r; r = r->next)
    {
        const std::size_t type = static_cast<std::size_t>(r->typeId);
        XMLHandle own(pugi::xml_node(type < componentElements.size() ? componentElements[type] : nullptr),
                      element.file);
        // Called even with a null handle, so each component's reader must accept an empty element.
        r->Deserialize(own);
    }
}

EntityPool& EntityPool::Instance()
{
    static EntityPool instance;
    return instance;
}

Handle EntityPool::Allocate(std::int32_t entityID)
{
    Handle handle = Instance().pool.Allocate();
    handle.Get<Entity>()->entityID = entityID;
    return handle;
}

void EntityPool::Free(Handle handle)
{
    Instance().pool.Free(handle);
}
