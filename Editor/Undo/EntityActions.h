#pragma once
// Undo actions about whole entities: their creation or deletion (with the
// whole subtree, the parent link and the archetype links a deletion cuts), and
// their renaming.
#include <cstdint>
#include <string>
#include <vector>

#include "Editor/Undo/UMRAction.h"
#include "Engine/Entity/Handle.h"

// mode 0: the next execution deletes the entity (a creation was recorded);
// mode 1: the next execution re-creates it from the snapshot (a deletion).
//
// The snapshot names every entity element "Entity", whatever the entity's
// Name (an element of empty name could never be found again); the Name
// travels in the element's "Name" attribute.
class NewUMREntityAction final : public UMRAction
{
public:
    NewUMREntityAction(int mode, Handle entity);

    bool Execute() override;
    std::string GetType() const override;

    static constexpr const char* ElementName = "Entity";

    std::vector<EntityID> childIds; // depth first, as the snapshot walks them
    std::vector<EntityID> cutIds;
    std::string entityName;
    UndoSnapshot snapshot;
    EntityID entityId;
    EntityID parentId = 0;
    std::size_t childPosition = 0; // among the parent's children
    std::int32_t archetypeIndex;
    int mode;

private:
    static int& Counter();
    void SnapshotChildren(HierarchyComponent& hierarchy, XMLHandle& children);
    // False when a child could not be built.
    bool RecreateChildren(HierarchyComponent& parent, const XMLHandle& children, std::size_t& index);
    bool Delete(Scene& scene);
    bool Recreate(Scene& scene);
};

// Each execution exchanges the stored name with the entity's Name.
class UMREntityNameAction final : public UMRAction
{
public:
    UMREntityNameAction(Handle entity, const std::string& name);

    bool Execute() override;
    std::string GetType() const override;

    std::string storedName;
    EntityID entityId;
};
