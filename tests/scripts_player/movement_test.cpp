/*
 * Checks how the stick, the buttons and level changes move the player, turn its front trigger,
 * pick its animation and place the camera. The tests build the player, start the level, set the
 * pad and run frames, then read transforms, velocity or uiState. The pad keeps its state between
 * frames, so a test that wants a stop or a second press has to reset it. Headings are degrees
 * about y, with 90 facing +x.
 */
#include <cmath>

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "tests/scripts_player/PlayerFixture.h"

namespace
{
// Returns a copy, so a position kept from before the frames does not move along with the entity.
Vec3 Position(const Entity* e)
{
    return e->GetComponent<Transform>()->trans_;
}
} // namespace

using PlayerMovementTest = PlayerLevelTest;

TEST_F(PlayerMovementTest, WalksAtFullSpeedFacingItsMotionAndStopsAtAWall)
{
    BuildPlayer();
    Entity* wall = Add("Wall", {200, 0, 0}, {100, 400, 400});
    AddCollider(wall);
    StartLevel();

    // Any deflection gives the full speed; the camera's right axis is +x.
    Stick(0.2f, 0.0f);
    Frame();
    const RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>();
    EXPECT_NEAR(body->velocity.x, 500.0f, 1e-3f);
    EXPECT_NEAR(player->GetComponent<Transform>()->rot_.y, 90.0f, 1e-3f);
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "Run");

    Frames(120);
    // The wall's face is at x 150 and the player is 50 wide: it stops there.
    const float x = Position(player).x;
    // At 50 wide the player meets the wall with its centre near 150 - 25 = 125; the range leaves
    // room for a small gap or overlap.
    EXPECT_GT(x, 100.0f);
    EXPECT_LT(x, 130.0f);

    Stick(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(body->velocity.x, 0.0f);
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "Idle");
}

// The player turns its face, and with it the front trigger that meets the
// stations, the patches and the doors, the way it runs: in every direction.
TEST_F(PlayerMovementTest, TheFrontLeadsTheWayInEveryDirection)
{
    BuildPlayer();
    StartLevel();
    const RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>();
    const float sticks[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const auto& s : sticks)
    {
        Stick(s[0], s[1]);
        // Two frames must be enough even for the half turn from {1, 0} straight back to {-1, 0}.
        Frames(2);
        const Vec3 v = body->velocity;
        const Vec3 ahead = Position(front) - Position(player);
        // This is the cosine of the angle between velocity and front on the ground: 1 when they
        // agree, and 0.99 allows about 8 degrees. For a velocity of (500, 0) and a front at (40,
        // 0) it is 20000 / (500 * 40) = 1. Without movement it is 0 / 0, NaN, which fails the
        // comparison too.
        const float along = (v.x * ahead.x + v.z * ahead.z) / (std::hypot(v.x, v.z) * std::hypot(ahead.x, ahead.z));
        EXPECT_GT(along, 0.99f) << "stick " << s[0] << ", " << s[1] << ": the front is not ahead";
    }
}

TEST_F(PlayerMovementTest, StandsStillWhilePlayIsOffAndKeepsItsVelocity)
{
    BuildPlayer();
    StartLevel();
    Stick(1.0f, 0.0f);
    Frame();
    const Vec3 before = Position(player);
    Game().playEnabled = false;
    // The stick is reversed, so any reaction to it would show in x or in the heading of 90 that
    // the first frame gave.
    Stick(-1.0f, 0.0f);
    Frames(10);
    EXPECT_EQ(Position(player).x, before.x);
    EXPECT_EQ(player->GetComponent<Transform>()->rot_.y, 90.0f);
}

TEST_F(PlayerMovementTest, IdleAnimationFollowsWhatThePlayerCarriesOrFaces)
{
    BuildPlayer();
    StartLevel();
    Frame();
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "Idle");
    frontScript->inZone = true;
    Frame();
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "InteractIdle");
    // inZone stays true from the step before, so this also shows that carrying wins over standing
    // at a zone.
    inventory->slots.push_back(Item(0));
    Frame();
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "CarryIdle");
    Stick(0.0f, 1.0f);
    Frame();
    EXPECT_EQ(player->GetComponent<ModelRenderer>()->m_animName, "CarryRun");
}

TEST_F(PlayerMovementTest, BLeavesOnlyTheStationViews)
{
    BuildPlayer();
    Entity* tableRH = Add("TableRH");
    AddScript<HandBehaviour>(tableRH);
    StartLevel();
    struct Case
    {
        const char* state;
        const char* after;
    };
    const Case cases[] = {{"StoveCamera", "PlayerCamera"},
                          {"ChoppingTableCamera", "PlayerCamera"},
                          {"EndDaySummary", "EndDaySummary"},
                          {"EndDayWarning", "EndDayWarning"},
                          {"EndDayNotice", "EndDayNotice"}};
    for (const Case& c : cases)
    {
        Game().uiState = c.state;
        Press(PadButton::B);
        Frame();
        // Lets the next case's B count as a new press.
        Release(PadButton::B);
        EXPECT_EQ(Game().uiState, c.after) << c.state;
    }

    // A stunned chopping hand keeps the player at the table.
    Game().uiState = "ChoppingTableCamera";
    Game().rightHand = tableRH;
    // Two seconds outlast the single frame below, so the hand is still stunned when B is read.
    Script<HandBehaviour>(tableRH)->stunTime = 2.0f;
    Press(PadButton::B);
    Frame();
    EXPECT_EQ(Game().uiState, "ChoppingTableCamera");
}

TEST_F(PlayerMovementTest, LevelChangeSetsThePlayerCameraAndTheShadowVolume)
{
    BuildPlayer();
    StartLevel();
    EventHandler<LevelChange>::Instance().Dispatch(LevelChange("ExteriorZone1"));
    // No frame runs in between: the handlers do their work inside Dispatch().
    EXPECT_EQ(Game().uiState, "ExteriorPlayerCamera");
    EXPECT_EQ(ShadowMap::Instance().centre.y, 1000.0f);
    EXPECT_EQ(ShadowMap::Instance().halfWidth, 3000.0f);
    // The main menu must leave uiState as the last level set it.
    EventHandler<LevelChange>::Instance().Dispatch(LevelChange("MainMenu"));
    EXPECT_EQ(Game().uiState, "ExteriorPlayerCamera");
}

// --- Camera ----------------------------------------------------------------

using CameraControllerTest = PlayerLevelTest;

TEST_F(CameraControllerTest, FollowsAtItsDistanceAndClampsThePitch)
{
    BuildPlayer();
    cameraScript->yMinAngle = -30.0f;
    cameraScript->yMaxAngle = 30.0f;
    StartLevel();
    // Interior entered from anywhere but the Exterior: rotation (-26.8, -32.9).
    EXPECT_NEAR(cameraScript->yaw, 180.0f + 32.9f, 1e-3f);
    EXPECT_NEAR(cameraScript->pitch, 26.8f, 1e-3f);
    Frame();
    const float d0 = cameraScript->offsetFromPlayer.Length();
    EXPECT_NEAR((Position(camera) - Position(player)).Length(), d0, 0.05f);

    // The pitch starts at 26.8 and its limit is 30, so 30 frames of full stick run into the clamp.
    // The transform's x rotation is the pitch with its sign turned.
    Analog(PadAnalog::RY, 1.0f);
    Frames(30);
    EXPECT_EQ(cameraScript->pitch, 30.0f);
    EXPECT_EQ(camera->GetComponent<Transform>()->rot_.x, -30.0f);
    Analog(PadAnalog::RY, 0.0f);

    // Play off: the camera stays put.
    Game().playEnabled = false;
    const Vec3 before = Position(camera);
    Analog(PadAnalog::RX, 1.0f);
    Frames(5);
    EXPECT_EQ(Position(camera).x, before.x);
    EXPECT_EQ(Position(camera).z, before.z);
}

TEST_F(CameraControllerTest, PullsInToTheNearestOfTwoObstacles)
{
    BuildPlayer();
    StartLevel();
    cameraScript->yaw = 0.0f; // behind the player along -z
    cameraScript->pitch = 0.0f;
    Frame();
    // Two walls on the line to the camera; the nearer one (at 150) was
    // registered second and decides all the same. A tagged one and a
    // switched-off one (a hidden person) are ignored.
    Entity* far = Add("Far", {0, 0, -400}, {400, 400, 20});
    AddCollider(far);
    Entity* ignored = Add("Glass", {0, 0, -100}, {400, 400, 20}, {"IgnoreTransparency"});
    AddCollider(ignored);
    Entity* hidden = Add("Hidden", {0, 0, -60}, {400, 400, 20});
    AddCollider(hidden)->active = false;
    Entity* near = Add("Near", {0, 0, -150}, {400, 400, 20});
    AddCollider(near);
    Frames(3);
    const float d0 = cameraScript->offsetFromPlayer.Length();
    // The near wall is 20 thick, so its face lies 150 - 10 = 140 from the player, and the camera
    // gives up the rest of its distance. Stopping at the far wall would give 390, at the tagged
    // one 90 and at the inactive one 50, so a tolerance of 1 tells them apart.
    EXPECT_NEAR(cameraScript->pullIn, d0 - 140.0f, 1.0f);
    EXPECT_NEAR((Position(camera) - Position(player)).Length(), 140.0f, 1.0f);
}
