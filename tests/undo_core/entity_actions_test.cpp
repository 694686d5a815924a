// Entity re-creation through the remap, archetype links, empty names, scripts
// that never started, and the history across a level reload.
#include <gtest/gtest.h>

#include "Editor/Undo/ChangeActions.h"
#include "Editor/Undo/EntityActions.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/EntityScripts.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Player/CameraController.h"
#include "Engine/Scripts/Player/ClearSight.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "tests/undo_core/UndoFixture.h"

class EntityActionsTest : public UndoFixture
{
protected:
    // As the editor deletes: record, detach from the parent, destroy.
    void Delete(Entity* e)
    {
        Manager().RecordNewEntityAction(e->GetHandle(), 1);
        if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
            if (Entity* parent = h->GetParent())
                parent->GetComponent<HierarchyComponent>()->RemoveChild(e->GetHandle());
        main->DestroyEntity(e->GetHandle());
    }

    // Accepts null, so the result of a failed Find() can be passed straight in and simply counts
    // as not tagged.
    static bool HasTag(const Entity* e, std::int32_t tag) { return e && e->tags.count(tag) == 1; }
};

TEST_F(EntityActionsTest, DeletedTreeComesBackAndEarlierActionsReachItThroughTheRemap)
{
    const std::string start = LevelText();
    Entity* jaw = Find("Jaw");
    // The id is kept by value, because the Jaw is destroyed later while its old number is still
    // needed to ask the remap.
    const EntityID jawId = jaw->entityID;
    ASSERT_TRUE(TagRegistry::Instance().AddTag(0, jaw->GetHandle()));
    // The stack grows in this order: tag on the Jaw, rename of the Vice, deletion of the tree. The
    // first two actions store ids that the deletion then makes stale.
    Manager().RecordTagAction(jaw->GetHandle(), 0, 0);
    Find("Vice")->name = "Clamp";
    Manager().RecordEntityNameAction(HandleOf("Clamp"), "Vice", false);
    const std::string edited = LevelText();
    Delete(Find("Workbench"));
    Settle();
    ASSERT_EQ(Find("Jaw"), nullptr);

    ASSERT_TRUE(Manager().Undo()); // the tree comes back, with new ids
    EXPECT_EQ(LevelText(), edited);
    Entity* newJaw = Find("Jaw");
    ASSERT_NE(newJaw, nullptr);
    EXPECT_NE(newJaw->entityID, jawId);
    // Re-creating an entity links its old id to the new one. Older actions keep the old id and
    // resolve it when they run, which lets the next two undos work.
    EXPECT_EQ(Manager().ResolveEntityID(jawId), newJaw->entityID);
    EXPECT_TRUE(HasTag(newJaw, 0));
    const EntityID firstJawId = newJaw->entityID;

    ASSERT_TRUE(Manager().Undo()); // the rename, on the re-created Vice
    ASSERT_TRUE(Manager().Undo()); // the tag, on the re-created Jaw
    EXPECT_EQ(LevelText(), start);
    EXPECT_FALSE(HasTag(Find("Jaw"), 0));
    // A tag lives in two places, in the entity's own set and in the registry. Undo has to clear
    // both, or a search by tag would still return the Jaw.
    EXPECT_TRUE(TagRegistry::Instance().FindFirst(0).IsNull());

    ASSERT_TRUE(Manager().Redo());
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(LevelText(), edited);
    // The third redo is the deletion, now carried out on the re-created tree; Settle then frees
    // it.
    ASSERT_TRUE(Manager().Redo());
    Settle();
    EXPECT_EQ(Find("Jaw"), nullptr);

    // A second re-creation links the first one's ids to the newest.
    ASSERT_TRUE(Manager().Undo());
    Entity* newestJaw = Find("Jaw");
    ASSERT_NE(newestJaw, nullptr);
    // The ids form a chain: the original Jaw, the first re-created one, the newest. Asking for the
    // middle one must lead to the end, and so must the original id, which the tag action may still
    // hold.
    EXPECT_EQ(Manager().ResolveEntityID(firstJawId), newestJaw->entityID);
    EXPECT_EQ(LevelText(), edited);
    ASSERT_TRUE(Manager().Undo());
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(LevelText(), start);
}

TEST_F(EntityActionsTest, EntitiesWithAnEmptyNameComeBackWithTheirComponents)
{
    Handle handle = main->CreateEntity();
    Entity* nameless = handle.Get<Entity>();
    nameless->scene = main;
    // Parent and child are both nameless, so their positions, (4, 5, 6) and (4, 5, 7), are what
    // tells them apart.
    nameless->AddComponent<Transform>()->trans_ = Vec3(4, 5, 6);
    nameless->AddComponent<LightComponent>()->light.intensity = 3.0f;
    Handle childHandle = main->CreateEntity();
    Entity* child = childHandle.Get<Entity>();
    child->scene = main;
    child->AddComponent<Transform>()->trans_ = Vec3(4, 5, 7);
    nameless->AddComponent<HierarchyComponent>()->AddChild(childHandle);
    const std::string before = LevelText();

    Delete(nameless);
    Settle();
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(LevelText(), before);
    Entity* back = Find("");
    ASSERT_NE(back, nullptr);
    // Find("") could also hit the nameless child. Only the parent has a light, so this check makes
    // sure that the right one was found.
    ASSERT_NE(back->GetComponent<LightComponent>(), nullptr);
    EXPECT_EQ(back->GetComponent<LightComponent>()->light.intensity, 3.0f);
    HierarchyComponent* h = back->GetComponent<HierarchyComponent>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->children.size(), 1u);
    EXPECT_EQ(h->children.front().Get<Entity>()->GetComponent<Transform>()->trans_, Vec3(4, 5, 7));
}

TEST_F(EntityActionsTest, DeletingAnArchetypeMemberCutsTheInstanceAtOnceAndUndoGivesTheLinkBack)
{
    Entity* crate = Find("Crate");
    Entity* lid = Find("Lid");
    Delete(Find("Latch"));
    // Checked without a Settle in between: the link is cut during the edit itself and not in a
    // later frame. Losing one member sets the index of the remaining ones to -1 as well.
    EXPECT_EQ(crate->archetypeIndex, -1);
    EXPECT_EQ(lid->archetypeIndex, -1);

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(crate->archetypeIndex, 0);
    EXPECT_EQ(lid->archetypeIndex, 0);
    // The Latch is looked up anew, being a re-created entity, while the Crate and the Lid were
    // never destroyed and their pointers still hold.
    EXPECT_EQ(Find("Latch")->archetypeIndex, 0);
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(crate->archetypeIndex, -1);
    EXPECT_EQ(lid->archetypeIndex, -1);
}

TEST_F(EntityActionsTest, ARecreatedEntityKeepsItsPlaceAmongItsSiblings)
{
    Delete(Find("Vice"));
    ASSERT_TRUE(Manager().Undo());
    const std::list<Handle>& children = Find("Workbench")->GetComponent<HierarchyComponent>()->children;
    ASSERT_EQ(children.size(), 2u);
    // The Vice was the first of two children. Appending it on undo would give the right count but
    // put it last.
    EXPECT_EQ(children.front().Get<Entity>()->name, "Vice");
}

TEST_F(EntityActionsTest, UndoingAnAddedScriptThatNeverStartedRemovesItAndRedoBringsItBackLive)
{
    // Only a script is added and taken away, never the component, so this pointer stays good
    // through undo and redo.
    ScriptComponent* scripts = Find("Vice")->GetComponent<ScriptComponent>();
    const int id = ScriptRegistry::GetID("BtnPulse");
    static_cast<BtnPulse*>(scripts->AddScript("BtnPulse"))->HalfDuration = 2.5f;
    Manager().RecordMainScriptAction("BtnPulse", 0, HandleOf("Vice"));

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(scripts->GetScriptByID(id), nullptr); // gone at once, before any pass

    ASSERT_TRUE(Manager().Redo());
    auto* script = dynamic_cast<BtnPulse*>(scripts->GetScriptByID(id));
    ASSERT_NE(script, nullptr);
    // The script is a new object after redo, so the 2.5 must come from what the action stored.
    EXPECT_EQ(script->HalfDuration, 2.5f);
    Settle();
    EXPECT_EQ(scripts->Scripts().at(id).state, ScriptComponent::StateLive);
}

TEST_F(EntityActionsTest, RedoingAnAddedScriptStillMarkedForRemovalKeepsItLive)
{
    ScriptComponent* scripts = Find("Vice")->GetComponent<ScriptComponent>();
    const int id = ScriptRegistry::GetID("BtnPulse");
    scripts->AddScript("BtnPulse");
    Manager().RecordMainScriptAction("BtnPulse", 0, HandleOf("Vice"));
    // This pass makes the script live. Undo therefore only marks it for removal, unlike in the
    // test above, where a script that never started vanishes at once.
    Settle();
    Script* live = scripts->GetScriptByID(id);

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(scripts->Scripts().at(id).state, ScriptComponent::StateRemoved);
    ASSERT_TRUE(Manager().Redo()); // before the pass that would delete it
    Settle();
    // The same object must remain: redo takes the mark off again and does not create a second
    // script, so the running one keeps its state.
    ASSERT_EQ(scripts->GetScriptByID(id), live);
    EXPECT_EQ(scripts->Scripts().at(id).state, ScriptComponent::StateLive);
}

TEST_F(EntityActionsTest, ScriptSnapshotIsNamedByTheScriptIdInDigits)
{
    Manager().RecordMainScriptAction("CloudBehaviour", 1, HandleOf("Vice"));
    auto* action = dynamic_cast<UMRMainScriptAction*>(Manager().Top());
    ASSERT_NE(action, nullptr);
    const int id = ScriptRegistry::GetID("CloudBehaviour");
    EXPECT_EQ(action->scriptId, id);
    // The snapshot's element is named by the registered id, not by the script's name, so reading
    // it back depends on the same id.
    EXPECT_EQ(std::string(action->snapshot.root.node.first_child().name()), std::to_string(id));
    EXPECT_EQ(std::string(action->snapshot.root.node.first_child().child("Speed").attribute("Speed").value()),
              "4.000000");
}

TEST_F(EntityActionsTest, ScriptActionWithoutAScriptComponentFailsTurnedAround)
{
    Manager().RecordMainScriptAction("CloudBehaviour", 0, HandleOf("Vice"));
    auto* action = dynamic_cast<UMRMainScriptAction*>(Manager().Top());
    Find("Vice")->RemoveComponent<ScriptComponent>();
    // This failure differs from a missing level or scene, which leaves the action as it was: here
    // the mode flips from 0 to 1 although nothing could be removed.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(action->mode, 1);
}

TEST_F(EntityActionsTest, HistoryOfALevelIsDroppedOnceItIsReloaded)
{
    Find("Wall")->name = "Fence";
    Manager().RecordEntityNameAction(HandleOf("Fence"), "Wall", false);
    Delete(Find("Drawer"));
    Settle();
    // Since the new level may sit at the address of the old one, comparing pointers would not
    // reveal the reload; the history has to notice it by other means.
    Load(); // the same files again, very likely in the same memory
    const std::string reloaded = LevelText();

    // The first call after the reload finds the history outdated, returns false and empties it.
    // The stored ids and links belong to entities that no longer exist.
    EXPECT_FALSE(Manager().Undo());
    EXPECT_FALSE(Manager().Redo());
    EXPECT_TRUE(Manager().undoStack.empty());
    EXPECT_TRUE(Manager().firstAction.empty());
    EXPECT_TRUE(Manager().remap.empty());
    EXPECT_EQ(LevelText(), reloaded);

    // The reloaded level records and undoes as any other.
    Find("Wall")->name = "Gate";
    Manager().RecordEntityNameAction(HandleOf("Gate"), "Wall", false);
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(LevelText(), reloaded);
}

TEST_F(EntityActionsTest, AnActionOfAGoneEntityFailsAndKeepsTheResolvedId)
{
    Entity* wall = Find("Wall");
    const EntityID id = wall->entityID;
    wall->name = "Fence";
    Manager().RecordEntityNameAction(wall->GetHandle(), "Wall", false);
    UMRAction* rename = Manager().Top();
    // Links the Wall's id to a number that no entity has, which imitates an entity that was
    // re-created and is gone again.
    Manager().LinkEntityID(id, 999999);
    EXPECT_FALSE(rename->Execute());
    // The action resolves its id and stores the result before it looks for the entity, so the new
    // id remains even though the execution fails.
    EXPECT_EQ(static_cast<UMREntityNameAction*>(rename)->entityId, 999999);
    EXPECT_EQ(Find("Fence"), wall);
}

TEST_F(EntityActionsTest, ParentingUndoAddsAndDropsHierarchyComponentsAsLinksComeAndGo)
{
    Entity* lamp = Find("Lamp");
    Entity* wall = Find("Wall");
    Manager().RecordParentingAction(0, lamp->GetHandle(), wall->GetHandle(), Handle{});
    // The Lamp has no HierarchyComponent at the start, so the link brings one into being; undo has
    // to remove what the edit added.
    lamp->AddComponent<HierarchyComponent>()->AddChild(wall->GetHandle());
    Manager().RecordParentingAction(1, lamp->GetHandle(), wall->GetHandle(), Handle{});
    lamp->GetComponent<HierarchyComponent>()->RemoveChild(wall->GetHandle());
    // Taking away the last child also removes the parent's HierarchyComponent, so undoing the
    // detach must first add one again.
    ASSERT_FALSE(lamp->HasComponent<HierarchyComponent>());

    ASSERT_TRUE(Manager().Undo()); // the detach: the parent gets a hierarchy again
    ASSERT_TRUE(lamp->HasComponent<HierarchyComponent>());
    EXPECT_EQ(wall->GetComponent<HierarchyComponent>()->GetParent(), lamp);
    ASSERT_TRUE(Manager().Undo()); // the attach: both are left without relation
    EXPECT_FALSE(lamp->HasComponent<HierarchyComponent>());
    EXPECT_FALSE(wall->HasComponent<HierarchyComponent>());
    // Without a parent the Transform must count as a world transform again; left local, its values
    // would be read relative to a parent that is not there.
    EXPECT_FALSE(wall->GetComponent<Transform>()->local_);
}

TEST_F(EntityActionsTest, ReparentUndoRedoUndoGivesBackTheExactStoredNumbers)
{
    // Placing under a turned, scaled parent and back goes through matrices,
    // and every frame places children from their local values again: undo
    // must give the stored numbers, not ones computed again.
    auto PlaceTrees = [this] {
        // Starts from entities without a parent only; children are placed from their parent, so
        // they must not be started on their own.
        for (auto& [id, record] : main->entities)
            if (HierarchyComponent* h = record.handle.Get<Entity>()->GetComponent<HierarchyComponent>())
                if (!h->GetParent())
                    h->UpdateWorldTransform(true);
    };
    struct Values
    {
        Vec3 trans, rot, sca, ltrans, lrot, lsca;
        bool local;
        // Compares the floats exactly and without tolerance, so even a difference in the last bit
        // fails.
        bool operator==(const Values&) const = default;
    };
    auto values = [this](const char* name) {
        const Transform* t = Find(name)->GetComponent<Transform>();
        return Values{t->trans_, t->rot_, t->sca_, t->ltrans_, t->lrot_, t->lsca_, t->local_};
    };
    Transform* lamp = Find("Lamp")->GetComponent<Transform>();
    // With such a turn and a scale of 3, the way through the matrices and back can hardly return
    // the same bits. Numbers computed again would therefore show up as a difference.
    lamp->rot_ = Vec3(0.0f, 33.0f, 10.0f);
    lamp->sca_ = Vec3(3.0f, 3.0f, 3.0f);
    Find("Wall")->GetComponent<Transform>()->trans_ = Vec3(660.0f, 0.1f, -5.0f);
    struct Case
    {
        int type;
        const char* parent;
        const char* child;
        // The old parent for a move, type 2, and null for an attach, type 0.
        const char* other;
        std::vector<const char*> moved; // the child and its descendants
    };
    const Case cases[] = {
        {0, "Lamp", "Wall", nullptr, {"Wall"}},
        {2, "Lamp", "Vice", "Workbench", {"Vice", "Jaw"}},
    };
    for (const Case& c : cases)
    {
        std::vector<Values> before, after;
        for (const char* name : c.moved)
            before.push_back(values(name));
        Entity* parent = Find(c.parent);
        Entity* child = Find(c.child);
        Entity* other = c.other ? Find(c.other) : nullptr;
        Manager().RecordParentingAction(c.type, parent->GetHandle(), child->GetHandle(),
                                        other ? other->GetHandle() : Handle{});
        if (other)
            other->GetComponent<HierarchyComponent>()->RemoveChild(child->GetHandle());
        HierarchyComponent* under = parent->GetComponent<HierarchyComponent>();
        (under ? under : parent->AddComponent<HierarchyComponent>())->AddChild(child->GetHandle());
        // Placed once before reading, so that the expected values are those a frame leaves behind,
        // which is what the redo below is compared with.
        PlaceTrees();
        for (const char* name : c.moved)
            after.push_back(values(name));
        // Undo, redo, undo, each with the values expected after it. Only the first pair names its
        // type; the element type of the list is deduced from it. Ending on an undo leaves the Lamp
        // free for the next case.
        for (const auto& [step, expected] : {std::pair{0, &before}, {1, &after}, {0, &before}})
        {
            ASSERT_TRUE(step == 0 ? Manager().Undo() : Manager().Redo()) << c.child;
            // Compared before the trees are placed again, so these are the numbers that the action
            // wrote. The placing after the loop then disturbs them before the next step.
            for (std::size_t i = 0; i < c.moved.size(); ++i)
                EXPECT_TRUE(values(c.moved[i]) == (*expected)[i]) << c.child << ": " << c.moved[i] << " step " << step;
            PlaceTrees();
        }
        Manager().Clear();
    }
}

TEST_F(EntityActionsTest, ScriptsBroughtBackKeepTheirReferencesToOtherEntities)
{
    // Workbench > Vice > Jaw as a player: its controller names the Lamp as
    // its camera, its sight the Jaw below it, the Vice's front the Workbench;
    // the Lamp's camera follows the Workbench.
    auto script = [](Entity* e, const char* name) {
        // Adds the ScriptComponent where there is none yet and returns the new script, which the
        // callers cast to its real type.
        ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
        return (scripts ? scripts : e->AddComponent<ScriptComponent>())->AddScript(name);
    };
    static_cast<PlayerController*>(script(Find("Workbench"), "PlayerController"))->playerCamera = HandleOf("Lamp");
    static_cast<ClearSight*>(script(Find("Workbench"), "ClearSight"))->player = HandleOf("Jaw");
    static_cast<PlayerFrontBehaviour*>(script(Find("Vice"), "PlayerFrontBehaviour"))->player = HandleOf("Workbench");
    static_cast<CameraController*>(script(Find("Lamp"), "CameraController"))->player = HandleOf("Workbench");
    // Fetches the script anew on each call, since the Lamp's script is removed and made again
    // several times below.
    auto follows = [this] { return Entity::GetScript<CameraController>(HandleOf("Lamp"))->player; };

    // A deleted tree: references within it and out of it.
    Delete(Find("Workbench"));
    ASSERT_TRUE(Manager().Undo());
    const Handle bench = HandleOf("Workbench");
    // A reference out of the tree keeps its handle, because the Lamp was not deleted. The next two
    // point into the tree and must name the re-created Jaw and Workbench.
    EXPECT_EQ(Entity::GetScript<PlayerController>(bench)->playerCamera, HandleOf("Lamp"));
    EXPECT_EQ(Entity::GetScript<ClearSight>(bench)->player, HandleOf("Jaw"));
    EXPECT_EQ(Entity::GetScript<PlayerFrontBehaviour>(HandleOf("Vice"))->player, bench);
    // What named the deleted Workbench is not made to name the one brought back.
    Entity::GetScript<CameraController>(HandleOf("Lamp"))->player = bench;

    // A removed script, then a removed script component.
    Manager().RecordMainScriptAction("CameraController", 1, HandleOf("Lamp"));
    Find("Lamp")->GetComponent<ScriptComponent>()->RemoveScript(ScriptRegistry::GetID("CameraController"));
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(follows(), bench);
    Manager().RecordComponentAction(HandleOf("Lamp"), *Find("Lamp")->GetComponent<ScriptComponent>(), 1);
    Find("Lamp")->RemoveComponent<ScriptComponent>();
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(follows(), bench);

    // The Lamp deleted, then what it follows: brought back in turn, the Lamp
    // follows the Workbench made again in the meantime.
    Delete(Find("Lamp"));
    Delete(Find("Workbench"));
    ASSERT_TRUE(Manager().Undo());
    // The last deletion is undone first: the Workbench returns under a new handle, then the Lamp,
    // whose stored reference still names the older one and is led on to it.
    ASSERT_TRUE(Manager().Undo());
    EXPECT_NE(HandleOf("Workbench"), bench);
    EXPECT_EQ(follows(), HandleOf("Workbench"));
    // No reference may be left waiting for an entity once everything it could name has been
    // brought back.
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
}

TEST_F(EntityActionsTest, MovingAMemberOutOfItsInstanceCutsItAndMovingBackRelinksIt)
{
    Entity* crate = Find("Crate");
    Entity* lid = Find("Lid");
    Entity* latch = Find("Latch");
    Entity* drawer = Find("Drawer");
    Manager().RecordParentingAction(2, drawer->GetHandle(), lid->GetHandle(), crate->GetHandle());
    crate->GetComponent<HierarchyComponent>()->RemoveChild(lid->GetHandle());
    drawer->GetComponent<HierarchyComponent>()->AddChild(lid->GetHandle());
    // Moving one member out unlinks the whole instance: the Crate that stays behind, the Lid that
    // moves, and the Latch that goes along below it.
    for (Entity* e : {crate, lid, latch})
        EXPECT_EQ(e->archetypeIndex, -1);

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(lid->GetComponent<HierarchyComponent>()->GetParent(), crate);
    // Undo has to restore both the parent and the shared index 0 on all three, although only the
    // Lid was moved.
    for (Entity* e : {crate, lid, latch})
        EXPECT_EQ(e->archetypeIndex, 0);
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(lid->GetComponent<HierarchyComponent>()->GetParent(), drawer);
    for (Entity* e : {crate, lid, latch})
        EXPECT_EQ(e->archetypeIndex, -1);
}

TEST_F(EntityActionsTest, DetachingAChildOfAnotherArchetypeIndexCutsNothing)
{
    Entity* lid = Find("Lid");
    Entity* latch = Find("Latch");
    latch->archetypeIndex = -1;
    // Only the record is made and no child is removed, so this tests the cut that belongs to
    // recording. With -1 on the Latch against 0 on the Lid, the two are not of one instance and
    // nothing may be unlinked.
    Manager().RecordParentingAction(1, lid->GetHandle(), latch->GetHandle(), Handle{});
    EXPECT_EQ(lid->archetypeIndex, 0);
    EXPECT_EQ(Find("Crate")->archetypeIndex, 0);
}

// Sounds this run lacks all get the index past the list; they are told apart
// by the name they are saved under.
TEST_F(EntityActionsTest, SoundActionsFindTheirSoundByNameNotByAnAliasedIndex)
{
    SoundComponent* sound = Find("Lamp")->GetComponent<SoundComponent>();
    sound->AddSound("Gone1.wav").outerdist = 1.0f;
    sound->AddSound("Gone2.wav").outerdist = 2.0f;
    // The precondition of this test: both entries share one index, so a search by index would
    // always stop at the first of them.
    ASSERT_EQ(sound->sounds[1].soundIndex, sound->sounds[2].soundIndex);

    sound->sounds[2].outerdist = 20.0f;
    Manager().RecordSoundAction(*sound, 2, "Gone2.wav", "outerdist", 2.0f);
    ASSERT_TRUE(Manager().Undo());
    // Found by index, the old value 2 would have landed in this entry and the 20 would have stayed
    // in the next one.
    EXPECT_EQ(sound->sounds[1].outerdist, 1.0f);
    EXPECT_EQ(sound->sounds[2].outerdist, 2.0f);

    Manager().RecordSoundAction(*sound, 1, "Gone2.wav", "", 0.0f);
    // "Gone2.wav" is the last entry, so pop_back() removes exactly the sound that was recorded.
    sound->sounds.pop_back();
    ASSERT_TRUE(Manager().Undo());
    ASSERT_EQ(sound->sounds.size(), 3u);
    EXPECT_EQ(sound->EntryName(sound->sounds[2]), "Gone2.wav");
    EXPECT_EQ(sound->sounds[2].outerdist, 2.0f);
    ASSERT_TRUE(Manager().Redo());
    ASSERT_EQ(sound->sounds.size(), 2u);
    // Redo must remove the entry named "Gone2.wav"; going by the shared index, it would have taken
    // "Gone1.wav" instead.
    EXPECT_EQ(sound->EntryName(sound->sounds[1]), "Gone1.wav");
}
