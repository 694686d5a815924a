// Adding and removing each of the thirteen component types the inspector
// offers, undone and redone.
#include <gtest/gtest.h>

#include "Editor/Undo/UMRComponentAction.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "tests/undo_core/UndoFixture.h"

class ComponentActionsTest : public UndoFixture
{
protected:
    // A started entity with no components, as "Create entity" leaves one.
    Entity* Bare()
    {
        Handle handle = main->CreateEntity();
        Entity* e = handle.Get<Entity>();
        e->scene = main;
        e->name = "Bare";
        // Settled before the first text is taken, so the component is added to an entity that has
        // already been through a frame and not to one still waiting to start.
        Settle();
        return e;
    }

    // Takes one component type through its whole life on a fresh entity: add, undo, redo, then
    // remove, undo, redo. Only two texts are ever expected, the one with the component and the one
    // without, and every step must give exactly one of them.
    template <class T>
    void AddAndRemove()
    {
        SCOPED_TRACE(TypeName<T>());
        // Drops the actions left by the type before, whose entity has been destroyed by now.
        Manager().Clear();
        Entity* e = Bare();
        const std::string without = LevelText();
        T* component = e->AddComponent<T>();
        Manager().RecordComponentAction(e->GetHandle(), *component, 0);
        const std::string with = LevelText();
        // Proves that the type shows up in the level text at all; otherwise the comparisons below
        // could not notice a missing component.
        ASSERT_NE(with, without);
        EXPECT_EQ(Manager().Top()->GetType(), "ComponentAction");

        ASSERT_TRUE(Manager().Undo());
        EXPECT_FALSE(e->HasComponent<T>());
        EXPECT_EQ(LevelText(), without);
        ASSERT_TRUE(Manager().Redo());
        // Fatal on purpose, as the removal below dereferences the component. It is fetched anew
        // there, because undo took away the one that the local pointer named.
        ASSERT_TRUE(e->HasComponent<T>());
        EXPECT_EQ(LevelText(), with);

        // Removed through its section's button, then undone.
        Manager().RecordComponentAction(e->GetHandle(), *e->GetComponent<T>(), 1);
        e->RemoveComponent<T>();
        EXPECT_EQ(LevelText(), without);
        ASSERT_TRUE(Manager().Undo());
        EXPECT_EQ(LevelText(), with);
        ASSERT_TRUE(Manager().Redo());
        EXPECT_EQ(LevelText(), without);
        // Leaves the level without a "Bare" entity for the next type. The actions recorded for it
        // stay on the stack until the next call clears them.
        main->DestroyEntity(e->GetHandle());
        Settle();
    }
};

// All types run one after the other over the same loaded level. The list is written by hand, so a
// type newly offered by the inspector is tested only once it gets its own line.
TEST_F(ComponentActionsTest, EveryTypeTheInspectorAddsComesAndGoes)
{
    AddAndRemove<Transform>();
    AddAndRemove<RigidBodyComponent>();
    AddAndRemove<ModelRenderer>();
    AddAndRemove<ColliderComponent>();
    AddAndRemove<ScriptComponent>();
    AddAndRemove<Camera>();
    AddAndRemove<LightComponent>();
    AddAndRemove<UIRenderer>();
    AddAndRemove<SoundComponent>();
    AddAndRemove<FontComponent>();
    AddAndRemove<ButtonComponent>();
    AddAndRemove<ParticleEmitter_2>();
    AddAndRemove<BillboardComponent>();
}

TEST_F(ComponentActionsTest, ARemovedComponentComesBackWithItsValuesAndScripts)
{
    Entity* vice = Find("Vice");
    ScriptComponent* scripts = vice->GetComponent<ScriptComponent>();
    // The Vice already carries CloudBehaviour from the level. With a second script the test shows
    // that the snapshot holds the whole list and not just one entry.
    scripts->AddScript("BtnPulse");
    Manager().RecordComponentAction(vice->GetHandle(), *scripts, 1);
    vice->RemoveComponent<ScriptComponent>();
    ASSERT_TRUE(Manager().Undo());
    // Fetched again because the old component was removed; the pointer from before must not be
    // used any more.
    scripts = vice->GetComponent<ScriptComponent>();
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->Scripts().size(), 2u);
    // A missing script yields 0.0 here, so the check fails with a readable number instead of
    // crashing on a null pointer.
    EXPECT_EQ(scripts->GetScript<CloudBehaviour>() ? scripts->GetScript<CloudBehaviour>()->Speed : 0.0f, 4.0f);

    Entity* lamp = Find("Lamp");
    Manager().RecordComponentAction(lamp->GetHandle(), *lamp->GetComponent<SoundComponent>(), 1);
    lamp->RemoveComponent<SoundComponent>();
    ASSERT_TRUE(Manager().Undo());
    SoundComponent* sound = lamp->GetComponent<SoundComponent>();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->sounds.size(), 1u);
    // Both numbers come from the level file and were never set in this test, so they can only be
    // right if the snapshot stored them.
    EXPECT_EQ(sound->sounds[0].outerdist, 10.0f);
    EXPECT_EQ(sound->sounds[0].minvolume, 0.25f);
}

TEST_F(ComponentActionsTest, ATransformOthersHoldOnlyLosesAReferenceAndGetsItsValuesBack)
{
    Entity* lamp = Find("Lamp"); // its sound holds the Transform too
    Transform* transform = lamp->GetComponent<Transform>();
    Manager().RecordComponentAction(lamp->GetHandle(), *transform, 1);
    lamp->RemoveComponent<Transform>();
    // Removing the component takes off just one reference. As the sound still holds the Transform,
    // the entity keeps it, and the pointer stays valid for the rest of the test.
    ASSERT_EQ(lamp->GetComponent<Transform>(), transform);
    // Spoils the position after the record. Undo must not merely take the reference again but also
    // write the recorded (0, 3, 0) over the (9, 9, 9).
    transform->trans_ = Vec3(9, 9, 9);

    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(lamp->GetComponent<Transform>(), transform);
    EXPECT_EQ(transform->trans_, Vec3(0, 3, 0));
    // Back to two references, the entity's own and the sound's: removal took the count from 2 to
    // 1, undo raises it again. A higher count would keep the Transform alive too long.
    EXPECT_EQ(lamp->components[ComponentTypeId<Transform>]->refCount, 2);
}

TEST_F(ComponentActionsTest, SnapshotsAreOwnDocumentsDroppedWithTheirActions)
{
    Entity* wall = Find("Wall");
    // The same component is recorded twice and never removed, so the two snapshots have equal
    // content and only their document names can tell them apart.
    Manager().RecordComponentAction(wall->GetHandle(), *wall->GetComponent<Transform>(), 1);
    Manager().RecordComponentAction(wall->GetHandle(), *wall->GetComponent<Transform>(), 1);
    auto* first = static_cast<UMRComponentAction<Transform>*>(Manager().undoStack[0]);
    auto* second = static_cast<UMRComponentAction<Transform>*>(Manager().undoStack[1]);
    EXPECT_NE(first->snapshot.Name(), second->snapshot.Name());
    // Copied, since Clear() deletes the action that the name is read from.
    const std::string name = first->snapshot.Name();
    // rfind with position 0 can match only at the start, so this tests for the prefix "Component".
    EXPECT_EQ(name.rfind("Component", 0), 0u);
    // The document must be found before Clear(), or finding nothing afterwards would prove
    // nothing.
    ASSERT_NE(XMLCache::Instance().Find(name), nullptr);
    Manager().Clear();
    EXPECT_EQ(XMLCache::Instance().Find(name), nullptr);
}
