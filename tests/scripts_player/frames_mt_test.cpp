/*
 * Plays a kitchen level for 120 frames with the update work shared between threads, then checks
 * results given as ranges, which do not hang on the order in which the threads finish. The fixture
 * raises the thread count and starts the dispatcher before the test builds its level. The test
 * mixes a walking player, an object between player and camera, forty physics pieces and three
 * hands, so that many scripts run in the same frames.
 */
#include "Engine/Core/Dispatcher.h"
#include "Engine/Scripts/Player/AutoTransparent.h"
#include "Engine/Scripts/Player/BoundingBehaviour.h"
#include "Engine/Scripts/Player/ClearSight.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "tests/scripts_player/PlayerFixture.h"

// Whole running frames of a kitchen with the player's scripts, the passes
// split over worker threads (the suite also runs under ThreadSanitizer).
class PlayerFramesTest : public PlayerLevelTest
{
protected:
    void SetUp() override
    {
        PlayerLevelTest::SetUp();
        // HardwareThreads is shared by the whole process, so the old value is kept for TearDown();
        // without that, later tests in the same binary would run with four.
        savedThreads = UpdateOrderDetails::HardwareThreads;
        UpdateOrderDetails::HardwareThreads = 4;
        Dispatcher::Instance().Init(3);
    }
    void TearDown() override
    {
        UpdateOrderDetails::HardwareThreads = savedThreads;
        PlayerLevelTest::TearDown();
    }
    unsigned savedThreads = 1;
};

TEST_F(PlayerFramesTest, WalkingFadingAndPanPiecesOverWorkerThreads)
{
    BuildPlayer();
    Entity* wall = Add("Wall", {200, 0, 0}, {100, 400, 400});
    AddCollider(wall);
    Entity* occluder = Add("Occluder", {0, 0, -300}, {600, 600, 10});
    occluder->AddComponent<ModelRenderer>();
    ClearSight* sight = AddScript<ClearSight>(camera);
    sight->player = player->GetHandle();
    player->tags.insert(TagRegistry::Instance().GetTagIndex("IgnoreTransparency"));
    std::vector<BoundingBehaviour*> pieces;
    for (int i = 0; i < 40; ++i)
    {
        // x runs from -70 (i % 8 = 0) to 70 (i % 8 = 7) in steps of 20, so the columns at -70,
        // -50, 50 and 70 start farther than 40 from Center.
        Entity* piece = Add("Piece" + std::to_string(i), {static_cast<float>(i % 8) * 20.0f - 70.0f, 5, 500}, {2, 2, 2});
        piece->AddComponent<RigidBodyComponent>()->gravity = 0.0f;
        BoundingBehaviour* bounds = AddScript<BoundingBehaviour>(piece);
        bounds->Center = Vec3(0, 0, 500);
        bounds->Radius = 40.0f;
        bounds->Height = 20.0f;
        pieces.push_back(bounds);
    }
    for (const char* name : {"TableRH", "StoveRH", "BBQTableRH"})
    {
        Entity* hand = Add(name, {-200, 130, -440});
        hand->AddComponent<ModelRenderer>();
        AddScript<HandBehaviour>(hand);
    }
    StartLevel();
    // Set after the start, so that a piece found inactive below was switched off during the
    // frames.
    for (BoundingBehaviour* b : pieces)
        b->active = true;
    cameraScript->yaw = 0.0f; // straight behind the player, along -z
    cameraScript->pitch = 0.0f;

    Stick(1.0f, 0.0f);
    Frames(120);
    const float x = player->GetComponent<Transform>()->trans_.x;
    EXPECT_GT(x, 100.0f);
    EXPECT_LT(x, 130.0f);
    // The test does not add this script itself, so its presence shows that it was attached to the
    // occluder along the way.
    ASSERT_NE(Script<AutoTransparent>(occluder), nullptr);
    EXPECT_LT(occluder->GetComponent<ModelRenderer>()->m_alpha, 1.0f);
    int settled = 0;
    for (BoundingBehaviour* b : pieces)
        settled += !b->active;
    EXPECT_GT(settled, 0);
}
