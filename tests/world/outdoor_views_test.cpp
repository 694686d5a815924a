// The outdoor player camera, in the shipped town, farm and river quarter at
// two window sizes: the player walks by the keys to the places a player goes
// (the gates, the doors, the patches, the pond and the river, the shops, the
// guide) and on every stepped frame of the way the camera sits outside the
// player and every solid, no person stands between it and the player or
// large in front of the player, nothing solid but the faded wall stands
// across his legs, the player is in view and not most of it; at each
// place what the player came for is in view, covers a real share of it and
// nothing solid stands between it and the eye. A picture of each place is
// kept as build/tests/views/<test>/<place>.png.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Scripts/Player/AutoTransparent.h"
#include "Game/GameController.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Sight.h"
#include "tests/support/CameraView.h"
#include "tests/support/Picture.h"
#include "tests/world/OutdoorVisit.h"

namespace fs = std::filesystem;

namespace
{
// The player may cover at most this share of the screen: beyond it the
// view is the player's back.
constexpr double kMostOfTheView = 0.35;
// What a place is for covers at least this share of the screen.
constexpr double kRealShare = 0.01;
// A person in view nearer the eye than this share of the player's distance
// shows a quarter taller than him or more: she stands large in front of him.
constexpr float kNearerThanThePlayer = 0.8f;

struct Place
{
    std::string name;
    Vec2 from;                       // the player is put here first
    Vec2 to;                         // and walks towards here
    std::function<bool()> arrived;   // until this holds (by default: within `near` of `to`)
    std::vector<std::string> frames; // what the view is for, besides the player
    float near = 40.0f;
    std::vector<Player::Point> via = {}; // passed on the way to `to`
};

struct Run
{
    std::string level;
    std::string previous; // the level the player comes from
    int day = 2;
    unsigned step = 15;
    std::vector<Place> places;
};

struct Size
{
    int width, height;
};

struct Case
{
    Run run;
    Size size;
};

std::string Name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.run.level + "From" + info.param.run.previous + "AtStep" + std::to_string(info.param.run.step) +
           "At" + std::to_string(info.param.size.width);
}

bool Fading()
{
    return GameController::Instance().fading;
}

Entity* ThePlayer();

// Where the player arrives; a place with this `from` starts where the level put the player.
const Vec2 kArrival(1e9f, 1e9f);

std::vector<Run> Runs()
{
    using Sight::FrontPromptOf;
    const auto enterHome = FrontPromptOf("AreaName_EnterHome.dds");
    return {
        // The town on the first evening's menu step, come out of the kitchen.
        {"Exterior",
         "Interior",
         1,
         12,
         {
             {"arrival", kArrival, {-1850, -1650}, nullptr, {}, 400.0f},
             {"restaurant_door", {-1900, -1520}, {-1500, -1650}, enterHome, {"Restaurant"}},
             {"menu_board", {-2010, -1420}, {-1850, -1400}, nullptr, {"MenuBoardStand"}, 30.0f},
             {"guide", {-1800, -1180}, {-1360, -1220}, nullptr, {"Guide"}, 200.0f},
             {"meat_shop", {1500, -750}, {1800, -750}, nullptr, {"MeatShopDolbin", "ButcherStall"}, 150.0f},
             {"river", {2000, 600}, {2375, 600}, nullptr, {"FishingJetty"}, 60.0f},
             {"farm_gate", {-1700, -331}, {-2050, -331}, Fading, {"FarmGatePostN"}},
         }},
        // The town on the first evening, come from the farm: the camera
        // looks south. To the guide up the yard's west side, back to the
        // menu board and to her again, as the day's steps go.
        {"Exterior",
         "ExteriorZone1",
         1,
         12,
         {
             {"arrival_from_the_farm", kArrival, {-1850, -1650}, nullptr, {}, 400.0f},
             {"guide_from_the_door", kArrival, {-1360, -1220}, nullptr, {"Guide"}, 200.0f,
              {{-1900, -1400}, {-1780, -1150}}},
             {"menu_board_from_the_guide", kArrival, {-1760, -1400}, nullptr, {"MenuBoardStand"}, 30.0f,
              {{-1950, -1250}, {-1950, -1400}}},
             {"guide_from_the_board", kArrival, {-1360, -1220}, nullptr, {"Guide"}, 200.0f, {{-1800, -1250}}},
         }},
        // The town on a later day, come from the farm: the camera starts
        // looking south; out by the gate to the river quarter.
        {"Exterior",
         "ExteriorZone1",
         2,
         15,
         {
             {"arrival", kArrival, {-1850, -1650}, nullptr, {}, 400.0f},
             {"out_of_the_yard", kArrival, {-1450, -1150}, nullptr, {}},
             {"west_road", kArrival, {-1496, -331}, nullptr, {}},
             {"restaurant_door", {-1900, -1520}, {-1500, -1650}, enterHome, {"Restaurant"}},
             {"river_gate", {-1700, 1700}, {-2050, 1700}, Fading, {"RiverGatePostN"}},
         }},
        // The farm on the first day while the guide waits for the first onion,
        // come through the town's gate.
        {"ExteriorZone1",
         "Exterior",
         1,
         6,
         {
             {"arrival", kArrival, {-1250, 0}, nullptr, {}, 400.0f},
             {"onion_patch", {-500, -1000}, {-500, -600}, FrontPromptOf("AreaName_OnionPatch.dds"), {"OnionPatch1"}},
             {"guide", {400, -400}, {700, -400}, nullptr, {"Guide"}, 140.0f},
             {"pond", {-900, 250}, {-900, 560}, nullptr, {"Pond"}, 60.0f},
             {"town_gate", {-1150, 0}, {-1450, 0}, Fading, {"TownGatePostN"}},
         }},
        // The farm come out of the kitchen's back door, and back in.
        {"ExteriorZone1",
         "Interior",
         1,
         11,
         {
             {"arrival", kArrival, {1470, 320}, nullptr, {}, 400.0f},
             {"back_door", {1200, 0}, {1520, 0}, Fading, {"BackDoor"}},
         }},
        // The river quarter on a later day, come through the town's river gate.
        {"ExteriorZone4",
         "Exterior",
         2,
         15,
         {
             {"arrival", kArrival, {-1554, 614}, nullptr, {}, 400.0f},
             {"stall", {1300, 640}, {1450, 640}, nullptr, {"StallCounter"}},
             {"fisher", {2100, 1000}, {2250, 1000}, nullptr, {"Fisher1"}},
             {"town_gate", {-1700, 1700}, {-2050, 1700}, Fading, {"TownGatePostN"}},
         }},
    };
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Run& run : Runs())
        for (Size size : {Size{1600, 900}, Size{1280, 720}})
            cases.push_back({run, size});
    return cases;
}

Entity* ThePlayer()
{
    return GameController::Instance().player;
}

const CameraBase* ActiveCamera()
{
    return CameraManager::Instance().GetActiveCamera();
}

// Whether the segment from a to b passes through the box.
bool Crosses(const CameraView::Box& box, const Vec3& a, const Vec3& b)
{
    const Mat4 toUnit = box.world.Inverse();
    const Vec4 ua = toUnit * Vec4(a.x, a.y, a.z, 1.0f), ub = toUnit * Vec4(b.x, b.y, b.z, 1.0f);
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float from = ua[i], d = ub[i] - ua[i];
        if (std::fabs(d) < 1e-6f)
        {
            if (from < -0.5f || from > 0.5f)
                return false;
            continue;
        }
        float near = (-0.5f - from) / d, far = (0.5f - from) / d;
        if (near > far)
            std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
    }
    return t0 <= t1;
}

bool IsPerson(const ModelRenderer& model)
{
    return model.m_modelName.ends_with("_Animations.lmf"); // people's models are animated
}

// The shown models of the level on screen but the player's, people's or not as `people` says.
std::vector<const Entity*> Shown(bool people)
{
    std::vector<const Entity*> shown;
    const Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return shown;
    for (const Scene& scene : level->scenes)
        for (const auto& [id, record] : scene.entities)
        {
            const Entity* e = record.handle.Get<Entity>();
            const auto* model = e ? e->GetComponent<ModelRenderer>() : nullptr;
            if (model && model->m_active && e != ThePlayer() && IsPerson(*model) == people)
                shown.push_back(e);
        }
    return shown;
}

std::vector<const Entity*> People()
{
    return Shown(true);
}

// The thing (not a person) that stands solid in front of the player's lower
// body, hiding half of it or more: a rail across his legs. What the fade is
// fading (the wall in the line to him), the ground and the player's own
// models do not count. "" when none does.
std::string InFrontOfHisLegs(const Vec3& eye, const Entity& player)
{
    static const std::int32_t ground = TagRegistry::Instance().GetTagIndex("IgnoreTransparency");
    const CameraView::Box body = CameraView::ModelBox(player);
    std::vector<Vec3> legs; // a grid over the lower half of his model, across its middle
    for (const float y : {-0.4f, -0.25f, -0.1f})
        for (const float x : {-0.15f, 0.0f, 0.15f})
        {
            const Vec4 p = body.world * Vec4(x, y, 0.0f, 1.0f);
            legs.push_back({p.x, p.y, p.z});
        }
    for (const Entity* e : Shown(false))
    {
        auto* scripts = const_cast<Entity*>(e)->GetComponent<ScriptComponent>(); // its fade, if any
        const auto* hierarchy = e->GetComponent<HierarchyComponent>();
        if (e->tags.count(ground) || (hierarchy && hierarchy->GetParent() == &player) ||
            (scripts && scripts->GetScript<AutoTransparent>()))
            continue;
        // The fade follows the line to his middle, from where the camera and
        // he were when it ran: what that line crosses fades from the next frame.
        const CameraView::Box box = CameraView::ModelBox(*e);
        if (Crosses(box, eye, body.Centre()))
            continue;
        const auto hidden = std::count_if(legs.begin(), legs.end(), [&](const Vec3& p) { return Crosses(box, eye, p); });
        if (2 * hidden >= static_cast<long>(legs.size()))
            return e->name;
    }
    return "";
}

// What is wrong with the player camera this frame, "" when nothing is.
std::string CameraFault()
{
    const CameraBase* camera = ActiveCamera();
    Entity* player = ThePlayer();
    if (!camera || !player)
        return "no camera or no player";
    std::ostringstream fault;
    const Vec3 eye = camera->position;
    if (CameraView::ColliderBox(*player).Contains(eye, 10.0f))
        fault << "the eye is in the player's collider; ";
    // The camera pulled in rests on an obstacle's face: more than a unit deep is inside.
    for (const std::string& solid : CameraView::SolidsHolding(eye, -1.0f))
        if (solid != player->name)
            fault << "the eye is in " << solid << "; ";
    // A person is never between the eye and the player: the camera stops in
    // front of her as at a wall (the fade is for walls).
    if (const Entity* guide = GameController::Instance().guideEntity.Get<Entity>())
        if (const auto* model = guide->GetComponent<ModelRenderer>(); model && model->m_active)
            if (Crosses(CameraView::ModelBox(*guide), eye, player->GetComponent<Transform>()->trans_))
                fault << "the guide stands between the eye and the player; ";
    // As the next frame draws it: the view from the camera's place and angles.
    CameraBase next = *camera;
    next.UpdateView();
    const CameraView::Sight body = CameraView::Project(next, CameraView::ModelBox(*player));
    if (!body.centreInView)
        fault << "the player is out of view; ";
    if (body.share > kMostOfTheView)
        fault << "the player covers " << body.share << " of the view; ";
    // Nor does a person stand large in front of him.
    const float playerDistance = (player->GetComponent<Transform>()->trans_ - eye).Length();
    for (const Entity* person : People())
    {
        const CameraView::Box box = CameraView::ModelBox(*person);
        const float distance = (box.Centre() - eye).Length();
        if (const double share = CameraView::Project(next, box).share;
            share > kRealShare && distance < kNearerThanThePlayer * playerDistance)
            fault << person->name << " stands large in front of the player (" << distance << " from the eye, the player "
                  << playerDistance << "; " << share << " of the view); ";
    }
    if (const std::string thing = InFrontOfHisLegs(eye, *player); !thing.empty())
        fault << thing << " stands in front of the player's legs; ";
    return fault.str();
}

std::string Where()
{
    const CameraBase* camera = ActiveCamera();
    std::ostringstream s;
    if (Entity* player = ThePlayer())
        if (const Transform* t = player->GetComponent<Transform>())
            s << "player at (" << t->trans_.x << ", " << t->trans_.z << ")";
    if (camera)
        s << ", eye at (" << camera->position.x << ", " << camera->position.y << ", " << camera->position.z
          << ") looking yaw " << camera->yaw << " pitch " << camera->pitch;
    if (Entity* player = ThePlayer())
        if (const Transform* t = player->GetComponent<Transform>(); t && camera)
        {
            s << ", " << (camera->position - t->trans_).Length() << " from the player";
            for (const std::string& name : CameraView::Between(t->trans_, camera->position, {player}))
                s << ", past " << name;
        }
    return s.str();
}

class OutdoorViews : public ::testing::TestWithParam<Case>
{};
} // namespace

TEST_P(OutdoorViews, FrameThePlayerAndWhatEachPlaceIsFor)
{
    const Case& c = GetParam();
    Player player;
    player.Folder().Configure(c.run.level, c.size.width, c.size.height);
    ASSERT_TRUE(player.Start());
    GameController& game = GameController::Instance();
    game.DaysPassed = c.run.day;
    game.Progression = c.run.step;
    game.hour = 10;
    game.previousLevelName = c.run.previous;
    player.BeginRun();
    ASSERT_TRUE(player.RunUntil([&] { return game.playEnabled && !game.fading && ThePlayer(); }, 5.0))
        << player.State();
    const fs::path pictures = OutdoorVisit::PictureFolder("views");
    fs::remove_all(pictures); // this run's pictures only

    for (const Place& place : c.run.places)
    {
        SCOPED_TRACE(place.name);
        if (player.LevelName() != c.run.level)
            break;
        if (place.from.x != kArrival.x)
        {
            OutdoorVisit::PutPlayer(place.from);
            player.Frames(4);
        }
        int faults = 0;
        std::string first;
        auto checked = [&] {
            if (player.LevelName() == c.run.level && !player.PendingLevelName().size())
                if (const std::string fault = CameraFault(); !fault.empty() && faults++ == 0)
                    first = fault + " with the " + Where();
            if (place.arrived)
                return place.arrived();
            const auto [x, z] = player.Where();
            return std::hypot(x - place.to.x, z - place.to.y) <= place.near;
        };
        std::vector<Player::Point> path = place.via;
        path.push_back({place.to.x, place.to.y});
        const bool there = place.via.empty() ? player.WalkUntil(place.to.x, place.to.y, checked, 20.0)
                                             : player.WalkPath(path, checked, 20.0);
        EXPECT_TRUE(there) << "never got there; " << player.State();
        EXPECT_EQ(faults, 0) << first;
        Picture::OfWindow().WritePng(pictures / (place.name + ".png"));
        if (!there || player.LevelName() != c.run.level)
            continue;

        const CameraBase* camera = ActiveCamera();
        ASSERT_NE(camera, nullptr);
        for (const std::string& name : place.frames)
        {
            Entity* target = Sight::Named(name);
            ASSERT_NE(target, nullptr) << name;
            const CameraView::Box box = CameraView::ModelBox(*target);
            const CameraView::Sight seen = CameraView::Project(*camera, box);
            EXPECT_TRUE(seen.centreInView) << name << " is out of view; " << Where();
            EXPECT_GT(seen.share, kRealShare) << name << " is a speck; " << Where();
            EXPECT_TRUE(CameraView::InSight(camera->position, box, {target, ThePlayer()}))
                << name << " is hidden behind "
                << CameraView::Between(camera->position, box.Centre(), {target, ThePlayer()}, 20.0f).front() << "; "
                << Where();
        }
    }
    player.EndRun();
}

INSTANTIATE_TEST_SUITE_P(Shipped, OutdoorViews, ::testing::ValuesIn(Cases()), Name);
