// Every kind of undo action undone and redone over a loaded level: each undo
// leaves the level as it was before the edit, each redo as it was after.
#include <functional>
#include <gtest/gtest.h>

#include "Editor/Undo/UMRComponentAction.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "tests/undo_core/UndoFixture.h"

namespace
{
// What the editor does: the change first, then its record (or, for removals
// and parenting, the record right before the change).
using Edit = std::function<void(UndoFixture&, Scene&)>;

// Finds the entity by the name it bears now. The helpers and cases use the result without a null
// check, so each name they pass has to exist in the loaded level at that moment.
Entity* Named(Scene& scene, const char* name)
{
    return scene.FindEntityByName(name).Get<Entity>();
}

// As the editor deletes: record, detach from the parent, destroy.
void Delete(Scene& scene, const char* name)
{
    Entity* e = Named(scene, name);
    // Mode 1 records a removal, mode 0 a creation. The record goes first because it needs the
    // entity still alive and still under its parent: once the next lines have run, neither its
    // place in the tree nor its components can be read.
    UMRManager::Instance().RecordNewEntityAction(e->GetHandle(), 1);
    if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
        if (Entity* parent = h->GetParent())
            parent->GetComponent<HierarchyComponent>()->RemoveChild(e->GetHandle());
    scene.DestroyEntity(e->GetHandle());
}

// Parenting type 0. The last handle stays null because only a move, type 2, has an old parent to
// name.
void Attach(Scene& scene, const char* parentName, const char* childName)
{
    Entity* parent = Named(scene, parentName);
    Entity* child = Named(scene, childName);
    UMRManager::Instance().RecordParentingAction(0, parent->GetHandle(), child->GetHandle(), Handle{});
    // The parent may have had no children so far and then has no HierarchyComponent, as with the
    // Lamp in "AttachToTopLevel"; one is added before the child goes in.
    HierarchyComponent* h = parent->GetComponent<HierarchyComponent>();
    (h ? h : parent->AddComponent<HierarchyComponent>())->AddChild(child->GetHandle());
}

void Detach(Scene& scene, const char* parentName, const char* childName)
{
    Entity* parent = Named(scene, parentName);
    Entity* child = Named(scene, childName);
    UMRManager::Instance().RecordParentingAction(1, parent->GetHandle(), child->GetHandle(), Handle{});
    // There is no fallback here as in Attach: the parent must already hold the child, so its
    // HierarchyComponent is expected to exist.
    parent->GetComponent<HierarchyComponent>()->RemoveChild(child->GetHandle());
}

// Parenting type 2. The record takes the new parent, the child, then the old parent, which is not
// the order of this function's own parameters. The pointers are all fetched before anything
// changes.
void Move(Scene& scene, const char* fromName, const char* toName, const char* childName)
{
    Entity* from = Named(scene, fromName);
    Entity* to = Named(scene, toName);
    Entity* child = Named(scene, childName);
    UMRManager::Instance().RecordParentingAction(2, to->GetHandle(), child->GetHandle(), from->GetHandle());
    from->GetComponent<HierarchyComponent>()->RemoveChild(child->GetHandle());
    HierarchyComponent* h = to->GetComponent<HierarchyComponent>();
    (h ? h : to->AddComponent<HierarchyComponent>())->AddChild(child->GetHandle());
}

// One row of the table that drives both parameterized tests. An edit has to change the level text
// and push exactly one action, since the first test asserts both before it undoes anything.
struct ActionCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest demands.
    const char* name;
    Edit edit;
};

const ActionCase kCases[] = {
    {"CreateEntity",
     [](UndoFixture&, Scene& s) {
         Handle h = s.CreateEntity();
         Entity* e = h.Get<Entity>();
         e->scene = &s;
         e->name = "Stool";
         e->AddComponent<Transform>()->trans_ = Vec3(1, 2, 3);
         // Recorded once the name and the Transform are in place, so that redo can be held to the
         // finished edit: a Stool at (1, 2, 3), not an empty entity.
         UMRManager::Instance().RecordNewEntityAction(h, 0);
     }},
    {"DuplicateTree",
     [](UndoFixture&, Scene& s) {
         Handle copy = Factory::Instance().DuplicateEntity(Named(s, "Workbench")->GetHandle());
         UMRManager::Instance().RecordNewEntityAction(copy, 0);
     }},
    {"DeleteLeaf", [](UndoFixture&, Scene& s) { Delete(s, "Drawer"); }},
    {"DeleteFirstChild", [](UndoFixture&, Scene& s) { Delete(s, "Vice"); }},
    {"DeleteTree", [](UndoFixture&, Scene& s) { Delete(s, "Workbench"); }},
    {"DeleteArchetypeMember", [](UndoFixture&, Scene& s) { Delete(s, "Lid"); }},
    {"DeleteArchetypeRoot", [](UndoFixture&, Scene& s) { Delete(s, "Crate"); }},
    {"Rename",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Wall");
         e->name = "Fence";
         // By now the entity already bears "Fence", so the old name has to be handed over; undo
         // puts "Wall" back.
         UMRManager::Instance().RecordEntityNameAction(e->GetHandle(), "Wall", false);
     }},
    {"AddScript",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Vice");
         static_cast<BtnPulse*>(e->GetComponent<ScriptComponent>()->AddScript("BtnPulse"))->HalfDuration = 3.0f;
         // For scripts, mode 0 means added and 1 removed. The record follows the assignment to
         // HalfDuration, so the 3.0 belongs to the edit that redo must repeat.
         UMRManager::Instance().RecordMainScriptAction("BtnPulse", 0, e->GetHandle());
     }},
    {"RemoveScript",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Vice");
         // Recorded while the script is still on the entity, since its values can no longer be
         // read after the two calls below.
         UMRManager::Instance().RecordMainScriptAction("CloudBehaviour", 1, e->GetHandle());
         // The inspector stops and deletes a closed script at once.
         ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
         scripts->RemoveScript(ScriptRegistry::GetID("CloudBehaviour"));
         scripts->StartAndDeleteScripts(0.0);
     }},
    {"AddTag",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Wall");
         // A failed ASSERT inside a lambda returns from the lambda only. The test body goes on,
         // but as the record is skipped too, its check for exactly one action on the stack then
         // stops it.
         ASSERT_TRUE(TagRegistry::Instance().AddTag(2, e->GetHandle()));
         UMRManager::Instance().RecordTagAction(e->GetHandle(), 2, 0);
     }},
    {"RemoveTag",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Wall");
         ASSERT_TRUE(TagRegistry::Instance().RemoveTag(1, e->GetHandle()));
         // The second argument is the tag, the third the mode: tag 1, removed. In the case above
         // it is tag 2 with mode 0, added.
         UMRManager::Instance().RecordTagAction(e->GetHandle(), 1, 1);
     }},
    {"Attach", [](UndoFixture&, Scene& s) { Attach(s, "Drawer", "Wall"); }},
    {"AttachToTopLevel", [](UndoFixture&, Scene& s) { Attach(s, "Lamp", "Wall"); }},
    {"DetachFirstChild", [](UndoFixture&, Scene& s) { Detach(s, "Workbench", "Vice"); }},
    {"DetachOnlyChild", [](UndoFixture&, Scene& s) { Detach(s, "Vice", "Jaw"); }},
    {"DetachArchetypeMember", [](UndoFixture&, Scene& s) { Detach(s, "Lid", "Latch"); }},
    {"Move", [](UndoFixture&, Scene& s) { Move(s, "Workbench", "Wall", "Vice"); }},
    {"MoveOutOfArchetype", [](UndoFixture&, Scene& s) { Move(s, "Crate", "Drawer", "Lid"); }},
    {"AddSound",
     [](UndoFixture&, Scene& s) {
         SoundComponent* c = Named(s, "Lamp")->GetComponent<SoundComponent>();
         // Adding and removing a sound are recorded by file name alone; the value name and the old
         // value stay empty and zero, as they matter only for mode 2.
         UMRManager::Instance().RecordSoundAction(*c, 0, "Saw.wav", "", 0.0f);
         c->AddSound("Saw.wav");
     }},
    {"RemoveSound",
     [](UndoFixture&, Scene& s) {
         SoundComponent* c = Named(s, "Lamp")->GetComponent<SoundComponent>();
         UMRManager::Instance().RecordSoundAction(*c, 1, "Hum.wav", "", 0.0f);
         // Clearing the list equals removing "Hum.wav", because it is the only sound the Lamp has
         // in the loaded level.
         c->sounds.clear();
     }},
    {"ChangeSoundValue",
     [](UndoFixture&, Scene& s) {
         SoundComponent* c = Named(s, "Lamp")->GetComponent<SoundComponent>();
         c->sounds[0].outerdist = 25.0f;
         // Mode 2 gets the name of the changed value and its old number. The entry already holds
         // 25, so undo depends on the 10 passed here, which must match what the level file gives.
         UMRManager::Instance().RecordSoundAction(*c, 2, "Hum.wav", "outerdist", 10.0f);
     }},
    {"AddComponent",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Wall");
         LightComponent* light = e->AddComponent<LightComponent>();
         light->light.intensity = 7.0f;
         UMRManager::Instance().RecordComponentAction(e->GetHandle(), *light, 0);
     }},
    {"RemoveComponent",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Lamp");
         // The component is passed by reference and must still exist here, so the record cannot
         // move below RemoveComponent.
         UMRManager::Instance().RecordComponentAction(e->GetHandle(), *e->GetComponent<SoundComponent>(), 1);
         e->RemoveComponent<SoundComponent>();
     }},
    {"RemoveScriptComponent",
     [](UndoFixture&, Scene& s) {
         Entity* e = Named(s, "Vice");
         UMRManager::Instance().RecordComponentAction(e->GetHandle(), *e->GetComponent<ScriptComponent>(), 1);
         e->RemoveComponent<ScriptComponent>();
     }},
};
} // namespace

// Adds nothing of its own: UndoFixture brings the loaded level and the manager, WithParamInterface
// brings GetParam(), which returns the table row of the running test.
class ActionKinds : public UndoFixture, public ::testing::WithParamInterface<ActionCase>
{};

TEST_P(ActionKinds, UndoRestoresTheLevelAndRedoTheEdit)
{
    const std::string before = LevelText();
    GetParam().edit(*this, *main);
    const std::string after = LevelText();
    // An edit that leaves the text unchanged would make every comparison below pass without
    // proving anything.
    ASSERT_NE(before, after);
    // One action per edit means that one Undo() takes back the whole edit. With two, the text
    // after a single undo would be a state in between.
    ASSERT_EQ(Manager().undoStack.size(), 1u);

    // The second round matters for actions that create or destroy entities: it undoes and redoes
    // on what the first round made, not on the entities of the original edit. No frame passes
    // between the steps here.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Manager().Undo());
        EXPECT_EQ(LevelText(), before);
        ASSERT_TRUE(Manager().Redo());
        EXPECT_EQ(LevelText(), after);
    }
    // Once the next frame has started what the actions made and freed what
    // they destroyed, the level still reads the same, and undo still works
    // on the started entities.
    Settle();
    EXPECT_EQ(LevelText(), after);
    ASSERT_TRUE(Manager().Undo());
    Settle();
    EXPECT_EQ(LevelText(), before);
    ASSERT_TRUE(Manager().Redo());
    Settle();
    EXPECT_EQ(LevelText(), after);
}

// The instantiation also covers the TEST_P below it, because googletest combines tests and
// parameters only when the run starts. The lambda turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(EveryKind, ActionKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_P(ActionKinds, FailsWithNothingChangedWithoutItsLevelOrScene)
{
    const std::string before = LevelText();
    GetParam().edit(*this, *main);
    const std::string after = LevelText();
    // The pointer is used across several failing calls, so a failed Undo() must neither delete the
    // action nor take it off the stack.
    UMRAction* action = Manager().Top();
    Editor& editor = Editor::Instance();

    // Edit mode with no edited level, and play mode with no running level.
    editor.editedLevel = nullptr;
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(Manager().Undo());
    // Clearing the mode selects the running level instead of the edited one. Both editor fields
    // are put back before LevelText() is called again.
    editor.mode = 0;
    EXPECT_FALSE(action->Execute());
    editor.mode = Editor::EditModeBit;
    editor.editedLevel = level;

    // The scene renamed away.
    main->name = "Elsewhere";
    // The action looks its scene up by name, so with "Main" gone it has to fail although the scene
    // object itself is still there.
    EXPECT_FALSE(action->Execute());
    main->name = "Main";
    EXPECT_EQ(LevelText(), after);

    // Nothing turned around: the next execution still undoes.
    ASSERT_EQ(Manager().undoStack.size(), 1u);
    // A successful execution turns an action from undo to redo and back. Had one of the four
    // failed tries above turned it, this call would repeat the edit instead of taking it back.
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(LevelText(), before);
}
