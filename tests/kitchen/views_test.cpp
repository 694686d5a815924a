// The kitchen's views as a player sees them: the whole program runs the
// shipped kitchen in a window of a player's size and every camera a script
// switches to there is switched to. What each frames is measured: its
// station's box lies inside the view and fills a real share of it, what the
// player works on there (food spots, tools, hands) is in view and more than a
// speck, a ray from the camera meets the station before anything else, and
// the picture is not one flat colour (a camera aimed at a wall or the sky).
// Coming into the kitchen, the walking camera stays clear of the player and
// the walls. The pictures are kept under build/tests/kitchen_views/.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Sight.h"
#include "tests/support/Picture.h"
#include "tests/support/TextureInk.h"

namespace fs = std::filesystem;

namespace
{
using Sight::Named;

// The eight corners of an entity's box: its collider's when it has one, else
// its Transform's, turned with the entity.
std::vector<Vec3> Corners(const Entity* e)
{
    const Transform* t = e->GetComponent<Transform>();
    const ColliderComponent* c = e->GetComponent<ColliderComponent>();
    const Vec3 half = (c ? t->sca_ * c->scale_ : t->sca_) * 0.5f;
    const Vec3 centre = t->trans_ + (c ? c->offset_ : Vec3(0.0f, 0.0f, 0.0f));
    const Mat4 turn = Quat::FromEuler(t->rot_).ToMatrix();
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
    {
        const Vec4 local((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z, 0.0f);
        const Vec4 w = turn * local;
        corners.push_back(centre + Vec3(w.x, w.y, w.z));
    }
    return corners;
}

// Where points fall in the drawing area, -1 to 1 across and up.
struct ScreenBox
{
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool behind = false; // a point lies behind the eye

    bool Inside() const { return !behind && left >= -1.0f && right <= 1.0f && bottom >= -1.0f && top <= 1.0f; }
    // The share of the drawing area the points' rectangle covers.
    float Share() const { return std::max(0.0f, right - left) * std::max(0.0f, top - bottom) / 4.0f; }
    float Extent() const { return std::max(right - left, top - bottom); }
};

ScreenBox Project(const CameraBase& camera, const std::vector<Vec3>& points)
{
    const Mat4 clip = GraphicsSystem::Perspective(camera.fov, GraphicsSystem::Instance().aspectRatio) * camera.view;
    ScreenBox box;
    for (const Vec3& p : points)
    {
        const Vec4 c = clip * Vec4(p, 1.0f);
        if (c.w <= 0.0f)
        {
            box.behind = true;
            continue;
        }
        box.left = std::min(box.left, c.x / c.w);
        box.right = std::max(box.right, c.x / c.w);
        box.bottom = std::min(box.bottom, c.y / c.w);
        box.top = std::max(box.top, c.y / c.w);
    }
    return box;
}

bool IsWithin(const Entity* e, const Entity* root)
{
    for (int depth = 0; e && depth < 16; ++depth)
    {
        if (e == root)
            return true;
        const HierarchyComponent* h = e->GetComponent<HierarchyComponent>();
        e = h ? h->GetParent() : nullptr;
    }
    return false;
}

// The solid the camera's ray meets first on its way to `target`; null when
// nothing stands in the way.
Entity* FirstSolid(const Vec3& from, const Vec3& target)
{
    const Vec3 way = target - from;
    const float length = way.Length();
    Entity* nearest = nullptr;
    float best = 1e9f;
    for (const RaycastHit& hit : PhysicsWorld::Instance().Raycast(from, way * (1.0f / length), length))
        if (Entity* e = hit.collider->GetOwner(); e && !hit.collider->ghost && hit.distance < best)
        {
            best = hit.distance;
            nearest = e;
        }
    return nearest;
}

// The solid colliders of the kitchen whose box holds p.
std::vector<std::string> SolidsHolding(const Vec3& p)
{
    std::vector<std::string> names;
    for (const auto& [scene, collider] : PhysicsWorld::Instance().Colliders())
    {
        const Entity* e = collider->GetOwner();
        if (!e || collider->ghost)
            continue;
        const std::vector<Vec3> c = Corners(e);
        Vec3 low = c[0], high = c[0];
        for (const Vec3& v : c)
        {
            low = Vec3(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
            high = Vec3(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
        }
        if (p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z && p.z < high.z)
            names.push_back(e->name);
    }
    return names;
}

fs::path PictureFolder(const std::string& test)
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : exe.parent_path()) / "kitchen_views" / test;
}

// The share of the picture's pixels that have its most common colour, each
// channel taken in four levels: the shading of a wall, the floor or the sky's
// gradient counts as one colour.
double FlatShare(const Picture& picture)
{
    std::map<unsigned, std::size_t> counts;
    std::size_t most = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    {
        const unsigned key = (picture.rgb[i] >> 6) << 4 | (picture.rgb[i + 1] >> 6) << 2 | (picture.rgb[i + 2] >> 6);
        most = std::max(most, ++counts[key]);
    }
    return picture.rgb.empty() ? 1.0 : static_cast<double>(most) / static_cast<double>(picture.rgb.size() / 3);
}

// Keeps the window's picture and checks that one colour does not fill it (a
// view at a wall, the floor or the sky).
void KeepPicture(const std::string& test, const std::string& name)
{
    const Picture shot = Picture::OfWindow();
    EXPECT_TRUE(shot.WritePng(PictureFolder(test) / (name + ".png"))) << name;
    EXPECT_LT(FlatShare(shot), 0.7) << "one colour fills the view " << name;
}

// A station view: its camera, the station it is for, and what the player
// works on there.
struct StationView
{
    const char* camera;
    const char* station;
    std::vector<const char*> workedOn;
};

const StationView kViews[] = {
    {"IngredientsTableCamera", "IngredientsTable", {"IngredientsSpot1", "IngredientsSpot6", "IngredientsRH"}},
    {"ChoppingTableCamera", "ChoppingTable", {"ChoppingSpot", "ChoppingChopper", "ChoppingKnife", "TableRH"}},
    {"StoveCamera", "Stove", {"FryingPan", "StovePlate1", "StovePlate2", "StoveSaltTool", "StoveRH"}},
    {"BBQTableCamera",
     "BBQTable",
     {"BBQPlate2", "BBQPlate3", "BBQSkewerOnTable", "BBQPit", "BBQTableRH", "BBQTableLH"}},
};

struct Size
{
    int width, height;
};

void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

std::string SizeName(const Size& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The shipped key bindings: the pad's Y is the key 2.
constexpr int kTurn = '2';

// Each case starts the kitchen at its window size and lets it settle a second.
class StationViews : public ::testing::TestWithParam<Size>
{
protected:
    void SetUp() override
    {
        player.Folder().Configure("Interior", size.width, size.height);
        ASSERT_TRUE(player.Start());
        player.BeginRun();
        player.Seconds(1.0);
    }

    const Size size = GetParam();
    Player player;
};
} // namespace

TEST_P(StationViews, FrameTheirStationLargeAndInSight)
{
    GameController& game = GameController::Instance();
    for (const StationView& view : kViews)
    {
        SCOPED_TRACE(view.camera);
        Entity* station = Named(view.station);
        ASSERT_NE(station, nullptr) << view.station;
        game.SwitchCamera(view.camera);
        player.Seconds(0.5);
        ASSERT_EQ(CameraManager::Instance().GetActiveName(), view.camera);
        const CameraBase& camera = *CameraManager::Instance().GetActiveCamera();

        const ScreenBox whole = Project(camera, Corners(station));
        EXPECT_TRUE(whole.Inside()) << view.station << " runs out of the view: x " << whole.left << ".." << whole.right
                                    << ", y " << whole.bottom << ".." << whole.top;
        EXPECT_GT(whole.Share(), 0.2f) << view.station << " is small in the view";
        for (const char* name : view.workedOn)
        {
            Entity* part = Named(name);
            ASSERT_NE(part, nullptr) << name;
            const ScreenBox box = Project(camera, Corners(part));
            EXPECT_TRUE(box.Inside()) << name << " is out of view";
            // At least about 20 pixels at 1280 x 720.
            EXPECT_GT(box.Extent(), 2.0f * 20.0f / 720.0f) << name << " is a speck";
            const Entity* first = FirstSolid(camera.position, part->GetComponent<Transform>()->trans_);
            EXPECT_TRUE(!first || IsWithin(first, station) || IsWithin(first, part))
                << first->name << " stands between the camera and " << name;
        }
        KeepPicture(SizeName(size), view.camera);
        game.SwitchCamera("PlayerCamera");
        player.Seconds(0.3);
    }

    // Y held turns the chopping table's camera aside (its hand sets the
    // turn); it still looks into the kitchen, and once Y is let go the board
    // is back in the middle of the view.
    game.SwitchCamera("ChoppingTableCamera");
    player.Seconds(0.5);
    player.KeyDown(kTurn);
    player.Seconds(1.5);
    const CameraBase& turned = *CameraManager::Instance().GetActiveCamera();
    EXPECT_FLOAT_EQ(turned.yaw, 90.0f);
    KeepPicture(SizeName(size), "ChoppingTableCamera_turned");
    player.KeyUp(kTurn);
    player.Seconds(1.5);
    EXPECT_FLOAT_EQ(turned.yaw, 0.0f);
    EXPECT_TRUE(Project(turned, Corners(Named("ChoppingTable"))).Inside());
    player.EndRun();
}

namespace
{
// Where a billboard's quad falls: it faces the camera around its centre,
// as large as its Transform's x and y.
ScreenBox ProjectBillboard(const CameraBase& camera, const Entity* sign)
{
    const Transform* t = sign->GetComponent<Transform>();
    const Mat4 projection = GraphicsSystem::Perspective(camera.fov, GraphicsSystem::Instance().aspectRatio);
    const Vec4 centre = camera.view * Vec4(t->trans_, 1.0f);
    ScreenBox box;
    for (int i = 0; i < 4; ++i)
    {
        const Vec4 c = projection * Vec4(centre.x + (i & 1 ? 0.5f : -0.5f) * t->sca_.x,
                                         centre.y + (i & 2 ? 0.5f : -0.5f) * t->sca_.y, centre.z, 1.0f);
        box.behind = box.behind || c.w <= 0.0f;
        box.left = std::min(box.left, c.x / c.w);
        box.right = std::max(box.right, c.x / c.w);
        box.bottom = std::min(box.bottom, c.y / c.w);
        box.top = std::max(box.top, c.y / c.w);
    }
    return box;
}

bool Overlap(const ScreenBox& a, const ScreenBox& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The first child of a hand: its prompt's billboard.
Entity* SignOf(const char* hand)
{
    const std::list<Handle>& children = GameDetail::ChildrenOf(Named(hand));
    return children.empty() ? nullptr : children.front().Get<Entity>();
}

bool Shown(const Entity* sign)
{
    return sign && sign->GetComponent<BillboardComponent>()->m_active;
}

// A sign's words as a share of its picture's height: its light ink read back
// from the texture, line by line (runs of rows that hold ink); the shortest
// line is about a capital's height.
float WordsShare(const Entity* sign)
{
    int w = 0, h = 0;
    const std::vector<unsigned char> px = TexturePixels(sign->GetComponent<BillboardComponent>()->texture, w, h);
    return h > 0 ? static_cast<float>(ShortestInkLine(px, w, 0, 0, w, h)) / static_cast<float>(h) : 0.0f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, StationViews, ::testing::Values(Size{1600, 900}, Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& info) { return SizeName(info.param); });

// The barbecue's two signs: the left hand's while it holds a piece for the
// skewer, the right hand's while it touches a skewer on the fire. Each reads
// from the barbecue's camera (its words at least 14 pixels high at
// 1600 x 900) and lies clear of the table, the fire and the food; once the
// player walks off, neither stays in the walking view.
TEST_P(StationViews, TheBarbecueSignsReadClearOfTheFood)
{
    GameController& game = GameController::Instance();
    FoodItem chicken;
    for (const FoodID& id : FoodSystemDatabase::FoodIDs())
        if (id.GetName() == "Chopped Chicken")
            chicken = FoodItem(id, {});
    ASSERT_FALSE(chicken.Archetype.empty());
    game.leftHand = Named("BBQTableLH");
    game.rightHand = Named("BBQTableRH");
    game.SwitchCamera("BBQTableCamera");
    player.Seconds(0.5);
    const CameraBase& camera = *CameraManager::Instance().GetActiveCamera();
    const float pixels = static_cast<float>(size.height) / 2.0f; // per unit of the view's height
    const float wordsAtLeast = 14.0f * static_cast<float>(size.height) / 900.0f;
    auto readsClear = [&](const char* hand, const std::vector<const Entity*>& food) {
        const Entity* sign = SignOf(hand);
        ASSERT_TRUE(Shown(sign)) << hand;
        const ScreenBox box = ProjectBillboard(camera, sign);
        EXPECT_TRUE(box.Inside()) << hand << "'s sign runs out of the view";
        EXPECT_GE((box.top - box.bottom) * pixels * WordsShare(sign), wordsAtLeast) << hand << "'s words are small";
        for (const Entity* e : food)
            EXPECT_FALSE(Overlap(box, Project(camera, Corners(e)))) << hand << "'s sign covers " << e->name;
    };

    // A piece taken from a plate: the left hand holds it over the table.
    game.AddFoodToSkewer(chicken);
    player.Frames(2);
    readsClear("BBQTableLH", {Named("BBQTable"), Named("BBQPit"), Named("BBQSkewerOnTable")});
    KeepPicture(SizeName(size), "BBQTableCamera_skewering");

    // A full skewer on the fire, the right hand moved onto it.
    HandBehaviour* hand = GameDetail::ScriptOf<HandBehaviour>(Named("BBQTableRH"));
    ASSERT_NE(hand, nullptr);
    for (int piece = 0; piece < game.maxSkewerPieces; ++piece)
    {
        game.AddFoodToSkewer(chicken);
        player.Frame();
        hand->PlaceFoodOnSkewer();
        player.Frame();
    }
    ASSERT_TRUE(hand->IsSkewerFull());
    hand->PutSkewerOnPit();
    ASSERT_EQ(game.bbqFoods.size(), 1u);
    Entity* skewer = game.bbqFoods.front().Get<Entity>();
    player.Seconds(1.5); // it falls onto the pit
    Transform* handAt = Named("BBQTableRH")->GetComponent<Transform>();
    handAt->trans_.z = skewer->GetComponent<Transform>()->trans_.z;
    ASSERT_TRUE(player.RunUntil([&] { return Shown(SignOf("BBQTableRH")); }, 2.0)) << "no sign on the skewer";
    std::vector<const Entity*> onFire{Named("BBQTable"), Named("BBQPit"), skewer};
    for (const Handle& h : GameDetail::ChildrenOf(skewer))
        onFire.push_back(h.Get<Entity>());
    readsClear("BBQTableRH", onFire);
    KeepPicture(SizeName(size), "BBQTableCamera_turning");

    // A second skewer beside it: the hand moved across onto it keeps the
    // sign (the first one's exit comes after the second one's enter).
    for (int piece = 0; piece < game.maxSkewerPieces; ++piece)
    {
        game.AddFoodToSkewer(chicken);
        player.Frame();
        hand->PlaceFoodOnSkewer();
        player.Frame();
    }
    hand->PutSkewerOnPit();
    ASSERT_EQ(game.bbqFoods.size(), 2u);
    player.Seconds(1.5);
    const float to = game.bbqFoods.back().Get<Entity>()->GetComponent<Transform>()->trans_.z;
    while (std::abs(handAt->trans_.z - to) > 1.0f)
    {
        handAt->trans_.z += std::clamp(to - handAt->trans_.z, -2.0f, 2.0f);
        player.Frame();
    }
    player.Frames(2);
    EXPECT_TRUE(Shown(SignOf("BBQTableRH"))) << "no sign on the second skewer";

    // Walked off with the hand on the skewer.
    game.SwitchCamera("PlayerCamera");
    player.Seconds(0.5);
    EXPECT_FALSE(Shown(SignOf("BBQTableRH"))) << "the sign stays after the view";
    EXPECT_FALSE(Shown(SignOf("BBQTableLH")));
    KeepPicture(SizeName(size), "BBQTable_walked_off");
    player.EndRun();
}

// The walking camera as the player comes in at the door from the farm and
// from the town: at its full distance behind the player (no wall pulls it
// into the player's back), outside every solid, the player in view and not
// most of it.
class KitchenEntry : public ::testing::TestWithParam<std::string>
{};

TEST_P(KitchenEntry, TheWalkingCameraStaysClearOfThePlayerAndTheWalls)
{
    Player player;
    player.Folder().Configure(GetParam(), 1600, 900);
    ASSERT_TRUE(player.Start());
    player.BeginRun();
    player.Seconds(0.5);
    GameController& game = GameController::Instance();
    game.ChangeLevel("Interior");
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && game.playEnabled; }, 10.0))
        << player.State();
    player.Seconds(1.0);
    const CameraBase& camera = *CameraManager::Instance().GetActiveCamera();
    ASSERT_EQ(CameraManager::Instance().GetActiveName(), "PlayerCamera");
    const Entity* body = game.player;
    const Vec3 at = body->GetComponent<Transform>()->trans_;
    EXPECT_GT((camera.position - at).Length(), 400.0f) << "the camera is pulled in to the player";
    EXPECT_EQ(SolidsHolding(camera.position), std::vector<std::string>{}) << "the camera sits in a solid";
    const ScreenBox seen = Project(camera, Corners(body));
    EXPECT_TRUE(seen.Inside()) << "the player is out of view";
    EXPECT_LT(seen.Share(), 0.35f) << "the player fills the view";
    KeepPicture("entry", "from_" + GetParam());
    player.EndRun();
}

INSTANTIATE_TEST_SUITE_P(Doors, KitchenEntry, ::testing::Values("ExteriorZone1", "Exterior"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
