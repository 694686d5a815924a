#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/StringMap.h"
#include "Engine/Entity/Handle.h"

class Entity;
class Scene;
class HierarchyComponent;
class XMLHandle;

// Turns component type names into components, builds entities from entity
// elements, duplicates them, and keeps the archetype catalogue. Main thread.
class Factory
{
public:
    struct WrapComponent
    {
        // Creator of one component type.
        struct Concept
        {
            virtual void Add(Entity& entity) = 0;
            virtual void Remove(Entity& entity) = 0;
            // The type's index in an entity's component table.
            virtual int TypeId() const = 0;
            virtual ~Concept() = default;
        };
        template <class T>
        struct Wrapper; // defined where the component types are known
    };

    static Factory& Instance();

    // Registers the fifteen component creators, then loads the archetypes.
    void Init();
    void RegisterComponents();

    // Adds a component by type name; an unknown name adds nothing (and is
    // logged once per call).
    void AddComponent(Entity& entity, const std::string& typeName);
    void RemoveComponent(Entity& entity, const std::string& typeName);
    bool IsRegistered(const std::string& typeName) const;

    // The common core of every entity build: the components listed under
    // "ComponentList" first, then Entity::Deserialize.
    void BuildEntity(Entity& entity, XMLHandle& element);

    // Builds an entity from an element in a scene of the level being worked
    // on; the null handle when the scene does not exist. The element's
    // hierarchy links are the caller's to make; its references to other
    // entities are resolved as copies' are (below), unless the caller builds
    // several entities of one copy and resolves once they all exist.
    Handle CreateEntity(const std::string& sceneName, XMLHandle& element, bool resolveReferences = true);
    // Copies an entity and its hierarchy children into the source's scene.
    // The copies keep their references to other entities: to the copy of an
    // entity copied with them, else to the same entity.
    Handle DuplicateEntity(Handle source);

    // Entities, scripts and components built from a copy of live ones (an
    // element the running level wrote) name other entities by their ids in
    // this run: each pending reference resolves to the entity built under
    // that id since the last resolve, else to the live entity of the level in
    // use that carries it; none gives the null handle, quietly.
    void ResolveCopiedReferences();
    // The id that now stands for a stored one, when set (the editor's undo
    // follows the entities it deleted and made again).
    static inline std::int32_t (*currentId)(std::int32_t storedId) = nullptr;

    // Archetypes.
    void LoadArchetypes();
    Handle CreateFromArchetype(const std::string& name, Scene& scene);
    // False (nothing written) when the name cannot be a file and element name
    // under Data/Archetypes/ or the entity does not resolve.
    bool SaveArchetype(const std::string& name, Handle entity);
    void RevertToArchetype(const std::string& name, Handle entity);
    void ApplyArchetype(const std::string& name, Handle entity);
    // Deletes the archetype selected in the archetype editor.
    void DeleteArchetype();
    // The archetype editor's selection; the editor installs it. Without it
    // nothing is selected.
    static inline std::string (*selectedArchetype)() = nullptr;
    void DeleteArchetype(const std::string& name);
    int GetArchetypeIndex(const std::string& name) const;
    void RebuildArchetypeCombo();
    // The stored root ("Archetype") of an archetype's document, or null.
    XMLHandle* GetArchetypeDocument(const std::string& name);
    // The top of the archetype instance (of that index) the entity belongs
    // to: climbs while the parent is live and has the same index.
    Entity* FindInstanceTop(Entity* entity, int index);

    // Empties the wrapper table and the archetype documents (shutdown).
    void Clear();

    // A name that can stand as an archetype's file and element name: a
    // letter or '_' first, then letters, digits, '_' or '-'.
    static bool IsValidArchetypeName(const std::string& name);
    // A name pugixml can write as an element name that parses back.
    static bool IsValidElementName(const std::string& name);

    std::vector<std::string> archetypeNames;
    // Looked up by std::string or by an element's own name text, once per
    // component of every entity a level builds.
    StringMap<WrapComponent::Concept*> wrappers;
    std::string archetypeCombo;
    std::map<std::string, std::shared_ptr<XMLHandle>> archetypeDocuments;

private:
    Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    void CreateArchetypeChildren(HierarchyComponent& hierarchy, XMLHandle& children, Scene& scene, int index);
    void SaveArchetypeChildren(HierarchyComponent& hierarchy, XMLHandle& children, int index);
    void RevertArchetypeChildren(HierarchyComponent& hierarchy, Handle owner, XMLHandle& children, int index);
    void DuplicateChildren(HierarchyComponent& source, HierarchyComponent& copy, XMLHandle& element, Scene& scene);
};
