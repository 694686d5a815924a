#pragma once
// Undo actions for one change of an entity's parts: a script added or
// removed, a tag added or removed, a parent link made, broken or moved, and a
// sound added, removed or changed.
#include <cstdint>
#include <string>
#include <vector>

#include "Editor/Undo/UMRAction.h"
#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"

class SoundComponent;

// mode 0: the next execution removes the script; 1: it adds it back with the
// variables it had when recorded.
class UMRMainScriptAction final : public UMRAction
{
public:
    UMRMainScriptAction(const std::string& className, int mode, Handle entity);

    bool Execute() override;
    std::string GetType() const override;

    UndoSnapshot snapshot;
    EntityID entityId = 0;
    int scriptId;
    int mode;

private:
    static int& Counter();
};

// state 0: the next execution takes the tag off; 1: it puts it back.
class UMRTagAction final : public UMRAction
{
public:
    UMRTagAction(Handle entity, std::int32_t tag, int state);

    bool Execute() override;
    std::string GetType() const override;

    EntityID entityId = 0;
    std::int32_t tag;
    int state;
};

// type 0: the next execution detaches the child from the parent; 1: it
// attaches it; 2: it moves it from the parent to the other entity (and the
// two are exchanged). The archetype links a detach or move cuts are cut at
// recording time and given back whenever the child returns.
class UMRParentingAction final : public UMRAction
{
public:
    UMRParentingAction(int type, Handle parent, Handle child, Handle otherParent);

    bool Execute() override;
    std::string GetType() const override;

    std::vector<EntityID> cutIds;
    EntityID parentId = 0;
    EntityID otherId = 0;
    EntityID childId = 0;
    EntityID recordedOtherId = 0;
    std::int32_t archetypeIndex = -1;
    // Where the child stood among the children of the parent it leaves.
    std::size_t childPosition = 0;
    int type;

    // The transforms of the child and of everything below it on the other
    // side of the action. Placing under a parent goes through matrices, and
    // every frame places children again from their local values: each
    // execution puts these back as they were stored and keeps the ones it
    // leaves, so undo and redo give the exact numbers back.
    struct Placement
    {
        EntityID id;
        Vec3 trans, rot, sca, ltrans, lrot, lsca;
        bool local;
    };
    std::vector<Placement> placements;

private:
    // Resolves the cut ids and sets the live ones' archetype index.
    void RelinkCut(Scene& scene, std::int32_t index);
    static std::vector<Placement> Placements(Entity& child);
    void Place(Scene& scene, const std::vector<Placement>& stored) const;
};

// mode 0: the next execution removes the sound; 1: it adds it back from the
// snapshot; 2: it exchanges one of the sound's four values.
class UMRSoundAction final : public UMRAction
{
public:
    UMRSoundAction(SoundComponent& component, int mode, const std::string& soundName, const std::string& valueName,
                   float value, Handle entity);

    bool Execute() override;
    std::string GetType() const override;

    UndoSnapshot snapshot;
    std::string soundName;
    std::string valueName;
    float value;
    EntityID entityId = 0;
    int mode;

private:
    static int& Counter();
};
