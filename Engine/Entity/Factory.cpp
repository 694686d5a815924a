/*
 * Builds entities from XML and manages the archetype catalogue, the reusable entity descriptions
 * stored one per file. Creating, copying and reverting all end in BuildEntity, which adds the
 * components an element lists and then lets the entity read them. Copies travel through an
 * in-memory document, so a duplicate receives what its components save and load. An archetype is
 * known by its position in archetypeNames, and entities carry that position, so a removal from the
 * list must be followed by new indexes. Child trees are walked with explicit stacks, and ids read
 * meanwhile gather in HandleRemap until they are resolved or cleared.
 */
#include "Engine/Entity/Factory.h"

#include <algorithm>
#include <array>
#include <list>
#include <string_view>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/ArchetypeNames.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Registration/AssetPaths.h"

namespace
{
bool IsElementNode(const XMLHandle& h)
{
    return h.node.type() == pugi::node_element;
}

// Children keep their real name in the "Name" attribute, which wins on
// load; the element name only has to parse back.
std::string ChildElementName(const std::string& name)
{
    // A child named "Rock 2" is stored under "Entity" because of the space; "Rock_2" keeps its
    // name.
    return Factory::IsValidElementName(name) ? name : std::string("Entity");
}

struct LocalValues
{
    bool local = false;
    Vec3 ltrans, lrot, lsca;
};
} // namespace

Factory& Factory::Instance()
{
    static Factory instance;
    return instance;
}

void Factory::Init()
{
    RegisterComponents();
    LoadArchetypes();
}

bool Factory::IsRegistered(const std::string& typeName) const
{
    return wrappers.find(typeName) != wrappers.end();
}

void Factory::AddComponent(Entity& entity, const std::string& typeName)
{
    auto it = wrappers.find(typeName);
    if (it == wrappers.end())
    {
        HW_LOG("Unknown component type \"" + typeName + "\" on entity \"" + entity.name + "\"");
        return;
    }
    it->second->Add(entity);
}

void Factory::RemoveComponent(Entity& entity, const std::string& typeName)
{
    auto it = wrappers.find(typeName);
    if (it != wrappers.end())
        it->second->Remove(entity);
}

// Works in two passes: all listed components are added first and only then read, so a component
// can find the others on its entity while it loads. A null element leaves the entity untouched.
void Factory::BuildEntity(Entity& entity, XMLHandle& element)
{
    if (!element)
        return;
    // Each component reads the first element of its type's name; the one
    // walk of the list that adds the components finds them all.
    std::array<pugi::xml_node_struct*, ComponentTypeCount> elements{};
    pugi::xml_node list = element.node.child("ComponentList");
    for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        // The element's name is looked up as it stands; a string is made
        // only for the message about an unknown type.
        auto it = wrappers.find(std::string_view(child.name()));
        if (it == wrappers.end())
        {
            AddComponent(entity, child.name());
            continue;
        }
        it->second->Add(entity);
        const std::size_t type = static_cast<std::size_t>(it->second->TypeId());
        // The first element of a type wins; later ones of the same name are not read.
        if (type < elements.size() && !elements[type])
            elements[type] = child.internal_object();
    }
    // Components that came in only as a dependency are read too, with a null element.
    entity.Deserialize(element, elements);
}

// Gives a null handle when no level is in use or the level has no scene of that name. With
// resolveReferences false, running ResolveCopiedReferences is left to the caller.
Handle Factory::CreateEntity(const std::string& sceneName, XMLHandle& element, bool resolveReferences)
{
    Level* level = LevelInUse();
    Scene* scene = level ? level->GetScene(sceneName) : nullptr;
    if (!scene)
        return Handle{};
    Handle handle = scene->CreateEntity();
    Entity* entity = handle.Get<Entity>();
    entity->scene = scene;
    BuildEntity(*entity, element);
    // The callers relink the hierarchy themselves.
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
        hierarchy->ForgetPending();
    if (resolveReferences)
        ResolveCopiedReferences();
    return handle;
}

void Factory::ResolveCopiedReferences()
{
    // Turns a stored id into a live handle. With currentId set, a stored 7 may become 12 and 12 is
    // searched; without it 7 is searched as it stands. Id 0 means no entity, and the first scene
    // holding the id in a state other than ToBeRemoved answers.
    HandleRemap::Instance().Resolve([](std::uint32_t stored) {
        const std::int32_t id = currentId ? currentId(std::int32_t(stored)) : std::int32_t(stored);
        Level* level = LevelInUse();
        if (!level || id == 0)
            return Handle{};
        for (Scene& scene : level->scenes)
        {
            auto it = scene.entities.find(id);
            if (it != scene.entities.end() && it->second.state != EntityRecord::ToBeRemoved)
                return it->second.handle;
        }
        return Handle{};
    });
}

// Copies by saving the source and loading the result into a new entity of the same scene, then
// does the same for its children. A stale source or one outside a scene gives a null handle.
Handle Factory::DuplicateEntity(Handle source)
{
    Entity* original = source.Get<Entity>();
    if (!original || !original->scene)
        return Handle{};
    Scene& scene = *original->scene;
    Handle handle = scene.CreateEntity();
    Entity* copy = handle.Get<Entity>();
    copy->scene = &scene;

    XMLHandle document;
    document.Open("DuplicateEntity", "DuplicateEntity", XMLFlags::InMemory);
    // The in-memory document stays cached between calls, so it is emptied before use and again at
    // the end.
    document.RemoveChildren();
    XMLHandle element = document.GetOrAddChild(ChildElementName(original->name), 2);
    original->Serialize(element);
    BuildEntity(*copy, element);
    // The copy's links are made below; its references resolve at the end.
    if (HierarchyComponent* hierarchy = copy->GetComponent<HierarchyComponent>())
        hierarchy->ForgetPending();

    int n = 1;
    for (const auto& entry : scene.entities)
    {
        const Entity* other = entry.second.handle.Get<Entity>();
        if (other && other->name.find(original->name + "_" + std::to_string(n)) != std::string::npos)
            ++n;
    }
    // Replaces the name loaded from the source: "Rock" becomes "Rock_1" when no name in the scene
    // contains that text.
    copy->name = original->name + "_" + std::to_string(n);
    copy->archetypeIndex = original->archetypeIndex;

    HierarchyComponent* sourceHierarchy = original->GetComponent<HierarchyComponent>();
    HierarchyComponent* copyHierarchy = copy->GetComponent<HierarchyComponent>();
    if (sourceHierarchy && copyHierarchy)
    {
        copyHierarchy->parent = Handle{};
        if (Transform* transform = copy->GetComponent<Transform>())
            transform->local_ = false;
        DuplicateChildren(*sourceHierarchy, *copyHierarchy, element, scene);
    }
    ResolveCopiedReferences();
    document.RemoveChildren();
    return handle;
}

// Copies the tree below source under copy. The element is scratch space shared by all the
// children, so each one must be built from it before the next is saved.
void Factory::DuplicateChildren(HierarchyComponent& source, HierarchyComponent& copy, XMLHandle& element, Scene& scene)
{
    // Depth first with an explicit stack: no depth of nesting reaches the
    // call stack. Each frame walks its own copy of a source child list.
    struct Frame
    {
        std::vector<Handle> children;
        std::size_t next;
        HierarchyComponent* copy;
    };
    std::vector<Frame> stack;
    auto open = [&stack](const HierarchyComponent& from, HierarchyComponent* to) {
        to->children.clear();
        stack.push_back({{from.children.begin(), from.children.end()}, 0, to});
    };
    open(source, &copy);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.children.size())
        {
            stack.pop_back();
            continue;
        }
        // The position moves on before anything is pushed, because a push can relocate the frames.
        Entity* child = frame.children[frame.next++].Get<Entity>();
        if (!child)
            continue;
        HierarchyComponent* into = frame.copy;
        Handle newHandle = scene.CreateEntity();
        Entity* newChild = newHandle.Get<Entity>();
        newChild->scene = &scene;
        // Without this, component elements of the previous child would stay in ComponentList and
        // be added to this one.
        element.RemoveChildren();
        child->Serialize(element);
        BuildEntity(*newChild, element);
        newChild->name = child->name + "_copy";
        newChild->archetypeIndex = child->archetypeIndex;
        HierarchyComponent* newHierarchy = newChild->GetComponent<HierarchyComponent>();
        if (newHierarchy)
        {
            newHierarchy->ForgetPending();
            newHierarchy->children.clear();
        }
        into->AddChild(newHandle); // frame is invalid from here on
        HierarchyComponent* childHierarchy = child->GetComponent<HierarchyComponent>();
        if (childHierarchy && newHierarchy)
            open(*childHierarchy, newHierarchy);
    }
}

// Joins the names with a zero after each: "Rock" and "Tree" give ten characters, and the string's
// own terminator adds a second zero at the end. A change to archetypeNames needs a new call.
void Factory::RebuildArchetypeCombo()
{
    archetypeCombo.clear();
    for (const std::string& name : archetypeNames)
        archetypeCombo.append(name).push_back('\0');
}

// The first position of the name, found by a linear search, or -1. Removing an archetype shifts
// the ones behind it, so indexes are not stable across DeleteArchetype.
int Factory::GetArchetypeIndex(const std::string& name) const
{
    auto it = std::find(archetypeNames.begin(), archetypeNames.end(), name);
    return it == archetypeNames.end() ? -1 : static_cast<int>(it - archetypeNames.begin());
}

std::string ArchetypeName(int index)
{
    const std::vector<std::string>& names = Factory::Instance().archetypeNames;
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

int ArchetypeIndex(const std::string& name)
{
    return Factory::Instance().GetArchetypeIndex(name);
}

// The pointer belongs to the map: saving, deleting or clearing the archetype ends its life. A
// listed name can still give null when its file did not open.
XMLHandle* Factory::GetArchetypeDocument(const std::string& name)
{
    auto it = archetypeDocuments.find(name);
    return it == archetypeDocuments.end() ? nullptr : it->second.get();
}

void Factory::Clear()
{
    wrappers.clear();
    archetypeDocuments.clear();
}

bool Factory::IsValidElementName(const std::string& name)
{
    if (name.empty())
        return false;
    auto start = [](unsigned char c) {
        // Bytes from 0x80 up pass, so UTF-8 letters are accepted. The comparison needs unsigned
        // values, as such bytes can be negative in a plain char.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    auto rest = [&](unsigned char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    if (!start(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return rest(static_cast<unsigned char>(c)); });
}

// Stricter than an element name because the name is also a file name. Dots are refused since
// LoadArchetypes cuts a name at the first one, and "NameList" because it skips such files; neither
// would come back under its own name at the next load. "Rock-2" passes, "2Rock" and "Rock 2" do
// not.
bool Factory::IsValidArchetypeName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name.find("NameList") != std::string::npos)
        return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '-'; });
}

// ---------------------------------------------------------------- archetypes

void Factory::LoadArchetypes()
{
    for (const std::string& file : Platform::FindFileNames(ArchetypesFolder + "*.xml"))
    {
        if (file.empty() || file[0] == '.' || file.find('.') == std::string::npos ||
            file.find("NameList") != std::string::npos)
            continue;
        // "Rock.xml" gives "Rock", and so does "Rock.old.xml", which is how a name can be listed
        // twice.
        const std::string name = file.substr(0, file.find('.'));
        auto document = std::make_shared<XMLHandle>();
        if (document->Open(ArchetypesFolder + name + FileExtension, "Archetype", XMLFlags::Read))
            archetypeDocuments.emplace(name, document);
        else
            HW_LOG("Cannot open archetype " + name);
        // Listed even when the file did not open, so the name has an index but no document.
        archetypeNames.push_back(name);
        GraphicsSystem::Instance().DrawLoadingScreen();
    }
    RebuildArchetypeCombo();
}

// An unknown name still creates an entity and returns its handle; it is then left as the scene
// created it.
Handle Factory::CreateFromArchetype(const std::string& name, Scene& scene)
{
    Handle handle = scene.CreateEntity();
    Entity* entity = handle.Get<Entity>();
    entity->scene = &scene;
    XMLHandle* document = GetArchetypeDocument(name);
    if (!document)
        return handle;
    XMLHandle element = document->Child(name);
    BuildEntity(*entity, element);
    entity->name = name;
    entity->archetypeIndex = GetArchetypeIndex(name);
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
    {
        hierarchy->parent = Handle{};
        if (Transform* transform = entity->GetComponent<Transform>())
            transform->local_ = false;
        XMLHandle children = element.Child("ChildrenEntities");
        CreateArchetypeChildren(*hierarchy, children, scene, entity->archetypeIndex);
        hierarchy->UpdateWorldTransform(true);
    }
    // The ids read here belong to the archetype file; left in the remap they could answer for
    // entities of a later load.
    HandleRemap::Instance().Clear();
    return handle;
}

// Creates the stored children under hierarchy and marks each with index, the archetype of the
// whole instance. That mark is what later tells the instance's own children from other entities
// attached to it.
void Factory::CreateArchetypeChildren(HierarchyComponent& hierarchy, XMLHandle& children, Scene& scene, int index)
{
    // Depth first in document order, with an explicit stack so that no depth
    // of nesting reaches the call stack. Each child is attached before its own
    // children exist: attaching then places one entity, not its subtree.
    struct Frame
    {
        HierarchyComponent* parent;
        XMLHandle list; // keeps the element alive while its children are built
        XMLIterator next;
    };
    std::vector<Frame> stack;
    auto open = [&stack](HierarchyComponent* parent, XMLHandle list) {
        parent->children.clear();
        if (!list)
            return;
        XMLIterator first = list.Children().begin();
        stack.push_back({parent, std::move(list), first});
    };
    open(&hierarchy, children);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.list.Children().end())
        {
            stack.pop_back();
            continue;
        }
        XMLHandle element = *frame.next;
        ++frame.next;
        if (!IsElementNode(element))
            continue;
        HierarchyComponent* parent = frame.parent;
        Handle childHandle = scene.CreateEntity();
        Entity* child = childHandle.Get<Entity>();
        child->scene = &scene;
        // Only a default: BuildEntity replaces it when the element has a "Name" attribute, which
        // matters for children stored under "Entity".
        child->name = element.Name();
        BuildEntity(*child, element);
        child->archetypeIndex = index;
        // Only an entity stored with a hierarchy has children of its own.
        HierarchyComponent* own = child->GetComponent<HierarchyComponent>();
        if (own)
            own->children.clear();
        parent->AddChild(childHandle); // frame is invalid from here on
        if (own)
            open(own, element.Child("ChildrenEntities"));
    }
}

// Stores the entity and its subtree under name, replacing an earlier archetype of that name, and
// marks all of them with its index. A refused name and a stale handle both return before anything
// has changed.
bool Factory::SaveArchetype(const std::string& name, Handle entityHandle)
{
    Entity* entity = entityHandle.Get<Entity>();
    if (!IsValidArchetypeName(name))
    {
        HW_LOG("Archetype name \"" + name + "\" refused: use letters, digits, '_' or '-'");
        return false;
    }
    if (!entity)
        return false;
    // A known name keeps its position, so entities that carry its index stay right; a new one goes
    // to the end.
    if (GetArchetypeIndex(name) < 0)
        archetypeNames.push_back(name);
    else
        archetypeDocuments.erase(name);
    const int index = GetArchetypeIndex(name);

    auto document = std::make_shared<XMLHandle>();
    document->Open(ArchetypesFolder + name + FileExtension, "Archetype",
                   XMLFlags::InMemory | XMLFlags::Save | XMLFlags::Create);
    // Serialize reuses component elements it finds, so an old element would keep components the
    // entity no longer has.
    if (pugi::xml_node old = document->node.child(name.c_str()))
        document->node.remove_child(old);
    XMLHandle element = document->GetOrAddChild(name, 1);
    entity->archetypeIndex = index;

    Transform* transform = entity->GetComponent<Transform>();
    LocalValues saved;
    if (transform)
    {
        saved = {transform->local_, transform->ltrans_, transform->lrot_, transform->lsca_};
        // The local placement is stored as neutral, with zero offset, zero rotation and scale 1,
        // whatever the entity's own is at the moment.
        transform->local_ = false;
        transform->ltrans_ = Vec3(0.0f, 0.0f, 0.0f);
        transform->lrot_ = Vec3(0.0f, 0.0f, 0.0f);
        transform->lsca_ = Vec3(1.0f, 1.0f, 1.0f);
    }
    entity->Serialize(element);
    if (transform)
    {
        // Everything goes back as it was, local_ included.
        transform->local_ = saved.local;
        transform->ltrans_ = saved.ltrans;
        transform->lrot_ = saved.lrot;
        transform->lsca_ = saved.lsca;
    }
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
    {
        XMLHandle children = element.GetOrAddChild("ChildrenEntities", 1);
        SaveArchetypeChildren(*hierarchy, children, index);
    }
    // The archetype stays usable in this run either way; only a file that
    // reached the disc counts as saved.
    const bool written = document->file && document->file->Save(true);
    archetypeDocuments[name] = document;
    RebuildArchetypeCombo();
    if (!written)
        HW_LOG("Archetype " + name + " could not be written to " + ArchetypesFolder + name + FileExtension);
    return written;
}

// Writes the live children below hierarchy into children and gives each the index. The frames hold
// iterators into the live lists, so no child may be removed during the walk.
void Factory::SaveArchetypeChildren(HierarchyComponent& hierarchy, XMLHandle& children, int index)
{
    // Depth first in child order, with an explicit stack.
    struct Frame
    {
        const HierarchyComponent* hierarchy;
        std::list<Handle>::const_iterator next;
        XMLHandle list;
    };
    std::vector<Frame> stack{{&hierarchy, hierarchy.children.cbegin(), children}};
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.hierarchy->children.cend())
        {
            stack.pop_back();
            continue;
        }
        Entity* child = (frame.next++)->Get<Entity>();
        if (!child)
            continue;
        child->archetypeIndex = index;
        // Mode 2 appends, so two children named "Wheel" get an element each; mode 1 would write
        // both into the first.
        XMLHandle element = frame.list.GetOrAddChild(ChildElementName(child->name), 2);
        child->Serialize(element);
        if (HierarchyComponent* childHierarchy = child->GetComponent<HierarchyComponent>())
            stack.push_back({childHierarchy, childHierarchy->children.cbegin(),
                             element.GetOrAddChild("ChildrenEntities", 1)}); // frame is invalid from here on
    }
}

// Climbs from entity while the parent has the same index and returns the last entity reached. With
// Garage (-1) above Car (3), Wheel (3) and Bolt (3), Bolt and index 3 give Car. The index of
// entity itself is not tested, and entity must not be null.
Entity* Factory::FindInstanceTop(Entity* entity, int index)
{
    Entity* current = entity;
    std::vector<Entity*> visited{entity};
    while (HierarchyComponent* hierarchy = current->GetComponent<HierarchyComponent>())
    {
        Entity* parent = hierarchy->parent.Get<Entity>();
        if (!parent || parent->archetypeIndex != index ||
            std::find(visited.begin(), visited.end(), parent) != visited.end())
            break;
        visited.push_back(parent);
        current = parent;
    }
    return current;
}

// Rebuilds the whole instance that entity belongs to from its archetype, even when entity is one
// of its children. The top entity keeps its handle, its links and its placement; its components
// are replaced.
void Factory::RevertToArchetype(const std::string& name, Handle entityHandle)
{
    XMLHandle* document = GetArchetypeDocument(name);
    Entity* entity = entityHandle.Get<Entity>();
    if (!document || !entity)
        return;
    const int index = entity->archetypeIndex;
    Entity* top = FindInstanceTop(entity, index);
    XMLHandle element = document->Child(name);
    // Checked before anything is destroyed, so a document without the element leaves the instance
    // as it was.
    if (!element)
        return;

    // The links and the placement live in components that are about to be destroyed, so they are
    // copied out first.
    Handle parent;
    std::list<Handle> children;
    if (HierarchyComponent* hierarchy = top->GetComponent<HierarchyComponent>())
    {
        parent = hierarchy->parent;
        children = hierarchy->children;
    }
    Transform* transform = top->GetComponent<Transform>();
    const bool hadTransform = transform != nullptr;
    Vec3 trans, rot, ltrans, lrot, lsca;
    if (transform)
    {
        trans = transform->trans_;
        rot = transform->rot_;
        ltrans = transform->ltrans_;
        lrot = transform->lrot_;
        lsca = transform->lsca_;
    }

    top->DestroyComponents();
    BuildEntity(*top, element);

    transform = top->GetComponent<Transform>();
    if (transform && hadTransform)
    {
        transform->trans_ = trans;
        transform->rot_ = rot;
        transform->ltrans_ = ltrans;
        transform->lrot_ = lrot;
        transform->lsca_ = lsca;
    }
    if (HierarchyComponent* hierarchy = top->GetComponent<HierarchyComponent>())
    {
        // The instance keeps its place in the tree: the parent's child list
        // already holds it, so it is not attached a second time.
        hierarchy->parent = parent;
        hierarchy->children = children;
        XMLHandle storedChildren = element.Child("ChildrenEntities");
        RevertArchetypeChildren(*hierarchy, top->GetHandle(), storedChildren, index);
        Entity* parentEntity = parent.Get<Entity>();
        if (transform)
            transform->local_ = parentEntity != nullptr;
        HierarchyComponent* parentHierarchy = parentEntity ? parentEntity->GetComponent<HierarchyComponent>() : nullptr;
        if (parentHierarchy)
            parentHierarchy->UpdateWorldTransform(true);
        else
            hierarchy->UpdateWorldTransform(true);
    }
    HandleRemap::Instance().Clear();
}

// Pairs live children with stored ones by order, not by name. With live indexes 3, -1, 3 and
// stored elements A and B, the first takes A, the second is skipped without using an element, and
// the third takes B. When either side runs out the rest is left alone: nothing is created or
// removed.
void Factory::RevertArchetypeChildren(HierarchyComponent& hierarchy, Handle owner, XMLHandle& children, int index)
{
    // Depth first with an explicit stack. Each frame pairs a snapshot of the
    // live children with the stored children elements, in order.
    struct Frame
    {
        Handle owner;
        std::vector<Handle> live;
        std::size_t next = 0;
        std::vector<XMLHandle> stored;
        std::size_t cursor = 0;
    };
    std::vector<Frame> stack;
    auto open = [&stack](Handle frameOwner, const std::list<Handle>& live, const XMLHandle& list) {
        if (!list)
            return;
        Frame frame;
        frame.owner = frameOwner;
        for (XMLHandle element : list.Children())
            if (IsElementNode(element))
                frame.stored.push_back(element);
        frame.live.assign(live.begin(), live.end());
        stack.push_back(std::move(frame));
    };
    open(owner, hierarchy.children, children);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.live.size() || frame.cursor >= frame.stored.size())
        {
            stack.pop_back();
            continue;
        }
        const Handle childHandle = frame.live[frame.next++];
        Entity* child = childHandle.Get<Entity>();
        if (!child || child->archetypeIndex != index)
            continue;
        const XMLHandle element = frame.stored[frame.cursor++];
        const Handle parentHandle = frame.owner;
        std::list<Handle> grandChildren;
        if (HierarchyComponent* old = child->GetComponent<HierarchyComponent>())
            grandChildren = old->children;
        child->DestroyComponents();
        XMLHandle source = element;
        BuildEntity(*child, source);
        child->archetypeIndex = index;
        if (HierarchyComponent* childHierarchy = child->GetComponent<HierarchyComponent>())
        {
            // The links are put back, while the child's Transform keeps the archetype's values,
            // unlike that of the top entity.
            childHierarchy->parent = parentHandle;
            childHierarchy->children = grandChildren;
            open(childHandle, grandChildren, element.Child("ChildrenEntities")); // frame is invalid from here on
        }
    }
}

// Makes the instance around entity the new archetype and brings the other instances in all scenes
// of the level up to date. If the save fails, they keep their state.
void Factory::ApplyArchetype(const std::string& name, Handle entityHandle)
{
    Entity* entity = entityHandle.Get<Entity>();
    if (!entity)
        return;
    Entity* top = FindInstanceTop(entity, GetArchetypeIndex(name));
    const Handle topHandle = top->GetHandle();
    if (!SaveArchetype(name, topHandle))
        return;
    const int index = GetArchetypeIndex(name);
    Level* level = LevelInUse();
    if (!level)
        return;
    // Collected first, so that the scenes are not being walked while instances are rebuilt.
    std::vector<Handle> instances;
    for (Scene& scene : level->scenes)
        for (const auto& entry : scene.entities)
        {
            const Entity* other = entry.second.handle.Get<Entity>();
            if (other && other != top && other->archetypeIndex == index)
                instances.push_back(entry.second.handle);
        }
    for (const Handle& instance : instances)
    {
        Entity* other = instance.Get<Entity>();
        if (!other)
            continue;
        HierarchyComponent* hierarchy = other->GetComponent<HierarchyComponent>();
        Entity* parent = hierarchy ? hierarchy->parent.Get<Entity>() : nullptr;
        if (parent && parent->archetypeIndex == index)
            continue; // reverted with its own instance's top entity
        RevertToArchetype(name, instance);
    }
}

void Factory::DeleteArchetype()
{
    if (selectedArchetype)
        DeleteArchetype(selectedArchetype());
}

// Removes the archetype from the catalogue, the live entities, the scene files of the listed
// levels and the disc. The live entities come first, because their old indexes can only be read
// against the unchanged name list.
void Factory::DeleteArchetype(const std::string& name)
{
    if (GetArchetypeIndex(name) < 0)
        return;
    std::vector<std::string> remaining;
    for (const std::string& other : archetypeNames)
        if (other != name)
            remaining.push_back(other);

    // Every live instance follows its own archetype's new position, which
    // stays right even when a name was listed twice.
    if (Level* level = LevelInUse())
        for (Scene& scene : level->scenes)
            for (const auto& entry : scene.entities)
            {
                Entity* entity = entry.second.handle.Get<Entity>();
                if (!entity || entity->archetypeIndex < 0)
                    continue;
                const std::size_t old = static_cast<std::size_t>(entity->archetypeIndex);
                // With Car, Rock and Tree listed, deleting Rock turns index 1 into -1 and index 2
                // into 1. An index past the list also becomes -1.
                if (old >= archetypeNames.size() || archetypeNames[old] == name)
                {
                    entity->archetypeIndex = -1;
                    continue;
                }
                auto it = std::find(remaining.begin(), remaining.end(), archetypeNames[old]);
                entity->archetypeIndex = it == remaining.end() ? -1 : static_cast<int>(it - remaining.begin());
            }

    for (const std::string& levelName : Application::Instance().m_levelNames)
    {
        XMLHandle levelFile;
        if (!levelFile.Open(LevelsFolder + levelName + FileExtension, "Level", XMLFlags::Read))
            continue;
        for (XMLHandle sceneElement : levelFile.Children())
        {
            if (!IsElementNode(sceneElement))
                continue;
            XMLHandle sceneFile;
            if (!sceneFile.Open(ScenesFolder + levelName + "_" + sceneElement.Name() + FileExtension, "Scene",
                                XMLFlags::Read))
                continue;
            bool changed = false;
            for (pugi::xml_node entity = sceneFile.node.first_child(); entity; entity = entity.next_sibling())
            {
                pugi::xml_attribute archetype = entity.attribute("ArchetypeID");
                // Compared by name, since files store the archetype's name and not its index.
                if (archetype && name == archetype.value())
                {
                    archetype.set_value("");
                    changed = true;
                }
            }
            // Forced, because the file was opened for reading and a plain Save could write
            // nothing.
            if (changed && sceneFile.file)
                sceneFile.file->Save(true);
        }
    }

    archetypeNames = remaining;
    archetypeDocuments.erase(name);
    Platform::DeleteFile(ArchetypesFolder + name + FileExtension);
    RebuildArchetypeCombo();
}
