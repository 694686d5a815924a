// Scenes stepped at a fixed time step against hand-computed results.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "Engine/Entity/HierarchyComponent.h"
#include "Game/GameController.h"

#include "PhysicsFixture.h"

namespace
{
constexpr double Dt = 1.0 / 60.0;

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

TEST(PhysicsStepTest, BoxFallsOntoFloorAndRests)
{
    PhysicsScene s;
    s.AddFloor(0.0f);
    // Falls 2.5 units in about 0.71 s, so most of the five seconds are spent at rest.
    Entity* box = s.Add({.position = {0, 3, 0}, .gravity = 1.0f});
    s.Frames(300, Dt);
    // Resting on the top face: the bias only pushes out beyond 0.05 of overlap.
    const Vec3 p = PhysicsScene::Place(box)->trans_;
    EXPECT_GT(p.y, 0.5f - 0.06f);
    EXPECT_LE(p.y, 0.5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(PhysicsScene::Body(box)->velocity.y, 0.0f, 0.2f);
    // And it stays there.
    s.Frames(120, Dt);
    EXPECT_NEAR(PhysicsScene::Place(box)->trans_.y, p.y, 0.01f);
}

TEST(PhysicsStepTest, RestitutionDecidesTheBounce)
{
    struct Case
    {
        float restitution;
        float speed;
        float expected;
    };
    // Expected speed is restitution times impact speed. An impact at 1.1 is above the threshold
    // and gives 0.5 * 1.1 = 0.55; one at 0.9 gives nothing even with restitution 1.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f},  {0.5f, 2.0f, 1.0f}, {1.0f, 2.0f, 2.0f},
        {0.5f, 1.1f, 0.55f}, {1.0f, 0.9f, 0.0f}, // at most 1 unit/s: no bounce
    };
    for (const Case& c : cases)
    {
        PhysicsScene s;
        s.AddFloor(0.0f);
        Entity* box = s.Add({.position = {0, 0.49f, 0}});
        PhysicsScene::Body(box)->restitution = c.restitution;
        PhysicsScene::Body(box)->velocity = {0, -c.speed, 0};
        s.Frame(Dt);
        EXPECT_NEAR(PhysicsScene::Body(box)->velocity.y, c.expected, 1e-3f) << c.restitution << " " << c.speed;
    }
}

TEST(PhysicsStepTest, FrictionSlowsASlidingBox)
{
    // The floor has no body, so mu = sqrt(Friction * 1); deceleration mu * g.
    struct Case
    {
        float friction;
        float expected;
    };
    // Speeds after 60 frames, one second. Friction 0.01 gives mu = 0.1 and takes off 0.981,
    // leaving 1.019.
    const Case cases[] = {
        {0.0f, 2.0f}, {0.01f, 2.0f - 0.1f * 9.81f * 1.0f}, {0.25f, 0.0f}, // stops after 2 / (0.5 * 9.81) = 0.41 s
    };
    for (const Case& c : cases)
    {
        PhysicsScene s;
        s.AddFloor(0.0f);
        // Starts 0.02 into the floor so that friction acts for the whole second; a gap would cost
        // frames of free sliding.
        Entity* box = s.Add({.position = {0, 0.48f, 0}, .gravity = 1.0f});
        RigidBodyComponent* b = PhysicsScene::Body(box);
        b->Friction = c.friction;
        b->velocity = {2, 0, 0};
        s.Frames(60, Dt);
        EXPECT_NEAR(b->velocity.x, c.expected, 0.05f) << c.friction;
        EXPECT_NEAR(b->velocity.z, 0.0f, 1e-4f);
    }
}

TEST(PhysicsStepTest, StackStaysStableForTenSeconds)
{
    PhysicsScene s;
    s.AddFloor(0.0f);
    std::vector<Entity*> boxes;
    // Placed face to face, with a separation of 0, and without PhysicsRot, so the boxes can shift
    // but not turn.
    for (int i = 0; i < 5; ++i)
        boxes.push_back(s.Add({.position = {0, 0.5f + i * 1.0f, 0}, .gravity = 1.0f}));
    s.Frames(600, Dt);
    for (int i = 0; i < 5; ++i)
    {
        const Vec3 p = PhysicsScene::Place(boxes[i])->trans_;
        ASSERT_TRUE(Finite(p));
        // The height allowed for box i runs from its starting height down by 0.1 * (i + 1), since
        // the slop of the contacts below adds up: the top box may be anywhere from 4.0 to 4.5.
        EXPECT_NEAR(p.x, 0.0f, 0.01f) << i;
        EXPECT_NEAR(p.z, 0.0f, 0.01f) << i;
        // Each contact may settle up to its slop into the one below.
        EXPECT_NEAR(p.y, 0.5f + i - 0.05f * (i + 1), 0.05f * (i + 1)) << i;
        EXPECT_LT(PhysicsScene::Body(boxes[i])->velocity.Length(), 0.2f) << i;
    }
}

TEST(PhysicsStepTest, KinematicBodyPushesWithoutBeingPushed)
{
    PhysicsScene s;
    Entity* wall = s.Add({.position = {0, 0, 0}});
    Entity* box = s.Add({.position = {0.95f, 0, 0}});
    // A kinematic body moves by its own velocity and takes no impulse: 30 frames at 1 unit/s bring
    // the wall to 0.5.
    PhysicsScene::Body(wall)->Kinematic = true;
    PhysicsScene::Body(wall)->velocity = {1, 0, 0};
    s.Frames(30, Dt);
    EXPECT_NEAR(PhysicsScene::Body(wall)->velocity.x, 1.0f, 1e-6f);
    EXPECT_NEAR(PhysicsScene::Place(wall)->trans_.x, 0.5f, 1e-4f);
    // The wall's right face ends at 1.0, so a box pushed ahead of it has its centre near 1.5.
    EXPECT_GT(PhysicsScene::Place(box)->trans_.x, 1.3f);
}

TEST(PhysicsStepTest, GhostPairGetsEventsButNoImpulse)
{
    PhysicsScene s;
    Entity* a = s.Add({.position = {0, 0, 0}});
    Entity* b = s.Add({.position = {0.5f, 0, 0}});
    // One ghost is enough to switch off the response for the pair. The overlap of 0.5, with a
    // moving towards b, would otherwise change both velocities.
    PhysicsScene::Collider(b)->ghost = true;
    PhysicsScene::Body(a)->velocity = {1, 0, 0};
    s.Frame(Dt);
    EXPECT_FLOAT_EQ(PhysicsScene::Body(a)->velocity.x, 1.0f);
    EXPECT_EQ(PhysicsScene::Body(b)->velocity, Vec3());
    ASSERT_EQ(PhysicsScene::Collider(a)->contacts.size(), 1u);
    EXPECT_EQ(PhysicsScene::Collider(a)->contacts.begin()->second.state, ColliderComponent::StateEnter);
}

TEST(PhysicsStepTest, ZeroMassAndZeroStepStayFinite)
{
    // A zero step has no finite inverse for the bias, and a zero mass none for the solver. One NaN
    // would spread from there to whatever the body touches.
    for (double dt : {Dt, 0.0})
    {
        PhysicsScene s;
        s.AddFloor(0.0f);
        // 0.1 into the floor and 0.1 into its neighbour, deeper than the slop, so the bias term
        // matters from the start.
        Entity* heavy = s.Add({.position = {0, 0.4f, 0}, .gravity = 1.0f});
        Entity* other = s.Add({.position = {0.9f, 0.4f, 0}, .gravity = 1.0f});
        PhysicsScene::Body(heavy)->mass = 0.0f;
        PhysicsScene::Body(heavy)->force = {10, 0, 0};
        PhysicsScene::Body(other)->velocity = {-1, -2, 0};
        s.Frames(10, dt);
        for (Entity* e : {heavy, other})
        {
            EXPECT_TRUE(Finite(PhysicsScene::Place(e)->trans_)) << dt;
            EXPECT_TRUE(Finite(PhysicsScene::Body(e)->velocity)) << dt;
        }
        // Force on a zero mass is ignored; it is immovable for the solver.
        EXPECT_NEAR(PhysicsScene::Body(heavy)->velocity.x, 0.0f, 1e-6f) << dt;
    }
}

TEST(PhysicsStepTest, ImmovableBodiesStayPutUnderGravity)
{
    // A mass that is not a positive number is immovable: gravity does not pull
    // it, and a box landing on it comes to rest on top.
    for (float mass : {0.0f, -1.0f, std::numeric_limits<float>::infinity()})
    {
        // The ground is 0.5 high, so its top is at 0.25 and the box rests with its centre at 0.75
        // or up to the slop below, hence 0.72 give or take 0.03.
        PhysicsScene s;
        Entity* ground = s.Add({.position = {0, 0, 0}, .scale = {3, 0.5f, 3}, .gravity = 1.0f});
        Entity* box = s.Add({.position = {0, 2, 0}, .gravity = 1.0f});
        PhysicsScene::Body(ground)->mass = mass;
        s.Frames(300, Dt);
        EXPECT_EQ(PhysicsScene::Place(ground)->trans_, Vec3()) << mass;
        EXPECT_EQ(PhysicsScene::Body(ground)->velocity, Vec3()) << mass;
        EXPECT_NEAR(PhysicsScene::Place(box)->trans_.y, 0.75f - 0.03f, 0.03f) << mass;
    }
}

// Boxes that may turn, stacked on the floor: three stay upright where they
// were put for ten seconds; ten are still standing.
TEST(PhysicsStepTest, RotatingStacksRest)
{
    for (int count : {3, 10})
    {
        PhysicsScene s;
        s.AddFloor(0.0f);
        std::vector<Entity*> boxes;
        for (int i = 0; i < count; ++i)
        {
            Entity* e = s.Add({.position = {0, 0.5f + i * 1.0f, 0}, .gravity = 1.0f});
            PhysicsScene::Body(e)->PhysicsRot = true;
            PhysicsScene::Body(e)->Friction = 0.5f;
            boxes.push_back(e);
        }
        s.Frames(600, Dt);
        for (int i = 0; i < count; ++i)
        {
            SCOPED_TRACE(testing::Message() << count << " boxes, box " << i);
            const Transform* t = PhysicsScene::Place(boxes[i]);
            ASSERT_TRUE(Finite(t->trans_));
            // Three boxes must keep their place, with turns below one degree. For ten the test
            // asks less: box i starts at i + 0.5, and one that dropped a level would be near i -
            // 0.5, below the limit of i.
            if (count == 3)
            {
                EXPECT_NEAR(t->trans_.x, 0.0f, 0.02f);
                EXPECT_NEAR(t->trans_.z, 0.0f, 0.02f);
                EXPECT_NEAR(t->trans_.y, 0.5f + i - 0.05f * (i + 1), 0.05f * (i + 1));
                EXPECT_LT(t->rot_.Length(), 1.0f);
                EXPECT_LT(PhysicsScene::Body(boxes[i])->angularVelocity.Length(), 0.05f);
            }
            else
            {
                // Nothing has fallen off: each box is still on the one below.
                EXPECT_GT(t->trans_.y, float(i)) << t->trans_.y;
            }
        }
    }
}

TEST(RigidBodyTest, GravityLocksAndPlayerHold)
{
    struct Case
    {
        const char* name;
        float gravity;
        float mass;
        bool lockY;
        bool playEnabled;
        float vy;
        float y;
    };
    // One second at 60 Hz: v = -9.81 * gravity; y = -9.81 * gravity * sum(k/60 for k 1..60) / 60.
    const float fall = -9.81f * (61.0f / 120.0f);
    // fall is -4.987, not the exact -4.905, because a frame raises the speed before it moves the
    // position, so the first frame already covers ground. Half the gravity gives half of both the
    // speed and the distance.
    const Case cases[] = {
        {"Box", 0.0f, 1.0f, false, true, 0.0f, 0.0f},           {"Box", 1.0f, 1.0f, false, true, -9.81f, fall},
        {"Box", 1.0f, 50.0f, false, true, -9.81f, fall}, // independent of mass
        {"Box", 0.5f, 1.0f, false, true, -4.905f, fall * 0.5f}, {"Box", 1.0f, 1.0f, true, true, 0.0f, 0.0f},
        {"Player", 1.0f, 1.0f, false, false, 0.0f, 0.0f},       {"Player", 1.0f, 1.0f, false, true, -9.81f, fall},
    };
    for (const Case& c : cases)
    {
        GameController::Instance().playEnabled = c.playEnabled;
        PhysicsScene s;
        Entity* e = s.Add({.name = c.name, .collider = false, .gravity = c.gravity});
        RigidBodyComponent* b = PhysicsScene::Body(e);
        b->mass = c.mass;
        b->LockY = c.lockY;
        // Set in every row to show two things: LockY clears the spin about y, and without
        // PhysicsRot a spin that remains does not reach rot_.
        b->angularVelocity = {0, 1, 0};
        s.Frames(60, Dt);
        EXPECT_NEAR(b->velocity.y, c.vy, 1e-3f) << c.name << " " << c.gravity;
        EXPECT_NEAR(PhysicsScene::Place(e)->trans_.y, c.y, 1e-3f) << c.name << " " << c.gravity;
        if (c.lockY)
        {
            EXPECT_EQ(b->angularVelocity.y, 0.0f);
        }
        // Without PhysicsRot nothing turns.
        EXPECT_EQ(PhysicsScene::Place(e)->rot_, Vec3());
    }
    // Shared with other tests, where a Player entity would otherwise be held still.
    GameController::Instance().playEnabled = true;
}

// Holding the player clears its velocity and keeps its position, but leaves rotation alone: 1
// rad/s for 0.5 s is 0.5 rad, or 28.6 degrees.
TEST(RigidBodyTest, PlayerHeldStillTurnsWithPhysicsRot)
{
    GameController::Instance().playEnabled = false;
    PhysicsScene s;
    Entity* e = s.Add({.name = "Player", .collider = false});
    RigidBodyComponent* b = PhysicsScene::Body(e);
    b->PhysicsRot = true;
    b->velocity = {1, 0, 0};
    b->angularVelocity = {0, 1.0f, 0}; // rad/s about y
    s.Frames(30, Dt);
    GameController::Instance().playEnabled = true;
    EXPECT_EQ(PhysicsScene::Place(e)->trans_, Vec3());
    EXPECT_EQ(b->velocity, Vec3());
    EXPECT_NEAR(PhysicsScene::Place(e)->rot_.y, 0.5f * 57.29578f, 0.2f);
}

TEST(RigidBodyTest, InertiaOfScaledBoxes)
{
    struct Case
    {
        Vec3 scale;
        Vec3 diagonal;
    };
    // A diagonal entry is ((2a)^2 + (2b)^2) / 12, with a and b the scales of the other two axes.
    // For (2, 1, 0.5) the x entry takes 1 and 0.5: (4 + 1) / 12.
    const Case cases[] = {
        {{1, 1, 1}, {8.0f / 12, 8.0f / 12, 8.0f / 12}},
        {{2, 1, 0.5f}, {(4 + 1) / 12.0f, (16 + 1) / 12.0f, (16 + 4) / 12.0f}},
    };
    for (const Case& c : cases)
    {
        PhysicsScene s;
        Entity* e = s.Add({.scale = c.scale, .collider = false});
        RigidBodyComponent* b = PhysicsScene::Body(e);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(b->inertia(i, i), c.diagonal[i], 1e-5f);
            EXPECT_NEAR(b->invInertia(i, i), 1.0f / c.diagonal[i], 1e-4f);
        }
    }
    // A zero scale cannot be inverted: the body gets no rotational response, not NaN.
    PhysicsScene s;
    // The z entry is (0 + 0) / 12 = 0, which makes the matrix singular.
    Entity* flat = s.Add({.scale = {0, 0, 1}, .collider = false});
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(std::isfinite(PhysicsScene::Body(flat)->invInertia[i]));
}

TEST(RigidBodyTest, ChildBodyMovesInWorldSpaceAndKeepsItsLocalValues)
{
    PhysicsScene s;
    Entity* parent =
        s.Add({.name = "Parent", .position = {10, 0, 0}, .scale = {2, 2, 2}, .body = false, .collider = false});
    Entity* child = s.Add({.name = "Child", .position = {12, 0, 0}, .collider = false});
    // Under a parent at 10 with scale 2, world x = 12 is local x = 1. The velocity is in world
    // units, so one second adds 1 in the world but 0.5 locally, ending at (13 - 10) / 2 = 1.5.
    parent->AddComponent<HierarchyComponent>()->AddChild(child->GetHandle());
    ASSERT_TRUE(PhysicsScene::Place(child)->local_);
    PhysicsScene::Body(child)->velocity = {1, 0, 0};
    s.Frames(60, Dt);
    EXPECT_NEAR(PhysicsScene::Place(child)->trans_.x, 13.0f, 1e-3f);
    // Local values follow, so the next hierarchy pass keeps the child there.
    EXPECT_NEAR(PhysicsScene::Place(child)->ltrans_.x, 1.5f, 1e-3f);
}

TEST(PhysicsStepTest, TurnedBoxesTumbleOntoAFaceAndRest)
{
    PhysicsScene s;
    s.AddFloor(0.0f);
    std::vector<Entity*> boxes;
    for (int i = 0; i < 12; ++i)
    {
        // Multiples modulo 90 give varied turns that are the same on every run, e.g. (37, 53, 29)
        // for i = 1.
        const Vec3 turn(float(i * 37 % 90), float(i * 53 % 90), float(i * 29 % 90));
        Entity* e = s.Add({.position = {float(i % 4) * 1.6f, 1.5f + float(i / 4) * 1.5f, float(i % 3) * 0.3f},
                           .rotation = turn,
                           .gravity = 1.0f});
        PhysicsScene::Body(e)->PhysicsRot = true;
        PhysicsScene::Body(e)->Friction = 0.5f;
        boxes.push_back(e);
    }
    s.Frames(600, Dt);
    for (Entity* e : boxes)
    {
        const Vec3 p = PhysicsScene::Place(e)->trans_;
        ASSERT_TRUE(Finite(p));
        // Lying flat on the floor or on another box: the centre sits half a
        // unit above a whole level, less the allowed slop.
        const float level = p.y - 0.5f - std::round(p.y - 0.5f);
        // level is the distance to the nearest whole storey: a centre at 1.46 gives 0.96 - 1 =
        // -0.04. A box balanced on an edge, with its centre at 0.707, would give 0.207 and fail.
        EXPECT_GT(level, -0.1f) << p.y;
        EXPECT_LE(level, 0.01f) << p.y;
        EXPECT_LT(PhysicsScene::Body(e)->velocity.Length(), 0.05f);
        EXPECT_LT(PhysicsScene::Body(e)->angularVelocity.Length(), 0.05f);
    }
}

TEST(PhysicsStepTest, TurnedPlayerCollidesWithItsUprightBox)
{
    // The player's box ignores its turn, so it must meet an upright wall face to face.
    PhysicsScene s;
    s.Add({.name = "Wall", .position = {0, 0, 0}, .body = false});
    // Left face at 0.47, so 0.03 into the wall's face at 0.5. That is within the slop, and an
    // approach at 1 unit/s does not bounce, so the speed ends at 0. Using the turn would slant the
    // box and lose the four-point contact.
    Entity* player = s.Add({.name = "Player", .position = {0.97f, 0, 0}, .rotation = {10, 30, 0}});
    PhysicsScene::Body(player)->velocity = {-1, 0, 0};
    s.Frame(Dt);
    ASSERT_EQ(PhysicsWorld::Instance().Manifolds().size(), 1u);
    const CollisionInfo& m = PhysicsWorld::Instance().Manifolds()[0];
    EXPECT_NEAR(std::fabs(m.normal.x), 1.0f, 1e-6f);
    EXPECT_EQ(m.contacts.size(), 4u);
    EXPECT_NEAR(PhysicsScene::Body(player)->velocity.x, 0.0f, 1e-4f);
}
