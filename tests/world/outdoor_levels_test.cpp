// The town ("Exterior"), the farm ("ExteriorZone1") and the river quarter ("ExteriorZone4")
// hold what the game's code looks up in them, where the code puts things: the names,
// tags, child layouts and script values it reads, the places it moves the player and
// the guide to, and walkways that agree with the customers' navigation graph.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Player/CameraController.h"
#include "Engine/Scripts/Player/ClearSight.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "Engine/Scripts/World/FarmPatchBehaviour.h"
#include "Engine/Scripts/Player/InteractBehaviour.h"
#include "Engine/Scripts/World/LevelChangeTrigger.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/LevelSteps.h"
#include "tests/support/EngineTables.h"
#include "tests/support/GLContext.h"

namespace
{
const char* const kLevels[] = {"Exterior", "ExteriorZone1", "ExteriorZone4"};

// The fastest body: a customer walking back from its seat at three times its
// top speed of 400, over one capped frame step.
constexpr float kFastestStep = 1200.0f * 0.064f;

struct LoadedLevel
{
    Level* level = nullptr;
    std::vector<std::string> errors;
};

std::map<std::string, LoadedLevel>& Loaded()
{
    static std::map<std::string, LoadedLevel> levels;
    return levels;
}

Entity* Find(Level* level, const std::string& scene, const std::string& name)
{
    Scene* s = level ? level->GetScene(scene) : nullptr;
    return s ? s->FindEntityByName(name).Get<Entity>() : nullptr;
}

template <class F> void ForEachEntity(Level* level, F f)
{
    for (Scene& scene : level->scenes)
        for (auto& [id, record] : scene.entities)
            if (Entity* e = record.handle.template Get<Entity>())
                f(scene, *e);
}

bool Tagged(const Entity& e, const std::string& tag)
{
    return e.tags.count(TagRegistry::Instance().GetTagIndex(tag)) != 0;
}

template <class T> T* ScriptOf(Entity* e)
{
    ScriptComponent* scripts = e ? e->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->template GetScript<T>() : nullptr;
}

std::vector<std::string> ChildNames(Entity* e)
{
    std::vector<std::string> names;
    if (HierarchyComponent* h = e ? e->GetComponent<HierarchyComponent>() : nullptr)
        for (const Handle& c : h->children)
            names.push_back(c.Get<Entity>() ? c.Get<Entity>()->name : "<gone>");
    return names;
}

// A collider's box seen from above (its turn is a yaw only) and its height range.
struct Footprint
{
    Vec3 corner[4];
    float bottom = 0, top = 0;
    std::string name;
    bool floor = false;
};

Footprint FootprintOf(const Entity& e)
{
    const Transform& t = *e.GetComponent<Transform>();
    const ColliderComponent& c = *e.GetComponent<ColliderComponent>();
    const Vec3 size = c.scale_ * t.sca_;
    const Vec3 centre = t.trans_ + c.offset_;
    const Mat4 m = Mat4::Translation(centre) * t.GetRotationMatrix() * Mat4::Scale(size);
    Footprint f;
    f.name = e.name;
    const float cx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, cz[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        const Vec4 w = m * Vec4(cx[i], 0.0f, cz[i], 1.0f);
        f.corner[i] = Vec3(w.x, 0.0f, w.z);
    }
    f.bottom = centre.y - size.y * 0.5f;
    f.top = centre.y + size.y * 0.5f;
    return f;
}

float Cross(const Vec3& a, const Vec3& b, const Vec3& p)
{
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

bool Inside(const Footprint& f, float x, float z, float margin = 0.0f)
{
    const Vec3 p(x, 0, z);
    for (int i = 0; i < 4; ++i)
    {
        const Vec3& a = f.corner[i];
        const Vec3& b = f.corner[(i + 1) % 4];
        const float len = std::hypot(b.x - a.x, b.z - a.z);
        if (Cross(a, b, p) / len < -margin)
            return false;
    }
    return true;
}

float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
    float t = len > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// Distance from a walkway segment to a box seen from above.
float Distance(const Footprint& f, const Vec3& a, const Vec3& b)
{
    if (Inside(f, a.x, a.z) || Inside(f, b.x, b.z))
        return 0.0f;
    float d = 1e30f;
    for (int i = 0; i < 4; ++i)
    {
        const Vec3& c = f.corner[i];
        const Vec3& e = f.corner[(i + 1) % 4];
        d = std::min({d, SegmentDistance(c, a, b), SegmentDistance(a, c, e), SegmentDistance(b, c, e)});
    }
    return d;
}

struct Solids
{
    std::vector<Footprint> floors, walls, doors; // doors: level-change trigger zones
    float feet = 0;                              // the player's feet in the level file
};

Solids SolidsOf(Level* level)
{
    Solids s;
    Entity* player = Find(level, "Scn1", "Player");
    if (player)
    {
        const Transform& t = *player->GetComponent<Transform>();
        s.feet = t.trans_.y - t.sca_.y * 0.5f;
    }
    ForEachEntity(level, [&](Scene&, Entity& e) {
        ColliderComponent* c = e.GetComponent<ColliderComponent>();
        if (!c || e.HasComponent<RigidBodyComponent>())
            return;
        Footprint f = FootprintOf(e);
        if (c->ghost)
        {
            if (ScriptOf<LevelChangeTrigger>(&e))
                s.doors.push_back(f);
            return;
        }
        if (!c->active)
            return;
        f.floor = f.top <= s.feet + 1.0f;
        (f.floor ? s.floors : s.walls).push_back(f);
    });
    return s;
}

// A point stands on the ground: a floor lies under it, and no wall stands on it.
std::string Blocked(const Solids& s, float x, float z, float clearance)
{
    const bool onFloor = std::any_of(s.floors.begin(), s.floors.end(), [&](const Footprint& f) {
        return Inside(f, x, z) && std::fabs(f.top - s.feet) < 5.0f;
    });
    if (!onFloor)
        return "no ground under it";
    for (const Footprint& w : s.walls)
        // The guide is solid, but the game moves her: her own places are the ones checked.
        if (w.name != "Guide" && Inside(w, x, z, clearance))
            return "inside " + w.name;
    return "";
}

struct Graph
{
    std::vector<std::string> names;
    std::vector<Vec3> nodes;
    std::vector<std::pair<int, int>> hops; // pairs whose route is one straight walk
};

Graph LoadGraph()
{
    Graph g;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file("Data/AI/CustomerGraph.xml"));
    pugi::xml_node root = doc.child("CustomerGraph");
    for (pugi::xml_node n : root.child("EdgeData").children())
    {
        g.names.push_back(n.attribute("Name").as_string());
        g.nodes.emplace_back(n.attribute("Position.x").as_float(), n.attribute("Position.y").as_float(),
                             n.attribute("Position.z").as_float());
    }
    int i = 0;
    for (pugi::xml_node row : root.child("Matrix").children())
    {
        int j = 0;
        for (pugi::xml_node cell : row.children())
        {
            if (i < j && cell.attribute("Next").as_int(-1) == j)
                g.hops.emplace_back(i, j);
            ++j;
        }
        ++i;
    }
    return g;
}

class OutdoorLevels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!GLContext::EnsureGraphics())
            return;
        LoadEngineTables();
        for (const char* name : kLevels)
        {
            HandleRemap::Instance().Clear();
            const std::size_t before = ErrorLog::Instance().m_records.size();
            XMLHandle file;
            file.Open(std::string("Data/Levels/") + name + ".xml", "Level", XMLFlags::Read);
            LoadedLevel& loaded = Loaded()[name];
            loaded.level = Level::Create(name);
            if (file)
                loaded.level->LoadScenes(file);
            else
                loaded.errors.push_back("no level file");
            const auto& records = ErrorLog::Instance().m_records;
            for (std::size_t i = before; i < records.size(); ++i)
                loaded.errors.push_back(records[i].m_message);
            // Place the children as the first frame's hierarchy pass does.
            ForEachEntity(loaded.level, [](Scene&, Entity& e) {
                HierarchyComponent* h = e.GetComponent<HierarchyComponent>();
                if (h && !h->parent.Get<Entity>())
                    h->UpdateWorldTransform(true);
            });
        }
    }

    static void TearDownTestSuite()
    {
        for (auto& [name, loaded] : Loaded())
            if (loaded.level)
                loaded.level->Destroy();
        Loaded().clear();
    }

    void SetUp() override
    {
        if (!GLContext::EnsureGraphics())
            GTEST_SKIP() << "no GL 3.3 context (run under xvfb-run)";
    }

    static Level* L(const std::string& name) { return Loaded()[name].level; }
};

TEST_F(OutdoorLevels, LoadWithoutErrorRecords)
{
    for (const char* name : kLevels)
    {
        const LoadedLevel& loaded = Loaded()[name];
        ASSERT_NE(loaded.level, nullptr) << name;
        EXPECT_FALSE(loaded.level->scenes.empty()) << name;
        for (const std::string& e : loaded.errors)
            ADD_FAILURE() << name << ": " << e;
    }
}

// The scenes the code names, and the entities it finds by name in them.
TEST_F(OutdoorLevels, HoldTheEntitiesTheCodeLooksUp)
{
    struct Need
    {
        const char* level;
        const char* scene;
        const char* entity;
        const char* tag;       // "" when no tag is needed
        const char* component; // Model, Billboard, UI, Font, Camera, Collider or ""
    };
    const Need needs[] = {
        {"Exterior", "Scn1", "Player", "Player", "Model"},
        {"Exterior", "Scn1", "PlayerFront", "", "Collider"},
        {"Exterior", "Scn1", "PlayerLookAtTarget", "", ""},
        {"Exterior", "Scn1", "ExteriorPlayerCamera", "", "Camera"},
        {"Exterior", "Scn1", "Guide", "", "Model"},
        {"Exterior", "Scn1", "GuideMarker", "", "Billboard"},
        {"Exterior", "Scn1", "MeatShopDolbin", "", "Model"},
        {"Exterior", "Scn1", "Ship", "", "Model"},
        {"Exterior", "Scn1", "MeatShopMarker", "", "Billboard"},
        {"Exterior", "Scn1", "FarmMarker", "", "Billboard"},
        {"Exterior", "Scn1", "DoorMarker", "", "Billboard"},
        {"Exterior", "Scn1", "PlayerShopMarker", "", "Billboard"},
        {"Exterior", "Scn1", "MeatShopBuilding", "MeatShop", "Model"},
        {"Exterior", "Scn1", "RestaurantDoor", "Door", "Collider"},
        {"Exterior", "Scn1", "FishingSpot", "River", "Collider"},
        {"Exterior", "Scn1", "RiverGateBlock", "LevelBlock", "Collider"},
        {"Exterior", "ShopUI", "FadeInOut", "FadeInOut", "UI"},
        {"Exterior", "DialogueUI", "Cutscene", "Cutscene", "UI"},
        {"Exterior", "DialogueUI", "Credits", "", "UI"},
        {"Exterior", "DialogueUI", "CreditsImage", "", "UI"},
        {"Exterior", "DialogueUI", "VictoryImage", "", "UI"},
        {"Exterior", "DialogueUI", "VictoryGlow", "", "UI"},
        {"Exterior", "DialogueUI", "ContinueImage", "", "Font"},
        {"Exterior", "DialogueUI", "DialogueText", "DialogueText", "Font"},
        {"Exterior", "ShopUI", "ShopFeedback", "ShopFeedback", "UI"},
        {"Exterior", "ShopUI", "MenuBoard", "", "UI"},
        {"Exterior", "ShopUI", "EditMenu", "", "UI"},
        {"ExteriorZone1", "Scn1", "Player", "Player", "Model"},
        {"ExteriorZone1", "Scn1", "PlayerFront", "", "Collider"},
        {"ExteriorZone1", "Scn1", "ExteriorPlayerCamera", "", "Camera"},
        {"ExteriorZone1", "Scn1", "Guide", "", "Model"},
        {"ExteriorZone1", "Scn1", "GuideBillboard", "", "Billboard"},
        {"ExteriorZone1", "Scn1", "KitchenBackDoor", "Door", "Collider"},
        {"ExteriorZone1", "Scn1", "PondFishingSpot", "River", "Collider"},
        {"ExteriorZone1", "Scn2", "FadeInOut", "FadeInOut", "UI"},
        {"ExteriorZone1", "DialogueUI", "Cutscene", "Cutscene", "UI"},
        {"ExteriorZone1", "DialogueUI", "DialogueText", "DialogueText", "Font"},
        {"ExteriorZone4", "Scn1", "Player", "Player", "Model"},
        {"ExteriorZone4", "Scn1", "PlayerFront", "", "Collider"},
        {"ExteriorZone4", "Scn1", "ExteriorZone4PlayerCamera", "", "Camera"},
        {"ExteriorZone4", "Scn1", "Guide", "", "Model"},
        {"ExteriorZone4", "Scn1", "GuideBillboard", "", "Billboard"},
        {"ExteriorZone4", "Scn1", "MeatShopMarker", "", "Billboard"},
        {"ExteriorZone4", "Scn1", "FarmMarker", "", "Billboard"},
        {"ExteriorZone4", "Scn1", "DoorMarker", "", "Billboard"},
        {"ExteriorZone4", "ShopUI", "FadeInOut", "FadeInOut", "UI"},
        {"ExteriorZone4", "DialogueUI", "Cutscene", "Cutscene", "UI"},
        {"ExteriorZone4", "DialogueUI", "DialogueText", "DialogueText", "Font"},
    };
    for (const Need& n : needs)
    {
        SCOPED_TRACE(std::string(n.level) + "/" + n.scene + "/" + n.entity);
        Entity* e = Find(L(n.level), n.scene, n.entity);
        ASSERT_NE(e, nullptr);
        if (*n.tag)
            EXPECT_TRUE(Tagged(*e, n.tag)) << "not tagged " << n.tag;
        const std::string c = n.component;
        if (c == "Model")
            EXPECT_TRUE(e->HasComponent<ModelRenderer>());
        else if (c == "Billboard")
            EXPECT_TRUE(e->HasComponent<BillboardComponent>());
        else if (c == "UI")
            EXPECT_TRUE(e->HasComponent<UIRenderer>());
        else if (c == "Font")
            EXPECT_TRUE(e->HasComponent<FontComponent>());
        else if (c == "Camera")
            EXPECT_TRUE(e->HasComponent<Camera>());
        else if (c == "Collider")
            EXPECT_TRUE(e->HasComponent<ColliderComponent>());
    }
    // The menu board: the picker, the statistics, then the slots (four at the restaurant's
    // fourth level); the picker holds an entry for every recipe a menu can take, and "Empty".
    Entity* board = Find(L("Exterior"), "ShopUI", "MenuBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_NE(ScriptOf<PlayerShopBehaviour>(board), nullptr);
    const std::vector<std::string> boardChildren = ChildNames(board);
    ASSERT_GE(boardChildren.size(), 6u);
    EXPECT_EQ(boardChildren[0], "EditMenu");
    EXPECT_GE(ChildNames(Find(L("Exterior"), "ShopUI", "EditMenu")).size(), 11u);
    // Money is earned in every outdoor level (customers, or sales while away).
    for (const char* name : kLevels)
        EXPECT_NE(L(name)->GetScene("Scn2"), nullptr) << name;
    // The ending and the intro slideshow start from their first pictures.
    EXPECT_EQ(Find(L("Exterior"), "DialogueUI", "Cutscene")->GetComponent<UIRenderer>()->m_textureName,
              "Cutscenes_01.dds");
}

// The player and everything that finds it by name share one scene, and the
// children sit where the controller resets them.
TEST_F(OutdoorLevels, PlayerCameraAndFrontAreWiredTogether)
{
    const std::map<std::string, std::string> cameras = {{"Exterior", "ExteriorPlayerCamera"},
                                                        {"ExteriorZone1", "ExteriorPlayerCamera"},
                                                        {"ExteriorZone4", "ExteriorZone4PlayerCamera"}};
    for (const auto& [name, cameraName] : cameras)
    {
        SCOPED_TRACE(name);
        Entity* player = Find(L(name), "Scn1", "Player");
        Entity* front = Find(L(name), "Scn1", "PlayerFront");
        Entity* camera = Find(L(name), "Scn1", cameraName);
        ASSERT_TRUE(player && front && camera);
        EXPECT_EQ(ChildNames(player), (std::vector<std::string>{"PlayerFront", "PlayerLookAtTarget"}));
        EXPECT_EQ(player->GetComponent<Transform>()->sca_, Vec3(133.0f, 165.0f, 59.28f));
        EXPECT_EQ(front->GetComponent<Transform>()->ltrans_, Vec3(0.0f, 0.003f, 1.025f));
        // The camera's own ray and the occlusion fade must not stop at the player's boxes.
        EXPECT_TRUE(player->GetComponent<ColliderComponent>()->IgnoreRaycast);
        EXPECT_TRUE(front->GetComponent<ColliderComponent>()->IgnoreRaycast);
        EXPECT_TRUE(Tagged(*player, "IgnoreTransparency"));
        EXPECT_TRUE(front->GetComponent<ColliderComponent>()->ghost);

        auto* controller = ScriptOf<PlayerController>(player);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->playerCamera.Get<Entity>(), camera);
        ASSERT_NE(ScriptOf<PlayerFrontBehaviour>(front), nullptr);
        EXPECT_EQ(ScriptOf<PlayerFrontBehaviour>(front)->player.Get<Entity>(), player);
        EXPECT_EQ(camera->GetComponent<Camera>()->cam_name, cameraName);
        auto* orbit = ScriptOf<CameraController>(camera);
        ASSERT_NE(orbit, nullptr);
        EXPECT_EQ(orbit->player.Get<Entity>(), player);
        EXPECT_GT(orbit->xSensitivity, 0.0f);
        EXPECT_GT(orbit->ySensitivity, 0.0f);
        EXPECT_LT(orbit->yMinAngle, orbit->yMaxAngle);
        ASSERT_NE(ScriptOf<ClearSight>(camera), nullptr);
        EXPECT_EQ(ScriptOf<ClearSight>(camera)->player.Get<Entity>(), player);
    }
}

// Tags the town's restoration, the day blocks and the interaction zones need.
TEST_F(OutdoorLevels, CarryTheTagsTheCodeSwitches)
{
    struct Need
    {
        const char* level;
        const char* tag;
        int atLeast;
        bool collider; // every carrier needs a collider
    };
    const Need needs[] = {
        {"Exterior", "TownLevel1", 1, false}, {"Exterior", "TownLevel2", 1, false},
        {"Exterior", "TownLevel3", 1, false}, {"Exterior", "TownLevel4", 1, false},
        {"Exterior", "TownLevel5", 1, false}, {"Exterior", "Persistent", 1, false},
        {"Exterior", "MeatShop", 1, false},   {"Exterior", "LevelBlock", 1, true},
        {"Exterior", "Door", 1, true},        {"Exterior", "River", 1, true},
        {"ExteriorZone1", "OnionPatch", 1, true}, {"ExteriorZone1", "CarrotPatch", 1, true},
        {"ExteriorZone1", "GingerPatch", 1, true}, {"ExteriorZone1", "SpringOnionPatch", 1, true},
        {"ExteriorZone1", "Door", 1, true},   {"ExteriorZone1", "River", 1, true},
    };
    for (const Need& n : needs)
    {
        SCOPED_TRACE(std::string(n.level) + " " + n.tag);
        ASSERT_LT(TagRegistry::Instance().GetTagIndex(n.tag), TagRegistry::TagCount) << "not in Tags.xml";
        int count = 0;
        ForEachEntity(L(n.level), [&](Scene&, Entity& e) {
            if (!Tagged(e, n.tag))
                return;
            ++count;
            if (n.collider)
                EXPECT_TRUE(e.HasComponent<ColliderComponent>()) << e.name;
        });
        EXPECT_GE(count, n.atLeast);
    }
    // Every tag a scene names is in the tag table (an unknown one is dropped on load).
    for (const char* name : kLevels)
        for (Scene& scene : L(name)->scenes)
        {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(("Data/Scenes/" + std::string(name) + "_" + scene.name + ".xml").c_str()));
            for (pugi::xpath_node tag : doc.select_nodes("//Tags/Tag"))
                EXPECT_LT(TagRegistry::Instance().GetTagIndex(tag.node().attribute("Value").as_string()),
                          TagRegistry::TagCount)
                    << name << "/" << scene.name << ": " << tag.node().attribute("Value").as_string();
        }
}

// Values the data must set because their defaults do nothing.
TEST_F(OutdoorLevels, SetTheVariablesThatMustNotStayAtDefault)
{
    struct Door
    {
        const char* level;
        const char* entity;
        const char* target;
    };
    for (const Door& d : {Door{"Exterior", "FarmGate", "ExteriorZone1"}, Door{"Exterior", "RiverGate", "ExteriorZone4"},
                          Door{"ExteriorZone1", "TownGate", "Exterior"}, Door{"ExteriorZone1", "KitchenBackDoor", "Interior"},
                          Door{"ExteriorZone4", "TownGate", "Exterior"}})
    {
        auto* trigger = ScriptOf<LevelChangeTrigger>(Find(L(d.level), "Scn1", d.entity));
        ASSERT_NE(trigger, nullptr) << d.level << "/" << d.entity;
        EXPECT_EQ(trigger->LevelToChange, d.target) << d.level << "/" << d.entity;
    }

    struct Patch
    {
        const char* entity;
        const char* type;
        int unlock;
    };
    for (const Patch& p : {Patch{"OnionPatch1", "Onion", 1}, Patch{"CarrotPatch1", "Carrot", 2},
                           Patch{"GingerPatch1", "Ginger", 3}, Patch{"SpringOnionPatch1", "SpringOnion", 3}})
    {
        auto* patch = ScriptOf<FarmPatchBehaviour>(Find(L("ExteriorZone1"), "Scn1", p.entity));
        ASSERT_NE(patch, nullptr) << p.entity;
        EXPECT_EQ(patch->patchType, p.type);
        EXPECT_EQ(patch->unlockLevel, p.unlock);
    }

    // The tutorial dialogues held by each level: category 0, one trigger per step.
    const std::map<std::string, std::set<int>> tutorial = {
        {"Exterior", {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18}}, {"ExteriorZone1", {5, 6}}};
    for (const auto& [name, steps] : tutorial)
    {
        std::set<int> found;
        ForEachEntity(L(name), [&](Scene& scene, Entity& e) {
            if (auto* d = ScriptOf<DialogueBehaviour>(&e))
            {
                EXPECT_EQ(d->DialogueCat, 0) << e.name;
                EXPECT_EQ(scene.name, "Scn1") << e.name << " must share the scene of PlayerFront";
                found.insert(d->DialogueSeq);
            }
        });
        EXPECT_EQ(found, steps) << name;
    }

    auto* meatShop = ScriptOf<ShopBehaviour2>(Find(L("Exterior"), "Scn1", "MeatShopCounter"));
    ASSERT_NE(meatShop, nullptr);
    EXPECT_EQ(meatShop->Shop, 0);
    auto* menuBoard = ScriptOf<InteractBehaviour>(Find(L("Exterior"), "Scn1", "PlayerShopCounter"));
    ASSERT_NE(menuBoard, nullptr);
    EXPECT_EQ(menuBoard->ShopType, 0);
    EXPECT_FALSE(menuBoard->TextureName.empty());
}

// Where the game moves the player and the guide, there is ground and room, and
// the player does not arrive inside a door that would send it away again.
TEST_F(OutdoorLevels, PlacesTheCodeUsesAreFree)
{
    struct Place
    {
        const char* level;
        float x, z;
        bool player; // the player's box must fit; otherwise the guide's spot only
        const char* what;
    };
    const Place places[] = {
        {"Exterior", 1050.0f, 4800.0f, true, "player at the intro"},
        {"Exterior", -1850.0f, -1650.0f, true, "player leaving the restaurant"},
        {"Exterior", 850.0f, 4640.0f, false, "guide, step 0"},
        {"Exterior", 1550.0f, 5250.0f, false, "guide, step 1"},
        {"Exterior", 1430.0f, -650.0f, false, "guide, steps 2 to 4"},
        {"Exterior", -1750.0f, -200.0f, false, "guide, steps 5 and 6"},
        {"Exterior", -1360.0f, -1220.0f, false, "guide, steps 12 to 18"},
        {"ExteriorZone1", 1470.0f, 320.0f, true, "player from the kitchen"},
        {"ExteriorZone1", -1190.0f, -1265.0f, false, "guide after step 11"},
        {"ExteriorZone4", 1000.0f, 4500.0f, true, "player at the intro"},
        {"ExteriorZone4", -988.0f, -1067.0f, true, "player on the first day"},
        {"ExteriorZone4", -1554.0f, 614.0f, true, "player on later days"},
        {"ExteriorZone4", -1190.0f, -1265.0f, false, "guide after step 11"},
    };
    std::map<std::string, Solids> solids;
    for (const char* name : kLevels)
        solids[name] = SolidsOf(L(name));
    for (const Place& p : places)
    {
        SCOPED_TRACE(std::string(p.level) + ": " + p.what);
        const Solids& s = solids[p.level];
        // Half the player's width keeps its box out of walls.
        EXPECT_EQ(Blocked(s, p.x, p.z, p.player ? 67.0f : 30.0f), "");
        if (p.player)
            for (const Footprint& d : s.doors)
                EXPECT_FALSE(Inside(d, p.x, p.z, 100.0f)) << "arrives in " << d.name;
    }
    // Each level file's own player spot stands on the ground too.
    for (const char* name : kLevels)
    {
        const Transform& t = *Find(L(name), "Scn1", "Player")->GetComponent<Transform>();
        EXPECT_EQ(Blocked(solids[name], t.trans_.x, t.trans_.z, 67.0f), "") << name;
        EXPECT_GT(solids[name].floors.size(), 0u) << name;
    }
}

// The tutorial's words agree with where they are said. Each line that names
// a place or a corner of the screen is checked against where the guide
// stands for that sequence in the level whose trigger plays it (the town's
// places come from the same table the game moves her by), or against the
// head-up display it points at.
TEST_F(OutdoorLevels, TheTutorialsWordsMatchWhereTheyAreSaid)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Data/Dialogue/DialogueSystemDatabase.xml"));
    std::vector<std::string> words; // sequence n of the tutorial, its lines joined
    for (pugi::xml_node sequence : doc.child("DialogueSystemDatabase").child("Category").children("Sequence"))
    {
        std::string text;
        for (pugi::xml_node line : sequence.children("Line"))
            text += std::string(line.child("Text").attribute("Value").as_string()) + " ";
        std::replace(text.begin(), text.end(), '`', ' ');
        words.push_back(text);
    }
    ASSERT_GE(words.size(), 15u);

    // Where the guide stands when her sequence n plays in the level: the
    // town's table at that step, the level file's place elsewhere.
    const auto guideAt = [&](const char* level, unsigned step) {
        if (std::string(level) == "Exterior")
        {
            const LevelSteps::GuidePlace p = LevelSteps::TownGuidePlace(1, step, false);
            EXPECT_TRUE(p.shown) << "the guide keeps away at step " << step;
            return Vec3(p.x, 0.0f, p.z);
        }
        return Find(L(level), "Scn1", "Guide")->GetComponent<Transform>()->trans_;
    };
    const auto holds = [&](const char* level, int sequence) {
        bool found = false;
        ForEachEntity(L(level), [&](Scene&, Entity& e) {
            const DialogueBehaviour* talk = ScriptOf<DialogueBehaviour>(&e);
            found = found || (talk && talk->DialogueCat == 0 && talk->DialogueSeq == sequence);
        });
        return found;
    };
    const auto distance = [&](const char* level, const Vec3& at, const char* name) {
        const Entity* e = Find(L(level), "Scn1", name);
        EXPECT_NE(e, nullptr) << name;
        if (!e)
            return 1e9f;
        const Vec3 p = e->GetComponent<Transform>()->trans_;
        return std::hypot(p.x - at.x, p.z - at.z);
    };
    // "By the harbour": on the quay or at its edge.
    const auto byTheHarbour = [&](const Vec3& at) {
        const Transform& quay = *Find(L("Exterior"), "Scn1", "Quay")->GetComponent<Transform>();
        return std::fabs(at.x - quay.trans_.x) <= quay.sca_.x * 0.5f + 200.0f &&
               std::fabs(at.z - quay.trans_.z) <= quay.sca_.z * 0.5f + 200.0f;
    };

    struct Claim
    {
        int sequence;
        const char* words;    // what the lines say
        const char* level;    // where the trigger that plays them stands
        unsigned placeStep;   // the step whose place the words are about
        std::function<std::string(const Vec3& guide)> holdsThere;
    };
    const Claim claims[] = {
        {0, "find me by the harbour", "Exterior", 1,
         [&](const Vec3& g) { return byTheHarbour(g) ? "" : "she waits away from the harbour"; }},
        {1, "This is the harbour", "Exterior", 1,
         [&](const Vec3& g) { return byTheHarbour(g) ? "" : "said away from the harbour"; }},
        {1, "follow me to the market", "Exterior", 2,
         [&](const Vec3& g) {
             return distance("Exterior", g, "MarketStall1") < 700.0f ? "" : "she waits away from the market";
         }},
        {2, "Here's the market", "Exterior", 2,
         [&](const Vec3& g) { return distance("Exterior", g, "MarketStall1") < 700.0f ? "" : "not at the market"; }},
        {2, "meat shop just over there", "Exterior", 2,
         [&](const Vec3& g) {
             return distance("Exterior", g, "MeatShopDolbin") < 500.0f ? "" : "the butcher is far away";
         }},
        {4, "go to your farm, just outside town", "Exterior", 5,
         [&](const Vec3& g) { return distance("Exterior", g, "FarmGate") < 500.0f ? "" : "not by the farm's gate"; }},
        {5, "The farm is yours", "Exterior", 5,
         [&](const Vec3& g) { return distance("Exterior", g, "FarmGate") < 500.0f ? "" : "not by the farm's gate"; }},
        {5, "The farm is yours", "ExteriorZone1", 5,
         [&](const Vec3& g) {
             return distance("ExteriorZone1", g, "OnionPatch3") < 600.0f ? "" : "not by the patches";
         }},
        {6, "back door", "ExteriorZone1", 6,
         [&](const Vec3&) { return Find(L("ExteriorZone1"), "Scn1", "KitchenBackDoor") ? "" : "no back door"; }},
        {12, "This is your restaurant", "Exterior", 12,
         [&](const Vec3& g) {
             return distance("Exterior", g, "RestaurantDoor") < 600.0f ? "" : "not in front of the restaurant";
         }},
        {12, "take-away counter round the back", "Exterior", 12,
         [&](const Vec3& g) {
             // The door faces west; the counter stands on the far (east) side
             // and she on the door's half.
             const auto at = [&](const char* name) {
                 return Find(L("Exterior"), "Scn1", name)->GetComponent<Transform>()->trans_;
             };
             const Vec3 counter = at("TakeawayCounter"), door = at("RestaurantDoor");
             return counter.x - door.x > 500.0f && g.x < at("Restaurant").x ? "" : "the counter is not behind";
         }},
        {12, "menu board by the front door", "Exterior", 12,
         [&](const Vec3& g) {
             return distance("Exterior", g, "MenuBoardStand") < 600.0f &&
                            distance("Exterior", Find(L("Exterior"), "Scn1", "MenuBoardStand")
                                                     ->GetComponent<Transform>()
                                                     ->trans_,
                                     "RestaurantDoor") < 300.0f
                        ? ""
                        : "the board is not by the door, or she is not by the board";
         }},
    };
    for (const Claim& c : claims)
    {
        SCOPED_TRACE("sequence " + std::to_string(c.sequence) + " in " + c.level + ": \"" + c.words + "\"");
        ASSERT_LT(static_cast<std::size_t>(c.sequence), words.size());
        EXPECT_NE(words[static_cast<std::size_t>(c.sequence)].find(c.words), std::string::npos)
            << "the lines say: " << words[static_cast<std::size_t>(c.sequence)];
        EXPECT_TRUE(holds(c.level, c.sequence)) << "no trigger plays it there";
        EXPECT_EQ(c.holdsThere(guideAt(c.level, c.placeStep)), "");
    }
    // Nothing said at the town's gate places the listener on the farm.
    for (const char* here : {"These patches", " here"})
        EXPECT_EQ(words[5].find(here), std::string::npos) << "sequence 5 is also said at the town's gate: " << words[5];

    // The screen's corners: the hearts at the top left, money and time at the top right.
    EXPECT_NE(words[2].find("hearts show in the top-left"), std::string::npos) << words[2];
    EXPECT_NE(words[2].find("money and the time in the top-right"), std::string::npos) << words[2];
    const auto corner = [&](const char* name) {
        const Vec3 p = Find(L("Exterior"), "Scn2", name)->GetComponent<Transform>()->trans_;
        return std::string(p.y > 0 ? "top" : "bottom") + (p.x < 0 ? "-left" : "-right");
    };
    EXPECT_EQ(corner("HeartBar"), "top-left");
    EXPECT_EQ(corner("Clock"), "top-right");
    EXPECT_EQ(corner("MoneyUI"), "top-right");
}

// At each fishing spot, no unseen collider pulls the follow camera (at its
// starting angles) in towards the player standing in front of the spot, on
// the side the walkways reach: scenery the player sees may.
TEST_F(OutdoorLevels, TheCameraSeesThePlayerAtEveryFishingSpot)
{
    struct Spot
    {
        const char* level;
        const char* entity;
        float sideX, sideZ; // the player's side of the spot
    };
    for (const Spot& spot : {Spot{"ExteriorZone1", "PondFishingSpot", 0.0f, -1.0f},
                             Spot{"Exterior", "FishingSpot", -1.0f, 0.0f}})
    {
        SCOPED_TRACE(spot.entity);
        Level* level = L(spot.level);
        const Transform& t = *Find(level, "Scn1", spot.entity)->GetComponent<Transform>();
        const Vec3 player(t.trans_.x + spot.sideX * (t.sca_.x * 0.5f + 60.0f), 84.5f,
                          t.trans_.z + spot.sideZ * (t.sca_.z * 0.5f + 60.0f));
        Entity* camera = Find(level, "Scn1", "ExteriorPlayerCamera");
        ASSERT_NE(camera, nullptr);
        const Vec3 r = camera->GetComponent<Transform>()->rot_;
        const float d0 = ScriptOf<CameraController>(camera)->offsetFromPlayer.Length();
        const Vec4 way =
            Quat::FromEuler(Vec3(-r.x, 180.0f - r.y, 0.0f)).ToMatrix() * Vec4(0.0f, 0.0f, -1.0f, 0.0f);
        const Vec3 toCamera(way.x, way.y, way.z);
        ForEachEntity(level, [&](Scene&, Entity& e) {
            const ColliderComponent* c = e.GetComponent<ColliderComponent>();
            if (!c || c->IgnoreRaycast || Tagged(e, "IgnoreTransparency") || e.HasComponent<ModelRenderer>())
                return;
            const Transform& box = *e.GetComponent<Transform>();
            const Vec3 half = c->scale_ * box.sca_ * 0.5f;
            const Vec3 centre = box.trans_ + c->offset_;
            float at = 0.0f;
            EXPECT_FALSE(Collision::RayBox(player, toCamera, centre - half, centre + half, at) && at <= d0)
                << e.name << " at " << at;
        });
    }
}

// Solid scenery is thicker than the fastest body moves in one frame step, and
// the floors under the player are too.
TEST_F(OutdoorLevels, SolidsAreThickerThanOneFrameStep)
{
    for (const char* name : kLevels)
    {
        const Solids s = SolidsOf(L(name));
        for (const Footprint& f : s.walls)
        {
            const float a = std::hypot(f.corner[1].x - f.corner[0].x, f.corner[1].z - f.corner[0].z);
            const float b = std::hypot(f.corner[3].x - f.corner[0].x, f.corner[3].z - f.corner[0].z);
            EXPECT_GE(std::min(a, b), kFastestStep) << name << ": " << f.name;
        }
        for (const Footprint& f : s.floors)
            EXPECT_GE(f.top - f.bottom, kFastestStep) << name << ": " << f.name;
    }
}

// The customers walk the navigation graph's straight hops without steering, so
// the town keeps them free of solid scenery; the points the customer code walks
// to directly lie on the ground: spawn, exit, wander points, queues and seats.
TEST_F(OutdoorLevels, TownLayoutAgreesWithTheCustomerGraph)
{
    const Graph g = LoadGraph();
    ASSERT_FALSE(g.nodes.empty());
    ASSERT_FALSE(g.hops.empty());
    auto node = [&](float x, float z) {
        for (const Vec3& n : g.nodes)
            if (std::fabs(n.x - x) < 1.0f && std::fabs(n.z - z) < 1.0f)
                return true;
        return false;
    };
    // Spawn, exit and the four wander points of the customer states are nodes.
    for (const Vec3& p : {Vec3(1960, 143, 5555), Vec3(1300, 143, 5555), Vec3(1350, 55, 550), Vec3(800, 55, 5400),
                          Vec3(-1350, 55, 150), Vec3(-1000, 55, 1700)})
        EXPECT_TRUE(node(p.x, p.z)) << p.x << ", " << p.z;

    for (const char* name : {"Exterior", "ExteriorZone4"})
    {
        SCOPED_TRACE(name);
        Level* level = L(name);
        const Solids s = SolidsOf(level);
        for (std::size_t i = 0; i < g.nodes.size(); ++i)
            EXPECT_EQ(Blocked(s, g.nodes[i].x, g.nodes[i].z, 60.0f), "") << g.names[i];
        for (auto [a, b] : g.hops)
            for (const Footprint& w : s.walls)
                EXPECT_GE(Distance(w, g.nodes[a], g.nodes[b]), 100.0f)
                    << w.name << " on the walkway " << g.names[a] << " - " << g.names[b];

        int queues = 0, seats = 0;
        ForEachEntity(level, [&](Scene& scene, Entity& e) {
            if (auto* q = ScriptOf<ShopQueueBehaviour>(&e))
            {
                ++queues;
                EXPECT_GT(q->MaxCount, 0.0f) << e.name;
                Vec3 out = q->StartPos - q->EndPos;
                out = q->StartPos + out * (200.0f / std::hypot(out.x, out.z));
                for (const Vec3& p : {q->Support, q->EndPos, q->StartPos, out})
                    EXPECT_EQ(Blocked(s, p.x, p.z, 40.0f), "") << e.name << " at " << p.x << ", " << p.z;
                // The queue walks a straight line to the counter and on past it.
                for (const Footprint& w : s.walls)
                    EXPECT_GE(Distance(w, q->EndPos, out), 40.0f) << e.name << " blocked by " << w.name;
            }
            if (auto* seat = ScriptOf<SeatBehaviour>(&e))
            {
                ++seats;
                EXPECT_EQ(scene.name, "Scn1");
                EXPECT_GT(std::hypot(seat->direction.x, seat->direction.z), 0.0f) << e.name;
                const Vec3& p = e.GetComponent<Transform>()->trans_;
                EXPECT_EQ(Blocked(s, p.x, p.z, 40.0f), "") << e.name;
                EXPECT_FALSE(e.HasComponent<ColliderComponent>()) << e.name << " is sat in";
            }
        });
        EXPECT_GE(queues, 1);
        EXPECT_GE(seats, 1);
    }
}

// From stage 3 the game swaps the meat shop's model, sizes the entity to the new
// model and puts it at height 425: the ground lies where those models then stand,
// and the first stages' shop stands on it too.
TEST_F(OutdoorLevels, MeatShopStandsOnTheGroundAtEveryStage)
{
    Entity* shop = Find(L("Exterior"), "Scn1", "MeatShopBuilding");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Tagged(*shop, "MeatShop"));
    const Transform& t = *shop->GetComponent<Transform>();
    const Solids s = SolidsOf(L("Exterior"));
    auto floor = std::find_if(s.floors.begin(), s.floors.end(),
                              [&](const Footprint& f) { return Inside(f, t.trans_.x, t.trans_.z); });
    ASSERT_NE(floor, s.floors.end());
    EXPECT_NEAR(t.trans_.y - t.sca_.y * 0.5f, floor->top, 1.0f);
    for (const char* name : {"Zone4_MeatShop_Lvl2.lmf", "Zone4_MeatShop_Lvl3.lmf"})
    {
        const Model* model = GraphicsSystem::Instance().FindModel(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_NEAR(425.0f - (model->boundsMax.y - model->boundsMin.y) * 0.5f, floor->top, 5.0f) << name;
    }
}
// The final cutscene turns the fade overlay black for good and shows its
// picture and then the ending over it: both must be drawn in front of the
// overlay (a smaller depth is nearer), which itself covers the rest.
TEST_F(OutdoorLevels, EndingAndCutsceneAreDrawnInFrontOfTheBlackOverlay)
{
    Level* town = L("Exterior");
    Entity* overlay = Find(town, "ShopUI", "FadeInOut");
    ASSERT_NE(overlay, nullptr);
    const float fade = overlay->GetComponent<UIRenderer>()->m_depth;
    float nearestOther = 1.0f;
    std::set<std::string> front = {"Cutscene", "VictoryGlow", "VictoryImage", "CreditsImage", "Credits", "ContinueImage"};
    ForEachEntity(town, [&](Scene&, Entity& e) {
        float depth = 0.0f;
        if (const UIRenderer* r = e.GetComponent<UIRenderer>())
            depth = r->m_depth;
        else if (const FontComponent* f = e.GetComponent<FontComponent>())
            depth = f->m_depth;
        else
            return;
        // The pause menu asks in front of every screen it pauses, these too.
        const bool pause = e.name.rfind("Pause", 0) == 0;
        if (front.count(e.name) || pause)
            EXPECT_LT(depth, fade) << e.name << " is behind the overlay";
        else if (&e != overlay)
            nearestOther = std::min(nearestOther, depth);
        if (pause)
            EXPECT_LT(depth, Find(town, "DialogueUI", "Cutscene")->GetComponent<UIRenderer>()->m_depth)
                << e.name << " is behind the intro's picture";
    });
    EXPECT_LT(fade, nearestOther) << "the overlay must cover the HUD, the other menus and the dialogue";
}
} // namespace
