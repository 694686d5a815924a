// Entities built from copies of live ones (the editor's duplicates and its
// undo) keep the references their scripts hold to other entities.
#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/EntityScripts.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/Player/CameraController.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "tests/support/EngineTables.h"

namespace
{
// A player with its front as a child, and a camera following the player:
// the player's controller names the camera, the front and the camera name
// the player.
class CopiedReferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadEngineTables();
        level = Level::Create("CopiedReferences");
        scene = level->AddScene("Main");
        // The application is shared by the whole test program, so its current level is remembered
        // here and handed back in TearDown before this one is destroyed.
        running = app.m_currentLevel;
        app.m_currentLevel = level;
        player = Make("Player");
        front = Make("PlayerFront");
        camera = Make("PlayerCamera");
        // The front is a child of the player, so copying the player copies it too. The camera is
        // tied to the player by script references alone and is left behind.
        player.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(front);
        Script<PlayerController>(player)->playerCamera = camera;
        Script<PlayerFrontBehaviour>(front)->player = player;
        Script<CameraController>(camera)->player = player;
    }
    void TearDown() override
    {
        app.m_currentLevel = running;
        level->Destroy();
    }

    // The scene, the name and the Transform are set by hand on the new entity. The handle is
    // returned because that is what the scripts store.
    Handle Make(const std::string& name)
    {
        Handle h = scene->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = scene;
        e->name = name;
        e->AddComponent<Transform>();
        return h;
    }
    template <class T>
    static T* Script(Handle entity)
    {
        // Gets the entity's script of type T, adding the script component and the script when they
        // are absent, so SetUp can set a reference in one line.
        Entity* e = entity.Get<Entity>();
        ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
        if (!scripts)
            scripts = e->AddComponent<ScriptComponent>();
        if (T* script = scripts->GetScript<T>())
            return script;
        // AddScript works from the type's name and returns a more general pointer. The cast is
        // unchecked and relies on that name creating a T.
        return static_cast<T*>(scripts->AddScript(TypeName<T>()));
    }
    // Gives a null handle for no children and for more than one, so a duplicate with an extra
    // child fails the test just as one without any does.
    static Handle OnlyChild(Handle entity)
    {
        const HierarchyComponent* h = entity.Get<Entity>()->GetComponent<HierarchyComponent>();
        return h && h->children.size() == 1 ? h->children.front() : Handle{};
    }

    Application& app = Application::Instance();
    Level* running = nullptr;
    Level* level = nullptr;
    Scene* scene = nullptr;
    Handle player, front, camera;
};

TEST_F(CopiedReferences, ADuplicateNamesTheSameEntitiesAndItsOwnCopiesOfWhatWasCopiedWithIt)
{
    Factory& factory = Factory::Instance();
    const Handle cameraCopy = factory.DuplicateEntity(camera);
    ASSERT_NE(cameraCopy.Get<Entity>(), nullptr);
    // The camera was copied alone, so its copy still follows the original player.
    EXPECT_EQ(Entity::GetScript<CameraController>(cameraCopy)->player, player);

    const Handle playerCopy = factory.DuplicateEntity(player);
    ASSERT_NE(playerCopy.Get<Entity>(), nullptr);
    EXPECT_EQ(Entity::GetScript<PlayerController>(playerCopy)->playerCamera, camera);
    const Handle frontCopy = OnlyChild(playerCopy);
    ASSERT_NE(frontCopy.Get<Entity>(), nullptr);
    EXPECT_NE(frontCopy, front);
    // Here the player and its front were copied together, so the reference must move from the old
    // player to the new one. Keeping the old handle would tie the copied front to the wrong
    // player.
    EXPECT_EQ(Entity::GetScript<PlayerFrontBehaviour>(frontCopy)->player, playerCopy) << "the copy's own player";
    // The originals are as they were, and the table holds nothing more.
    EXPECT_EQ(Entity::GetScript<PlayerFrontBehaviour>(front)->player, player);
    EXPECT_EQ(OnlyChild(player), front);
    // A count above zero would mean that leftovers of this copy could affect a later one.
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
}

TEST_F(CopiedReferences, AnEntityBuiltFromAnElementALiveOneWroteNamesTheLiveEntities)
{
    XMLHandle document;
    document.Open("CopiedReferencesTest", "Copy", XMLFlags::InMemory);
    XMLHandle element = document.GetOrAddChild("Entity", 2);
    // The element is written once and used for both entities below, so any difference between them
    // comes from the state of the level when they are built.
    camera.Get<Entity>()->Serialize(element);
    Factory& factory = Factory::Instance();
    const Handle copy = factory.CreateEntity("Main", element);
    ASSERT_NE(copy.Get<Entity>(), nullptr);
    EXPECT_EQ(Entity::GetScript<CameraController>(copy)->player, player);

    // A reference to an entity on its way out resolves to none.
    scene->DestroyEntity(player);
    // The element still holds the reference to the player as it was written. Since the player is
    // now being destroyed, the lookup must give a null handle and not one to a dying entity.
    const Handle late = factory.CreateEntity("Main", element);
    EXPECT_TRUE(Entity::GetScript<CameraController>(late)->player.IsNull());
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
    document.RemoveChildren();
}
} // namespace
