/*
 * Applies and reverses single changes to an entity's scripts, tags, parent links and sounds. The
 * constructors record entities by scene name and id, and a removal has to be recorded while the
 * removed part still exists. Execute finds the entities again through those ids, applies the
 * pending direction and turns the action round, so one object serves undo and redo in turn. It
 * returns false when something it needs is gone.
 */
#include "Editor/Undo/ChangeActions.h"

#include <cstdlib>

#include "Editor/Undo/UMRManager.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripting/ScriptRegistry.h"

using namespace UndoLookup;

namespace
{
// The sound's four values, as the snapshot names them.
struct SoundValue
{
    const char* element;
    float SoundEntry::*member;
};
// Both saving and restoring walk this table, so a value added here is covered in both directions
// and an element name can't differ between them.
constexpr SoundValue kSoundValues[] = {
    {"InnerDist", &SoundEntry::innerdist},
    {"OuterDist", &SoundEntry::outerdist},
    {"MinVol", &SoundEntry::minvolume},
    {"MaxVol", &SoundEntry::maxvolume},
};

// Matched by the name the entry saves under, so a sound this run lacks never
// stands for another one through an aliased index.
SoundEntry* FindSound(SoundComponent& component, const std::string& soundName)
{
    for (SoundEntry& entry : component.sounds)
        if (component.EntryName(entry) == soundName)
            return &entry;
    return nullptr;
}

// Runs when a removal is recorded and again before each removal Execute makes, so the values kept
// are those the sound had when it last went.
void WriteRemovedSound(XMLHandle& root, const SoundEntry& entry)
{
    XMLHandle removed = root.GetOrAddChild("RemovedSound", 1);
    for (const SoundValue& v : kSoundValues)
        removed.GetOrAddChild(v.element, 1).SetFloatAttribute("Value", entry.*v.member);
}

// The entry's float variable of that reflected name, or null.
float* SoundValueOf(SoundEntry& entry, const std::string& name)
{
    // The type is checked first because GetVariable's result is cast to float*; an unknown name or
    // a variable of another type gives null.
    const VariableInfo* info = SoundEntry::FindVariable(name);
    if (!info || info->typeCode != TypeCode::Float)
        return nullptr;
    return static_cast<float*>(entry.GetVariable(name));
}

// With this one child and no live parent of its own, the entity loses its whole
// HierarchyComponent; with a second child or a live parent it keeps it. HierarchyOf makes the
// component again when a later execution needs it.
void RemoveChildAndPrune(Entity& parent, Handle child)
{
    HierarchyComponent* hierarchy = parent.GetComponent<HierarchyComponent>();
    if (!hierarchy)
        return;
    hierarchy->RemoveChild(child);
    // RemoveChild drops a component left with no relation only when its own
    // parent handle is null; a stale parent counts as none here too.
    hierarchy = parent.GetComponent<HierarchyComponent>();
    if (hierarchy && hierarchy->children.empty() && !hierarchy->GetParent())
        parent.RemoveComponent<HierarchyComponent>();
}

HierarchyComponent& HierarchyOf(Entity& entity)
{
    HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>();
    return hierarchy ? *hierarchy : *entity.AddComponent<HierarchyComponent>();
}
} // namespace

// ---- UMRMainScriptAction ----

int& UMRMainScriptAction::Counter()
{
    static int counter = 0;
    return counter;
}

UMRMainScriptAction::UMRMainScriptAction(const std::string& className, int mode, Handle entityHandle)
    : snapshot("Script", Counter(), "UMREntity"), scriptId(ScriptRegistry::GetID(className)), mode(mode)
{
    Entity* entity = RecordEntity(entityHandle, sceneName, entityId);
    if (!entity)
        return;
    // Keyed by the script id, the same name Execute looks up when it adds the script back. If the
    // entity has no such script, the element stays without saved variables.
    XMLHandle element = snapshot.root.GetOrAddChild(std::to_string(scriptId), 1);
    if (ScriptComponent* scripts = entity->GetComponent<ScriptComponent>())
        if (Script* script = scripts->GetScriptByID(scriptId))
            script->Serialize(element);
    manager->RegisterAction(entityId, this);
}

bool UMRMainScriptAction::Execute()
{
    EntityID kept = 0;
    Entity* entity = LocateEntity(sceneName, entityId, kept);
    if (!entity)
        return false;
    const int current = mode;
    mode = current == 0 ? 1 : 0;
    ScriptComponent* scripts = entity->GetComponent<ScriptComponent>();
    if (!scripts)
        return false;
    if (current == 0)
    {
        // A script that never started goes at once; a live one is stopped and
        // deleted by the next script pass.
        scripts->RemoveScript(scriptId);
    }
    else
    {
        Script* script = scripts->AddScriptByID(scriptId);
        if (!script)
            return false;
        // AddScriptByID gets nothing but the id, so the saved variables go in next. References are
        // resolved last, since they can't be resolved before they are read.
        XMLHandle element = snapshot.root.Child(std::to_string(scriptId));
        script->Deserialize(element);
        Factory::Instance().ResolveCopiedReferences();
    }
    manager->ReleaseAction(kept, this);
    return true;
}

std::string UMRMainScriptAction::GetType() const
{
    static const std::string type = "MainScriptAction";
    return type;
}

// ---- UMRTagAction ----

UMRTagAction::UMRTagAction(Handle entityHandle, std::int32_t tag, int state) : tag(tag), state(state)
{
    RecordEntity(entityHandle, sceneName, entityId);
}

bool UMRTagAction::Execute()
{
    EntityID kept = 0;
    Entity* entity = LocateEntity(sceneName, entityId, kept);
    if (!entity)
        return false;
    TagRegistry& registry = TagRegistry::Instance();
    // For a tag just added, recorded with state 0, undo takes it off and sets 1, then redo puts it
    // back and sets 0.
    if (state == 0)
    {
        registry.RemoveTag(tag, entity->GetHandle());
        state = 1;
    }
    else
    {
        registry.AddTag(tag, entity->GetHandle());
        state = 0;
    }
    manager->ReleaseAction(kept, this);
    return true;
}

std::string UMRTagAction::GetType() const
{
    static const std::string type = "TagAction";
    return type;
}

// ---- UMRParentingAction ----

UMRParentingAction::UMRParentingAction(int type, Handle parentHandle, Handle childHandle, Handle otherHandle)
    : type(type)
{
    Entity* parent = parentHandle.Get<Entity>();
    Entity* child = childHandle.Get<Entity>();
    Entity* other = otherHandle.Get<Entity>();
    if (!parent || !child)
        return;
    sceneName = SceneName(*parent);
    parentId = parent->entityID;
    otherId = recordedOtherId = other ? other->entityID : 0;
    childId = child->entityID;
    // Must be read before the link is changed, because the first execution writes these numbers
    // back.
    placements = Placements(*child);
    archetypeIndex = child->archetypeIndex;
    // The entity the child is leaving as this is recorded: other for a move, parent for a detach.
    // Moving C from A to B is recorded with type 2, parent B and other A, so the position comes
    // from A's children and the first execution takes C from B back to A.
    Entity* left = type == 2 ? other : type == 1 ? parent : nullptr;
    if (const HierarchyComponent* h = left ? left->GetComponent<HierarchyComponent>() : nullptr)
        childPosition = ChildPosition(*h, childHandle);
    if (archetypeIndex < 0)
        return;

    // Taking a member out of its archetype instance breaks the instance.
    Entity* leaving = nullptr;
    // The change splits an instance only when the entity being left carries the same archetype
    // index as the child. Otherwise nothing is cut and cutIds stays empty.
    if (type == 2 && other && other->archetypeIndex == archetypeIndex && other->HasComponent<HierarchyComponent>())
        leaving = other;
    else if (type == 1 && parent->archetypeIndex == archetypeIndex && parent->HasComponent<HierarchyComponent>())
        leaving = parent;
    if (!leaving)
        return;
    Entity* top = ArchetypeInstanceTop(*leaving, archetypeIndex);
    UnlinkArchetypeInstance(*top->GetComponent<HierarchyComponent>(), cutIds, archetypeIndex);
}

void UMRParentingAction::RelinkCut(Scene& scene, std::int32_t index)
{
    // Taken by reference so that each resolved id replaces the stored one for the next execution.
    // An entity that can't be found is skipped, but its id is still updated.
    for (EntityID& cut : cutIds)
    {
        const EntityID old = cut;
        cut = manager->ResolveEntityID(cut);
        if (Entity* e = FindEntity(scene, cut))
            e->archetypeIndex = index;
        manager->ReleaseAction(old, this);
    }
}

std::vector<UMRParentingAction::Placement> UMRParentingAction::Placements(Entity& child)
{
    std::vector<Placement> out;
    // An explicit stack walks the child and everything below it. An entity without a Transform
    // adds no placement, but its children are still visited; handles that no longer resolve are
    // passed over.
    std::vector<Entity*> open{&child};
    while (!open.empty())
    {
        Entity* entity = open.back();
        open.pop_back();
        if (const Transform* t = entity->GetComponent<Transform>())
            out.push_back({entity->entityID, t->trans_, t->rot_, t->sca_, t->ltrans_, t->lrot_, t->lsca_, t->local_});
        if (const HierarchyComponent* h = entity->GetComponent<HierarchyComponent>())
            for (const Handle& below : h->children)
                if (Entity* e = below.Get<Entity>())
                    open.push_back(e);
    }
    return out;
}

void UMRParentingAction::Place(Scene& scene, const std::vector<Placement>& stored) const
{
    for (const Placement& p : stored)
    {
        Entity* entity = FindEntity(scene, manager->ResolveEntityID(p.id));
        Transform* t = entity ? entity->GetComponent<Transform>() : nullptr;
        if (!t)
            continue;
        t->trans_ = p.trans;
        t->rot_ = p.rot;
        t->sca_ = p.sca;
        t->ltrans_ = p.ltrans;
        t->lrot_ = p.lrot;
        t->lsca_ = p.lsca;
        t->local_ = p.local;
    }
}

bool UMRParentingAction::Execute()
{
    Scene* scene = FindScene(sceneName);
    if (!scene)
        return false;
    const EntityID keptParent = parentId;
    const EntityID keptChild = childId;
    parentId = manager->ResolveEntityID(parentId);
    childId = manager->ResolveEntityID(childId);
    Entity* parent = FindEntity(*scene, parentId);
    Entity* child = FindEntity(*scene, childId);
    if (!parent || !child)
        return false;
    // Read before the links change, because these become the placements for the opposite
    // direction. Place has to write the stored ones before this list replaces them.
    std::vector<Placement> leaving = Placements(*child);

    if (type == 0)
    {
        RemoveChildAndPrune(*parent, child->GetHandle());
        RelinkCut(*scene, -1);
        type = 1;
    }
    else if (type == 1)
    {
        HierarchyComponent& hierarchy = HierarchyOf(*parent);
        hierarchy.AddChild(child->GetHandle());
        PlaceChildAt(hierarchy, child->GetHandle(), childPosition);
        RelinkCut(*scene, archetypeIndex);
        type = 0;
    }
    else
    {
        otherId = manager->ResolveEntityID(otherId);
        Entity* other = FindEntity(*scene, otherId);
        if (!other)
            return false;
        // Going back to where it was recorded from puts it back into its
        // instance; leaving it cuts the instance again.
        const bool goingBack = manager->ResolveEntityID(recordedOtherId) == otherId;
        RelinkCut(*scene, goingBack ? archetypeIndex : -1);
        RemoveChildAndPrune(*parent, child->GetHandle());
        HierarchyComponent& hierarchy = HierarchyOf(*other);
        hierarchy.AddChild(child->GetHandle());
        if (goingBack)
            PlaceChildAt(hierarchy, child->GetHandle(), childPosition);
        // In the example of C moved from A to B, undo ends with parent A and other B, so redo
        // takes C from A to B. The type stays 2, and recordedOtherId still names A, which tells a
        // later execution that it is going back.
        std::swap(parentId, otherId);
        manager->ReleaseAction(otherId, this);
    }
    Place(*scene, placements);
    placements = std::move(leaving);
    manager->ReleaseAction(keptParent, this);
    manager->ReleaseAction(keptChild, this);
    return true;
}

std::string UMRParentingAction::GetType() const
{
    static const std::string type = "ParentingAction";
    return type;
}

// ---- UMRSoundAction ----

int& UMRSoundAction::Counter()
{
    static int counter = 0;
    return counter;
}

UMRSoundAction::UMRSoundAction(SoundComponent& component, int mode, const std::string& soundName,
                               const std::string& valueName, float value, Handle entityHandle)
    : snapshot("Sound", Counter(), "UMRSound"), soundName(soundName), valueName(valueName), value(value), mode(mode)
{
    if (!RecordEntity(entityHandle, sceneName, entityId))
        return;
    // A removal is recorded while the sound is still there, as its values can't be read
    // afterwards. Modes 0 and 2 need nothing in the snapshot at this point.
    if (mode == 1)
        if (const SoundEntry* entry = FindSound(component, soundName))
            WriteRemovedSound(snapshot.root, *entry);
    manager->RegisterAction(entityId, this);
}

bool UMRSoundAction::Execute()
{
    EntityID kept = 0;
    Entity* entity = LocateEntity(sceneName, entityId, kept);
    SoundComponent* component = entity ? entity->GetComponent<SoundComponent>() : nullptr;
    if (!component)
        return false;

    if (mode == 0)
    {
        SoundEntry* entry = FindSound(*component, soundName);
        if (!entry)
        {
            manager->ReleaseAction(kept, this);
            return false;
        }
        WriteRemovedSound(snapshot.root, *entry);
        // The entry's index is its distance from the start of the vector's storage, so the third
        // sound gives begin() + 2. The entry pointer must not be used after the erase.
        component->sounds.erase(component->sounds.begin() + (entry - component->sounds.data()));
        mode = 1;
    }
    else if (mode == 1)
    {
        XMLHandle removed = snapshot.root.Child("RemovedSound");
        SoundEntry& entry = component->AddSound(soundName);
        // AddSound gets only the name, so the four values come from the snapshot; a missing one is
        // read as "0".
        for (const SoundValue& v : kSoundValues)
        {
            const char* text = removed.Child(v.element).Attribute("Value").as_string("0");
            entry.*v.member = static_cast<float>(std::strtod(text, nullptr));
        }
        mode = 0;
    }
    else
    {
        SoundEntry* entry = FindSound(*component, soundName);
        float* live = entry ? SoundValueOf(*entry, valueName) : nullptr;
        if (!live)
        {
            manager->ReleaseAction(kept, this);
            return false;
        }
        // The swap is its own inverse, so the mode stays 2. With 0.5 stored and 0.8 live, one
        // execution leaves 0.5 live and 0.8 stored, and the next gives 0.8 back.
        std::swap(value, *live);
    }
    manager->ReleaseAction(kept, this);
    return true;
}

std::string UMRSoundAction::GetType() const
{
    static const std::string type = "SoundAction";
    return type;
}
