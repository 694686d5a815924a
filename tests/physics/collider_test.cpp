// Collider boxes, the broad phase's pair rules, collision events, raycasts,
// registrations and saved variables.
#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Components/UIRenderer.h"

#include "PhysicsFixture.h"

namespace
{
constexpr double Dt = 1.0 / 60.0;

// Records every callback with the frame it came in.
struct Recorder
{
    std::vector<std::string> log;
    // Advanced by the tests, not by the physics: RunFrames adds one after a frame has run, so
    // events of the first frame carry 0.
    int frame = 0;
    ColliderComponent* removeOnExit = nullptr;

    void OnEnter(CEvent const&) { log.push_back("enter@" + std::to_string(frame)); }
    void OnStay(CEvent const&) { log.push_back("stay@" + std::to_string(frame)); }
    void OnExit(CEvent const&)
    {
        // Logged before the removal, so the entry is there even when this call unregisters itself
        // while the exit callbacks are still being run.
        log.push_back("exit@" + std::to_string(frame));
        if (removeOnExit)
            removeOnExit->RemoveCallback(ColliderComponent::Exit, &Recorder::OnExit, this);
    }

    // Registers by the address of this recorder, so it must not move while attached.
    // RemoveCallback finds an entry by the same three parts: event, method and object.
    void Attach(ColliderComponent* c)
    {
        c->AddCallback(ColliderComponent::Enter, &Recorder::OnEnter, this);
        c->AddCallback(ColliderComponent::Stay, &Recorder::OnStay, this);
        c->AddCallback(ColliderComponent::Exit, &Recorder::OnExit, this);
    }
};

// Runs frames, moving `mover` to the x of each entry before the frame.
void RunFrames(PhysicsScene& s, Recorder& r, Entity* mover, const std::vector<float>& xs)
{
    // An entry stands for one frame, so repeating a value holds the mover in place for another.
    // Writing x afresh also discards any drift the previous frame gave it; y and z are left alone.
    for (float x : xs)
    {
        PhysicsScene::Place(mover)->trans_.x = x;
        s.Frame(Dt);
        ++r.frame;
    }
}
} // namespace

// Calls Update directly instead of running a frame. Update derives size, centre and world from the
// transform and the collider's own fields, so a changed field or name shows up only after the next
// call.
TEST(ColliderTest, WorldBoxFromTransformScaleAndOffset)
{
    PhysicsScene s;
    Entity* e = s.Add({.position = {1, 2, 3}, .scale = {2, 2, 2}, .rotation = {0, 0, 90}, .body = false});
    ColliderComponent* c = PhysicsScene::Collider(e);
    c->scale_ = {1, 0.5f, 2};
    c->offset_ = {0, 1, 0};
    c->Update(Dt);
    EXPECT_EQ(c->size, Vec3(2, 1, 4));
    // The offset is added as it stands, y = 2 + 1 = 3. Scaled by the transform it would give 4,
    // and turned by the 90 degrees it would point along -x.
    EXPECT_EQ(c->centre, Vec3(1, 3, 3));
    // Turned 90 degrees about z: the x normal points along y.
    EXPECT_NEAR(c->world.normals[0].y, 1.0f, 1e-6f);
    // The entity named Player keeps an axis-aligned box.
    e->name = "Player";
    c->Update(Dt);
    EXPECT_NEAR(c->world.normals[0].x, 1.0f, 1e-6f);
    // Half of size (2, 1, 4) added to centre (1, 3, 3): corner 1, on the +x and +y side, is at x =
    // 2 and y = 3.5.
    EXPECT_NEAR(c->world.corners[1].x, 1 + 1.0f, 1e-5f);
    EXPECT_NEAR(c->world.corners[1].y, 3 + 0.5f, 1e-5f);
}

// Unit boxes 0.8 apart overlap by 0.2 in each row, so the flags alone decide. A body or an
// interactable on either side is enough; a pair with neither is dropped.
TEST(ColliderTest, WhichOverlapsGetEvents)
{
    struct Case
    {
        bool bodyA, bodyB, interactableA, interactableB;
        bool events;
        int manifolds;
    };
    const Case cases[] = {
        {true, true, false, false, true, 1},
        {true, false, false, false, true, 1}, // the body pushes both directions
        {false, false, false, false, false, 0},
        {false, false, true, false, true, 1}, // an interactable pushes both directions
        {true, false, false, true, true, 1},  // pushed from both sides: still one manifold
    };
    for (const Case& c : cases)
    {
        PhysicsScene s;
        Entity* a = s.Add({.position = {0, 0, 0}, .body = c.bodyA});
        Entity* b = s.Add({.position = {0.8f, 0, 0}, .body = c.bodyB});
        PhysicsScene::Collider(a)->Interactable = c.interactableA;
        PhysicsScene::Collider(b)->Interactable = c.interactableB;
        s.Frame(Dt);
        EXPECT_EQ(PhysicsWorld::Instance().Manifolds().size(), std::size_t(c.manifolds));
        // Exactly one entry per side, so a pair pushed from both sides must not be recorded twice.
        EXPECT_EQ(PhysicsScene::Collider(a)->contacts.size(), c.events ? 1u : 0u);
        EXPECT_EQ(PhysicsScene::Collider(b)->contacts.size(), c.events ? 1u : 0u);
    }
}

TEST(ColliderTest, EnterStayExitInTheirFrames)
{
    PhysicsScene s;
    Entity* trigger = s.Add({.position = {0, 0, 0}, .body = false});
    Entity* mover = s.Add({.position = {5, 0, 0}});
    // Ghost pairs report events without impulses, so the solver does not push the mover away while
    // the frames still need an overlap.
    PhysicsScene::Collider(trigger)->ghost = true;
    Recorder r;
    r.Attach(PhysicsScene::Collider(trigger));

    // Touching in frames 1 and 2, apart in 3; the entry is erased in 4.
    RunFrames(s, r, mover, {5, 0.5f, 0.5f, 5, 5});
    // Frame 0 is apart and logs nothing. The last x of 5 gives the ended entry one more frame to
    // be erased, which the empty contacts below depend on.
    EXPECT_EQ(r.log, (std::vector<std::string>{"enter@1", "stay@2", "exit@3"}));
    EXPECT_TRUE(PhysicsScene::Collider(trigger)->contacts.empty());

    // Apart at N+2 (exit) and touching again at N+3: nothing at N+3, enter at N+4.
    r.log.clear();
    r.frame = 0;
    RunFrames(s, r, mover, {0.5f, 0.5f, 5, 0.5f, 0.5f, 0.5f});
    // The entry that left in frame 2 is still being cleared in frame 3, so that overlap goes
    // unreported; frame 4 finds no entry and starts over with enter.
    EXPECT_EQ(r.log, (std::vector<std::string>{"enter@0", "stay@1", "exit@2", "enter@4", "stay@5"}));
}

TEST(ColliderTest, InactiveColliderEndsItsContacts)
{
    PhysicsScene s;
    Entity* a = s.Add({.position = {0, 0, 0}, .body = false});
    Entity* b = s.Add({.position = {0.5f, 0, 0}});
    PhysicsScene::Collider(a)->ghost = true;
    Recorder r;
    r.Attach(PhysicsScene::Collider(a));
    s.Frame(Dt);
    // Raised once for the three frames that follow, so all their events would read @1. A single
    // exit@1 therefore means one exit in total, not one in each frame.
    ++r.frame;
    PhysicsScene::Collider(b)->active = false;
    s.Frames(3, Dt);
    EXPECT_EQ(r.log, (std::vector<std::string>{"enter@0", "exit@1"}));
    EXPECT_TRUE(PhysicsWorld::Instance().Manifolds().empty());
}

// Unregistering from inside a callback changes the list the collider is going through. The first
// recorder removes itself; the second, attached after it, must still be called, which a list
// shifting under the running loop would prevent.
TEST(ColliderTest, CallbacksCanRemoveThemselves)
{
    PhysicsScene s;
    Entity* a = s.Add({.position = {0, 0, 0}, .body = false});
    Entity* b = s.Add({.position = {0.5f, 0, 0}});
    ColliderComponent* c = PhysicsScene::Collider(a);
    c->ghost = true;
    Recorder first, second;
    first.removeOnExit = c;
    first.Attach(c);
    second.Attach(c);
    EXPECT_EQ(c->CallbackCount(ColliderComponent::Exit), 2u);

    s.Frame(Dt);
    PhysicsScene::Place(b)->trans_.x = 5;
    s.Frame(Dt);
    // Both exit callbacks ran, in insertion order, and the first one is gone.
    EXPECT_EQ(first.log.back(), "exit@0");
    EXPECT_EQ(second.log.back(), "exit@0");
    EXPECT_EQ(c->CallbackCount(ColliderComponent::Exit), 1u);
    // Removing what is not there changes nothing.
    EXPECT_FALSE(c->RemoveCallback(ColliderComponent::Exit, &Recorder::OnExit, &first));
    // The second recorder is registered for Enter, but with OnEnter; event, method and object must
    // all match for an entry to go.
    EXPECT_FALSE(c->RemoveCallback(ColliderComponent::Enter, &Recorder::OnExit, &second));
    EXPECT_TRUE(c->RemoveCallback(ColliderComponent::Exit, &Recorder::OnExit, &second));
    EXPECT_EQ(c->CallbackCount(ColliderComponent::Exit), 0u);
}

// Steps the world by hand after one normal frame. Colliders are not updated then, so the one pair
// that arrives is the one pushed explicitly.
TEST(PhysicsWorldTest, StepKeepsLastFrameAndNeedsBothDirections)
{
    PhysicsScene s;
    Entity* a = s.Add({.position = {0, 0, 0}});
    s.Add({.position = {0.8f, 0, 0}});
    s.Frame(Dt);
    ASSERT_EQ(PhysicsWorld::Instance().Manifolds().size(), 1u);
    EXPECT_EQ(PhysicsWorld::Instance().Manifolds()[0].contacts.size(), 4u);

    // A frame without pending pairs moves the manifolds to the previous ones.
    PhysicsWorld::Instance().Step();
    EXPECT_TRUE(PhysicsWorld::Instance().Manifolds().empty());
    EXPECT_EQ(PhysicsWorld::Instance().PreviousManifolds().size(), 1u);

    // One direction alone gives nothing.
    ColliderComponent* ca = PhysicsScene::Collider(a);
    ColliderComponent* cb = PhysicsScene::Collider(s.entities[1]);
    // Pushes a towards b without the matching push of b towards a. The boxes still overlap, so the
    // missing direction is what keeps the manifold away.
    PhysicsWorld::Instance().PushPair(&ca->world, ca, cb);
    PhysicsWorld::Instance().Step();
    EXPECT_TRUE(PhysicsWorld::Instance().Manifolds().empty());
}

// The solver starts a frame from the impulses stored by the last one, so a resting box ends up
// with contact impulses that balance gravity.
TEST(PhysicsWorldTest, WarmStartCarriesImpulses)
{
    PhysicsScene s;
    s.AddFloor(0.0f);
    // The centre at 0.48 puts the box 0.02 into the floor: in contact from the first frame, yet
    // within the 0.05 that the bias tolerates, so nothing pushes it out.
    Entity* box = s.Add({.position = {0, 0.48f, 0}, .gravity = 1.0f});
    s.Frames(30, Dt);
    const auto& m = PhysicsWorld::Instance().Manifolds();
    ASSERT_EQ(m.size(), 1u);
    // Summed over the contacts, since how the points share the load is left open. With mass 1 the
    // sum should be near 9.81 / 60 = 0.1635.
    float total = 0;
    for (const ContactPoint& cp : m[0].contacts)
        total += cp.normalImpulse;
    // At rest the contacts carry the weight of one frame: m * g * dt.
    EXPECT_NEAR(total, 9.81f * Dt, 0.02f);
    EXPECT_NEAR(PhysicsScene::Body(box)->velocity.y, 0.0f, 0.05f);
}

// The world and the registry refer to components by pointer, so removing a component has to take
// it out of the collider table, both manifold lists and the registry at once.
TEST(PhysicsWorldTest, RemovedComponentsLeaveTheirRegistrations)
{
    PhysicsScene s;
    Entity* e = s.Add({.position = {0, 0, 0}});
    s.Add({.position = {0.8f, 0, 0}});
    s.Frame(Dt);
    // Kept past the removal for comparing addresses; neither pointer may be dereferenced from then
    // on.
    ColliderComponent* c = PhysicsScene::Collider(e);
    RigidBodyComponent* b = PhysicsScene::Body(e);
    ASSERT_EQ(PhysicsWorld::Instance().ColliderCount(), 2u);
    ASSERT_TRUE(RigidBodyRegistry::Instance().Contains(b));
    ASSERT_FALSE(PhysicsWorld::Instance().Manifolds().empty());

    // Removed without a stop hook, as the editor and undo do.
    e->RemoveComponent<ColliderComponent>();
    e->RemoveComponent<RigidBodyComponent>();
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 1u);
    EXPECT_FALSE(RigidBodyRegistry::Instance().Contains(b));
    for (const CollisionInfo& m : PhysicsWorld::Instance().Manifolds())
        EXPECT_TRUE(m.a != c && m.b != c);
    for (const CollisionInfo& m : PhysicsWorld::Instance().PreviousManifolds())
        EXPECT_TRUE(m.a != c && m.b != c);
    s.Frame(Dt);
    EXPECT_TRUE(PhysicsWorld::Instance().Raycast({-5, 0, 0}, {1, 0, 0}, 100).size() == 1u);

    // The stop hook takes the collider out too; a level change clears all.
    Entity* f = s.Add({.position = {3, 0, 0}});
    PhysicsScene::Collider(f)->Stop();
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 1u);
    PhysicsWorld::Instance().ClearColliders();
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);
}

// Boxes lie along z and the ray runs up that axis. The order of the Add calls is the order of the
// hits, which is why far comes before near.
TEST(RaycastTest, CollidersAlongARay)
{
    PhysicsScene s;
    Entity* far = s.Add({.position = {0, 0, 10}, .body = false});
    Entity* near = s.Add({.position = {0, 0, 3}, .body = false});
    Entity* ignored = s.Add({.position = {0, 0, 5}, .body = false});
    Entity* off = s.Add({.position = {3, 0, 5}, .body = false});
    Entity* scaled = s.Add({.position = {0, 0, 20}, .body = false});
    PhysicsScene::Collider(ignored)->IgnoreRaycast = true;
    PhysicsScene::Collider(near)->active = false; // still hit
    // Four units deep around z = 20, so the near face is at 18. With the offset it would be at 23.
    PhysicsScene::Collider(scaled)->scale_ = {1, 1, 4};
    PhysicsScene::Collider(scaled)->offset_ = {0, 0, 5}; // not used by raycasts
    (void)off;

    // The direction has length 2, yet the distances come back in world units: 9.5 for the far box,
    // not 4.75.
    auto hits = PhysicsWorld::Instance().Raycast({0, 0, 0}, {0, 0, 2}, 100);
    // Table order, not distance order; callers pick the nearest themselves.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, PhysicsScene::Collider(far));
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider, PhysicsScene::Collider(near));
    EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4f);
    EXPECT_EQ(hits[2].collider, PhysicsScene::Collider(scaled));
    EXPECT_NEAR(hits[2].distance, 18.0f, 1e-4f);

    struct Case
    {
        Vec3 origin;
        Vec3 dir;
        float max;
        // Starting at z = 3, the origin is inside the near box, which is not reported; the far and
        // scaled boxes remain, at 6.5 and 15.
        std::size_t hits;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 9.5f, 2}, // far box exactly at the limit
        {{0, 0, 0}, {0, 0, 1}, 9.4f, 1}, {{0, 0, 0}, {0, 0, 1}, 0.0f, 0},
        {{0, 0, 0}, {0, 0, 0}, 100, 0}, // no direction
        {{0, 0, 3}, {0, 0, 1}, 100, 2}, // starting inside the near box
        {{0, 5, 0}, {0, 0, 1}, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicsWorld::Instance().Raycast(c.origin, c.dir, c.max).size(), c.hits)
            << c.origin.z << " " << c.max;
}

TEST(ReflectionTest, VariablesSaveAndLoad)
{
    PhysicsScene s;
    Entity* e = s.Add({.scale = {2, 1, 1}});
    ColliderComponent* c = PhysicsScene::Collider(e);
    RigidBodyComponent* b = PhysicsScene::Body(e);
    c->ghost = true;
    c->IgnoreRaycast = true;
    c->scale_ = {1, 2, 3};
    c->offset_ = {0, 0.5f, 0};
    b->mass = 2.5f;
    b->gravity = 1.0f;
    b->Friction = 0.3f;
    b->LockZ = true;

    pugi::xml_document doc;
    XMLHandle ce(doc.append_child("ColliderComponent"), nullptr);
    XMLHandle be(doc.append_child("RigidBodyComponent"), nullptr);
    c->Serialize(ce);
    b->Serialize(be);
    EXPECT_STREQ(doc.child("ColliderComponent").child("scale_").attribute("z").value(), "3.000000");
    EXPECT_STREQ(doc.child("RigidBodyComponent").child("mass").attribute("mass").value(), "2.500000");
    EXPECT_STREQ(doc.child("RigidBodyComponent").child("LockZ").attribute("LockZ").value(), "1");

    PhysicsScene t;
    Entity* copy = t.Add({.scale = {2, 1, 1}});
    // Changed after the entity was made with scale (2, 1, 1), so the inertia below shows whether
    // loading recomputes it: (4 * 1 + 4 * 9) / 12 = 3.33 against 0.67 for the old scale. The
    // loaded mass of 2.5 does not enter.
    PhysicsScene::Place(copy)->sca_ = {1, 1, 3};
    PhysicsScene::Collider(copy)->Deserialize(ce);
    PhysicsScene::Body(copy)->Deserialize(be);
    ColliderComponent* c2 = PhysicsScene::Collider(copy);
    RigidBodyComponent* b2 = PhysicsScene::Body(copy);
    EXPECT_TRUE(c2->ghost);
    EXPECT_TRUE(c2->active);
    EXPECT_FALSE(c2->Interactable);
    EXPECT_TRUE(c2->IgnoreRaycast);
    EXPECT_EQ(c2->scale_, Vec3(1, 2, 3));
    EXPECT_EQ(c2->offset_, Vec3(0, 0.5f, 0));
    EXPECT_EQ(b2->mass, 2.5f);
    EXPECT_EQ(b2->gravity, 1.0f);
    EXPECT_EQ(b2->Friction, 0.3f);
    EXPECT_TRUE(b2->LockZ);
    EXPECT_FALSE(b2->Kinematic);
    // Loading recomputes the inertia from the current scale (1, 1, 3).
    EXPECT_NEAR(b2->inertia(0, 0), (4 + 36) / 12.0f, 1e-5f);
    EXPECT_NE(c2->GetVariable("Interactable"), nullptr);
    EXPECT_EQ(b2->GetVariable("friction"), nullptr); // names are exact
}

// Entity raycasts test the box of an entity's transform and need no collider, unlike Raycast. That
// is why ui and turned can be hit at all.
TEST(RaycastTest, EntitiesOfTheLevel)
{
    Level* level = Level::Create("RaycastLevel");
    Scene* first = level->AddScene("First");
    Scene* second = level->AddScene("Second");
    PhysicsWorld::Instance().Init();
    auto make = [](Scene* scene, Vec3 pos, Vec3 rot) {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        Transform* t = e->AddComponent<Transform>();
        t->trans_ = pos;
        t->rot_ = rot;
        return e;
    };
    // Created first but in the second scene, and nearest to the origin: coming last in the result
    // shows that neither creation nor distance sets the order. Turned 45 degrees, it points an
    // edge at the ray, half a diagonal or 0.707 ahead of its centre.
    Entity* turned = make(second, {0, 0, 5}, {0, 45, 0});
    Entity* ui = make(first, {0, 0, 8}, {});
    ui->AddComponent<UIRenderer>();
    Entity* hidden = make(first, {0, 0, 12}, {});
    hidden->AddComponent<ColliderComponent>()->IgnoreRaycast = true;
    Entity* bare = first->CreateEntity().Get<Entity>(); // no Transform: never hit
    bare->scene = first;

    Application::Instance().m_currentLevel = level;
    auto all = PhysicsWorld::Instance().RaycastCurrentLevel({0, 0, 0}, {0, 0, 1}, 100);
    auto picked = PhysicsWorld::Instance().RaycastEntities({0, 0, 0}, {0, 0, 1}, 100);
    auto near = PhysicsWorld::Instance().RaycastFirst({0, 0, 0}, {0, 0, 1}, 6);
    auto colliders = PhysicsWorld::Instance().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    // Reset before the first ASSERT, which could leave the test early with the application still
    // pointing at this level.
    Application::Instance().m_currentLevel = nullptr;

    // Scene by scene in the level's order.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().entity, turned->GetHandle());
    EXPECT_NEAR(all.back().distance, 5.0f - 0.70710678f, 1e-4f);
    ASSERT_EQ(picked.size(), 2u); // no UI entities for picking
    for (const EntityRaycastHit& h : picked)
        EXPECT_NE(h.entity, ui->GetHandle());
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].entity, turned->GetHandle());
    EXPECT_TRUE(colliders.empty()); // IgnoreRaycast hides only the collider

    level->Destroy();
    EXPECT_TRUE(PhysicsWorld::RaycastLevel(nullptr, Vec3(), Vec3(0, 0, 1), 10.0f, false).empty());
}

// The two levels differ in the depth of their entity, 3 against 7, so the hit distance tells which
// level was searched.
TEST(RaycastTest, PickingUsesTheEditedLevelWhileEditing)
{
    Level* running = Level::Create("Running");
    Level* edited = Level::Create("Edited");
    for (Level* level : {running, edited})
    {
        Scene* scene = level->AddScene("Main");
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->AddComponent<Transform>()->trans_ = {0, 0, level == running ? 3.0f : 7.0f};
    }
    Application::Instance().m_currentLevel = running;
    Editor& editor = Editor::Instance();
    const unsigned mode = editor.mode;
    Level* before = editor.editedLevel;

    editor.editedLevel = edited;
    editor.mode = Editor::EditModeBit;
    auto whileEditing = PhysicsWorld::Instance().RaycastEntities({0, 0, 0}, {0, 0, 1}, 100);
    // editedLevel stays set, so the switch to the running level follows from the mode alone.
    editor.mode = 0;
    auto playing = PhysicsWorld::Instance().RaycastEntities({0, 0, 0}, {0, 0, 1}, 100);

    editor.mode = mode;
    editor.editedLevel = before;
    Application::Instance().m_currentLevel = nullptr;
    ASSERT_EQ(whileEditing.size(), 1u);
    EXPECT_NEAR(whileEditing[0].distance, 6.5f, 1e-4f);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_NEAR(playing[0].distance, 2.5f, 1e-4f);
    running->Destroy();
    edited->Destroy();
}

// Colliders point to shapes held by the world, so Shutdown has to clear those pointers, and Init
// followed by Update has to supply them again.
TEST(PhysicsWorldTest, ShapesLiveFromInitToShutdown)
{
    PhysicsScene s; // runs Init
    Entity* e = s.Add({.position = {1, 0, 0}, .body = false});
    ColliderComponent* c = PhysicsScene::Collider(e);
    ASSERT_NE(PhysicsWorld::Instance().GetShape(0), nullptr);
    EXPECT_EQ(c->shape, PhysicsWorld::Instance().GetShape(0));
    EXPECT_EQ(PhysicsWorld::Instance().GetShape(1), nullptr);

    PhysicsWorld::Instance().Shutdown();
    EXPECT_EQ(PhysicsWorld::Instance().GetShape(0), nullptr);
    EXPECT_EQ(c->shape, nullptr);
    c->Update(1.0 / 60); // no shape: nothing built, nothing touched
    // The box at x = 1 lies on this ray and is missed while it has no shape.
    EXPECT_TRUE(PhysicsWorld::Instance().Raycast({-5, 0, 0}, {1, 0, 0}, 100).empty());

    PhysicsWorld::Instance().Init();
    c->Update(1.0 / 60);
    EXPECT_EQ(c->shape, PhysicsWorld::Instance().GetShape(0));
    EXPECT_NEAR(c->world.corners[1].x, 1.5f, 1e-6f);
}
