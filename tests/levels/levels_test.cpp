// The shipped levels as the scripts find them: each loads from Data/ without
// an error record, and holds the names, tags, scripts and child layouts the
// code looks up.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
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
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnBBQPrep.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "tests/support/EngineTables.h"
#include "tests/support/GLContext.h"
#include "tests/support/TempFolder.h"
#include "tools/levels/LevelGen.h"

namespace
{
// Every level of this table loads once per test program.
class Levels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(GLContext::EnsureWindow());
        LoadEngineTables();
    }

    static void TearDownTestSuite()
    {
        for (auto& [name, level] : loaded)
            level->Destroy();
        loaded.clear();
        TagRegistry::Instance().ClearEntities();
    }

    // The level, loaded the way a level change loads it; the error records
    // its load added go to `records`.
    static Level* Get(const std::string& name)
    {
        auto it = loaded.find(name);
        if (it != loaded.end())
            return it->second;
        const std::size_t before = ErrorLog::Instance().m_records.size();
        XMLHandle file;
        Level* level = Level::Create(name);
        if (file.Open("Data/Levels/" + name + ".xml", "Level", XMLFlags::Read))
            level->LoadScenes(file);
        const auto& all = ErrorLog::Instance().m_records;
        for (std::size_t i = before; i < all.size(); ++i)
            records[name].push_back(all[i].m_message);
        loaded[name] = level;
        return level;
    }

    static std::vector<Entity*> All(Level* level, const std::string& sceneName = "")
    {
        std::vector<Entity*> out;
        for (Scene& scene : level->scenes)
            if (sceneName.empty() || scene.name == sceneName)
                for (auto& [id, record] : scene.entities)
                    if (Entity* e = record.handle.Get<Entity>())
                        out.push_back(e);
        return out;
    }

    static Entity* Named(Level* level, const std::string& name, const std::string& sceneName = "")
    {
        for (Entity* e : All(level, sceneName))
            if (e->name == name)
                return e;
        return nullptr;
    }

    static bool HasTag(const Entity* e, const std::string& tag)
    {
        const std::int32_t index = TagRegistry::Instance().GetTagIndex(tag);
        return index < TagRegistry::TagCount && e->tags.count(index) != 0;
    }

    static bool HasScript(Entity* e, const std::string& script)
    {
        ScriptComponent* sc = e->GetComponent<ScriptComponent>();
        return sc && sc->GetScript(script) != nullptr;
    }

    static std::vector<Entity*> Children(Entity* e)
    {
        std::vector<Entity*> out;
        if (HierarchyComponent* h = e ? e->GetComponent<HierarchyComponent>() : nullptr)
            for (const Handle& child : h->children)
                out.push_back(child.Get<Entity>());
        return out;
    }

    static inline std::map<std::string, Level*> loaded;
    static inline std::map<std::string, std::vector<std::string>> records;
};

// (level, entity, tag it carries, script it carries, least number of children);
// empty fields are not checked.
struct Need
{
    const char* level;
    const char* entity;
    const char* tag;
    const char* script;
    int children;
};

const Need kNeeds[] = {
    {"Splash", "Splash", "", "SplashScreenBehaviour", 0},
    {"Splash", "FadeInOut", "FadeInOut", "FadeInOutBehaviour", 0},
    {"MainMenu", "MainMenuCanvas", "", "MenuCanvasBehaviour", 5},
    {"MainMenu", "NewGame", "Button", "MainMenuBehaviour", 0},
    {"MainMenu", "LoadGame", "Button", "MainMenuBehaviour", 0},
    {"MainMenu", "Options", "Button", "MainMenuBehaviour", 0},
    {"MainMenu", "Credits", "Button", "MainMenuBehaviour", 0},
    {"MainMenu", "Quit", "Button", "MainMenuBehaviour", 0},
    {"MainMenu", "ConfirmMenu", "ConfirmMenu", "MenuCanvasBehaviour", 2},
    {"MainMenu", "ConfirmYes", "Button", "ConfirmMenuBehaviour", 0},
    {"MainMenu", "ConfirmNo", "Button", "ConfirmMenuBehaviour", 0},
    {"MainMenu", "NewGameConfirmMenu", "NewGameConfirmMenu", "MenuCanvasBehaviour", 2},
    {"MainMenu", "NewConfirmYes", "Button", "NewGameConfirmMenuBehaviour", 0},
    {"MainMenu", "NewConfirmNo", "Button", "NewGameConfirmMenuBehaviour", 0},
    {"MainMenu", "LoadConfirmMenu", "LoadGameConfirmMenu", "MenuCanvasBehaviour", 2},
    {"MainMenu", "LoadConfirmYes", "Button", "LoadGameConfirmMenuBehaviour", 0},
    {"MainMenu", "LoadConfirmNo", "Button", "LoadGameConfirmMenuBehaviour", 0},
    {"MainMenu", "OptionsScreen", "OptionsScreen", "MenuCanvasBehaviour", 6},
    {"MainMenu", "SFX", "Button", "OptionsScreenBehaviour", 0},
    {"MainMenu", "BGM", "Button", "OptionsScreenBehaviour", 0},
    {"MainMenu", "Fullscreen", "Button", "OptionsScreenBehaviour", 0},
    {"MainMenu", "CreditsScreen", "CreditsScreen", "MenuCanvasBehaviour", 1},
    {"MainMenu", "CreditsBack", "Button", "CreditsScreenBehaviour", 0},
    {"MainMenu", "FadeInOut", "FadeInOut", "FadeInOutBehaviour", 0},
    // The kitchen: the player with its children beside the stations and hands.
    {"Interior", "Player", "Player", "PlayerController", 4},
    {"Interior", "PlayerFront", "", "PlayerFrontBehaviour", 0},
    {"Interior", "PlayerFrontHands", "", "PlayerFrontHandsBehaviour", 0},
    {"Interior", "PlayerLookAtTarget", "", "", 0},
    {"Interior", "PlayerCamera", "", "CameraController", 0},
    {"Interior", "IngredientsTable", "IngredientsTable", "InteriorInventory", 6},
    {"Interior", "ChoppingTable", "ChoppingTable", "InteriorInventory", 1},
    {"Interior", "Stove", "Stove", "InteriorInventory", 1},
    {"Interior", "BBQTable", "BBQTable", "InteriorInventory", 1},
    {"Interior", "BBQPit", "BBQPit", "", 1},
    {"Interior", "BBQSkewerOnTable", "BBQSkewerOnTable", "", 1},
    {"Interior", "BBQFire", "BBQFireLight", "", 0},
    {"Interior", "PanBase", "PanBase", "", 0},
    {"Interior", "FryingPanCenter", "FryingPanCenter", "", 0},
    {"Interior", "StoveFlame", "", "StoveFlameBehaviour", 0},
    {"Interior", "IngredientsRH", "", "HandBehaviourIT", 1},
    {"Interior", "TableRH", "", "HandBehaviour", 1},
    {"Interior", "StoveRH", "", "HandBehaviour", 1},
    {"Interior", "BBQTableRH", "", "HandBehaviour", 1},
    {"Interior", "BBQTableLH", "", "HandBehaviour", 1},
    {"Interior", "Shelf", "RecipeShelfUI", "", 0},
    {"Interior", "Fridge", "Fridge", "", 0},
    {"Interior", "Bed", "Bed", "", 0},
    {"Interior", "Door", "Door", "LevelChangeTrigger", 0},
    {"Interior", "ChoppingTableCamera", "", "", 0},
    {"Interior", "FadeInOut", "FadeInOut", "FadeInOutBehaviour", 0},
    {"Interior", "PauseMenu", "PauseMenu", "PauseBehaviour", 4},
    {"Interior", "Clock", "Clock", "ClockBehaviour", 5},
    {"Interior", "HeartBar", "HeartBar", "HeartBarBehaviour", 6},
    {"Interior", "MoneyUI", "MoneyUI", "MoneyUIBehaviour", 1},
    {"Interior", "Message", "Message", "PhoneBehaviour", 3},
    {"Interior", "EndDaySummary", "EndDaySummary", "EndDaySummaryBehaviour", 1},
    {"Interior", "EndDayNotice", "EndDayNotice", "", 1},
    {"Interior", "EndDayNoticeImage", "", "EndDayNoticeBehaviour", 0},
    {"Interior", "CookingResult", "CookingResult", "", 6},
    {"Interior", "CookingResultStar", "", "CookingRatingBehaviour", 5},
    {"Interior", "CountDown", "CountDownDisplay", "CountDownBehaviour", 0},
    {"Interior", "RecipeTimer", "RecipeTimer", "RecipeTimerBehaviour", 2},
    {"Interior", "RecipeTimerBG", "RecipeTimerBG", "", 1},
    {"Interior", "RecipeShelfMenu", "RecipeShelfMenu", "MenuCanvasBehaviour", 0},
    {"Interior", "RecipeInfo", "RecipeInfo", "MenuCanvasBehaviour", 0},
    {"Interior", "Binder", "", "", 0},
    {"Interior", "RecipeTimingFont", "", "", 0},
    {"Interior", "RecipeRatingFont", "", "", 0},
    {"Interior", "FridgeMenu", "FridgeMenu", "MenuCanvasBehaviour", 0},
    {"Interior", "ConfirmFinishCookingPanel", "", "", 0},
    {"Interior", "LevelChangeNotification", "", "", 0},
    {"Interior", "InteriorDoorMarker", "", "", 0},
};

// The entity references a few classes save after their variable list.
bool SavedOutsideTheList(const std::string& script, const std::string& entry)
{
    static const std::set<std::pair<std::string, std::string>> entries = {
        {"ClearSight", "player"},
        {"CameraController", "player"},
        {"PlayerController", "playerCamera"},
        {"PlayerFrontBehaviour", "player"},
    };
    return entries.count({script, entry}) != 0;
}

const char* const kLevels[] = {"Splash", "MainMenu", "Interior"};
} // namespace

TEST_F(Levels, EachLoadsWithoutAnErrorRecord)
{
    for (const char* name : kLevels)
    {
        Level* level = Get(name);
        EXPECT_FALSE(level->scenes.empty()) << name;
        EXPECT_FALSE(All(level).empty()) << name;
        for (const std::string& message : records[name])
            ADD_FAILURE() << name << ": " << message;
    }
}

TEST_F(Levels, HoldWhatTheCodeLooksUp)
{
    for (const Need& need : kNeeds)
    {
        SCOPED_TRACE(std::string(need.level) + " / " + need.entity);
        Entity* e = Named(Get(need.level), need.entity);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(!*need.tag || HasTag(e, need.tag)) << "no tag " << need.tag;
        EXPECT_TRUE(!*need.script || HasScript(e, need.script)) << "no script " << need.script;
        EXPECT_GE(static_cast<int>(Children(e).size()), need.children);
    }
}

// Every script variable the data sets is one its class declares: a
// misspelt name would be dropped without a word on load.
TEST_F(Levels, ScriptVariablesInTheDataAreDeclared)
{
    for (const char* name : kLevels)
    {
        // The variables of each class, as a loaded script of it saves them.
        // Each variable with the attributes its value is saved in (a scalar in
        // one named after it, a vector in x, y, z, w).
        std::map<std::string, std::map<std::string, std::set<std::string>>> declared;
        auto variablesOf = [&](const std::string& script) -> const std::map<std::string, std::set<std::string>>& {
            auto it = declared.find(script);
            if (it != declared.end())
                return it->second;
            auto& names = declared[script];
            for (Entity* e : All(Get(name)))
            {
                ScriptComponent* sc = e->GetComponent<ScriptComponent>();
                Script* s = sc ? sc->GetScript(script) : nullptr;
                if (!s)
                    continue;
                XMLHandle saved;
                saved.Open("LevelsTestSaved", "Saved", XMLFlags::InMemory);
                s->Serialize(saved);
                for (XMLHandle child : saved.Children())
                    for (pugi::xml_attribute a = child.node.first_attribute(); a; a = a.next_attribute())
                        names[child.Name()].insert(a.name());
                saved.RemoveChildren();
                break;
            }
            return names;
        };
        pugi::xml_document levelFile;
        ASSERT_TRUE(levelFile.load_file((std::string("Data/Levels/") + name + ".xml").c_str())) << name;
        for (pugi::xml_node sceneName : levelFile.child("Level").children())
        {
            pugi::xml_document scene;
            const std::string path = std::string("Data/Scenes/") + name + "_" + sceneName.name() + ".xml";
            ASSERT_TRUE(scene.load_file(path.c_str())) << path;
            for (pugi::xml_node entity : scene.child("Scene").children())
            {
                for (pugi::xml_node script : entity.child("ComponentList").child("ScriptComponent").children())
                {
                    for (pugi::xml_node variable : script.children())
                    {
                        const auto& variables = variablesOf(script.name());
                        auto it = variables.find(variable.name());
                        if (it == variables.end())
                        {
                            EXPECT_TRUE(SavedOutsideTheList(script.name(), variable.name()))
                                << path << ": " << entity.attribute("Name").as_string() << " sets " << script.name()
                                << "::" << variable.name() << ", which the class does not declare";
                            continue;
                        }
                        // A scalar given as a vector (or the reverse) would not be read at all.
                        for (pugi::xml_attribute a = variable.first_attribute(); a; a = a.next_attribute())
                            EXPECT_TRUE(it->second.count(a.name()))
                                << path << ": " << entity.attribute("Name").as_string() << " gives " << script.name()
                                << "::" << variable.name() << " an attribute \"" << a.name()
                                << "\" it is not read from";
                    }
                }
            }
        }
    }
}

// Every component variable the data sets is one the component reads, in the
// form it reads it.
TEST_F(Levels, ComponentVariablesInTheDataAreRead)
{
    for (const char* name : kLevels)
    {
        // Per component type, its variables and their attributes as a loaded entity saves them.
        std::map<std::string, std::map<std::string, std::set<std::string>>> saved;
        for (Entity* e : All(Get(name)))
        {
            XMLHandle document;
            document.Open("LevelsTestEntity", "Saved", XMLFlags::InMemory);
            XMLHandle element = document.GetOrAddChild("Entity", 1);
            e->Serialize(element);
            for (XMLHandle component : element.Child("ComponentList").Children())
                for (XMLHandle variable : component.Children())
                    for (pugi::xml_attribute a = variable.node.first_attribute(); a; a = a.next_attribute())
                        saved[component.Name()][variable.Name()].insert(a.name());
            document.RemoveChildren();
        }
        pugi::xml_document levelFile;
        ASSERT_TRUE(levelFile.load_file((std::string("Data/Levels/") + name + ".xml").c_str())) << name;
        for (pugi::xml_node sceneName : levelFile.child("Level").children())
        {
            pugi::xml_document scene;
            const std::string path = std::string("Data/Scenes/") + name + "_" + sceneName.name() + ".xml";
            ASSERT_TRUE(scene.load_file(path.c_str())) << path;
            for (pugi::xml_node entity : scene.child("Scene").children())
            {
                for (pugi::xml_node component : entity.child("ComponentList").children())
                {
                    const std::string type = component.name();
                    if (type == "ScriptComponent" || type == "HierarchyComponent" || type == "SoundComponent")
                        continue;
                    for (pugi::xml_node variable : component.children())
                    {
                        for (pugi::xml_attribute a = variable.first_attribute(); a; a = a.next_attribute())
                            EXPECT_TRUE(saved[type][variable.name()].count(a.name()))
                                << path << ": " << entity.attribute("Name").as_string() << " sets " << type
                                << "::" << variable.name() << "/" << a.name() << ", which the component does not read";
                    }
                }
            }
        }
    }
}

// The main menu's canvases find each other through these layouts.
TEST_F(Levels, MainMenuLayouts)
{
    Level* level = Get("MainMenu");
    Entity* camera = Named(level, "MainMenuCam");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<Camera>()->cam_name, "MainMenuCam");

    // Options children 3, 4, 5: music bar, effect bar (sheets), the tick.
    const std::vector<Entity*> options = Children(Named(level, "OptionsScreen"));
    ASSERT_GE(options.size(), 6u);
    for (std::size_t i = 3; i < 6; ++i)
        ASSERT_NE(options[i]->GetComponent<UIRenderer>(), nullptr) << i;
    EXPECT_TRUE(options[3]->GetComponent<UIRenderer>()->Animated);
    EXPECT_TRUE(options[4]->GetComponent<UIRenderer>()->Animated);
    EXPECT_EQ(options[3]->name, "MusicBar");
    EXPECT_EQ(options[4]->name, "EffectBar");

    // Only "LoadGame" loads; the others start a new game when they act.
    for (const char* button : {"NewGame", "LoadGame"})
    {
        Script* s = Named(level, button)->GetComponent<ScriptComponent>()->GetScript("MainMenuBehaviour");
        XMLHandle saved;
        saved.Open("LevelsTestButton", "Saved", XMLFlags::InMemory);
        s->Serialize(saved);
        EXPECT_EQ(saved.Child("isNewGame").Attribute("isNewGame").as_bool(), std::string(button) == "NewGame")
            << button;
        saved.RemoveChildren();
    }

    // Hidden canvases start hidden: nothing of them is drawn before they open.
    for (const char* canvas :
         {"ConfirmMenu", "NewGameConfirmMenu", "LoadConfirmMenu", "OptionsScreen", "CreditsScreen"})
    {
        Entity* c = Named(level, canvas);
        EXPECT_FALSE(c->GetComponent<UIRenderer>()->m_active) << canvas;
        for (Entity* child : Children(c))
            EXPECT_FALSE(child->GetComponent<UIRenderer>()->m_active) << canvas << "/" << child->name;
    }
}

// Every level the player can be in fades through one overlay that covers
// everything else drawn.
TEST_F(Levels, FadeOverlayCoversTheScreen)
{
    for (const char* name : kLevels)
    {
        SCOPED_TRACE(name);
        Entity* fade = Named(Get(name), "FadeInOut");
        ASSERT_NE(fade, nullptr);
        UIRenderer* sprite = fade->GetComponent<UIRenderer>();
        ASSERT_NE(sprite, nullptr);
        const Transform* t = fade->GetComponent<Transform>();
        EXPECT_GE(t->sca_.x, 1600.0f);
        EXPECT_GE(t->sca_.y, 900.0f);
        for (Entity* other : All(Get(name)))
        {
            UIRenderer* u = other->GetComponent<UIRenderer>();
            EXPECT_TRUE(other == fade || !u || u->m_depth > sprite->m_depth) << other->name << " lies over the fade";
        }
    }
}

namespace
{
// (level, tag): some entity of the level carries it; the code finds these by tag alone.
const std::pair<const char*, const char*> kTagged[] = {
    {"Interior", "AToEnter"},
    {"Interior", "XToDrop"},
    {"Interior", "BToExit"},
    {"Interior", "XToFinish"},
    {"Interior", "PrepInstructions"},
    {"Interior", "ChoppingChargeBar"},
    {"Interior", "ChoppingChargeBarBackground"},
    {"Interior", "BBQChargeBar"},
    {"Interior", "BBQChargeBarBackground"},
    {"Interior", "RotateCTCamera"},
    {"Interior", "FireBar"},
    {"Interior", "FireBarArrow"},
    {"Interior", "CTChopper"},
    {"Interior", "CTKnife"},
    {"Interior", "FryingPan"},
    {"Interior", "StovePlate1"},
    {"Interior", "StovePlate2"},
    {"Interior", "StoveSpatula"},
    {"Interior", "StoveSalt"},
    {"Interior", "StovePepper"},
    {"Interior", "StoveSugar"},
    {"Interior", "BBQPlate2"},
    {"Interior", "BBQPlate3"},
    {"Interior", "Heart1"},
    {"Interior", "Heart5"},
    {"Interior", "IgnoreTransparency"},
};

// The world position of an entity once its parents have placed it.
Vec3 WorldOf(Entity* e)
{
    Entity* root = e;
    while (HierarchyComponent* h = root->GetComponent<HierarchyComponent>())
    {
        Entity* parent = h->parent.Get<Entity>();
        if (!parent)
            break;
        root = parent;
    }
    if (HierarchyComponent* h = root->GetComponent<HierarchyComponent>())
        h->UpdateWorldTransform(true);
    return e->GetComponent<Transform>()->trans_;
}

bool Inside(const Vec3& p, const Vec3& low, const Vec3& high)
{
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z;
}
} // namespace

TEST_F(Levels, TaggedEntitiesTheCodeFindsByTag)
{
    for (const auto& [name, tag] : kTagged)
    {
        bool found = false;
        for (Entity* e : All(Get(name)))
            found = found || HasTag(e, tag);
        EXPECT_TRUE(found) << name << ": nothing tagged " << tag;
    }
}

// The tutorial goes on only through its dialogues: each the code does not
// open itself needs a trigger the player can walk into, and the butcher's
// (after which the walk is stopped) plays over his shop screen, so it sits
// on the zone that opens the shop.
TEST_F(Levels, TutorialDialoguesHaveTheirTriggers)
{
    constexpr int openedByTheKitchen[] = {8, 9, 10, 11};
    std::map<int, std::vector<Entity*>> triggers;
    for (const char* name : {"Exterior", "ExteriorZone1", "Interior"})
        for (Entity* e : All(Get(name)))
            if (ScriptComponent* sc = e->GetComponent<ScriptComponent>())
                if (auto* talk = sc->GetScript<DialogueBehaviour>(); talk && talk->DialogueCat == 0)
                    triggers[talk->DialogueSeq].push_back(e);
    for (int sequence = 0; sequence <= 18; ++sequence)
        if (std::find(std::begin(openedByTheKitchen), std::end(openedByTheKitchen), sequence) ==
            std::end(openedByTheKitchen))
            EXPECT_FALSE(triggers[sequence].empty()) << "nothing opens tutorial dialogue " << sequence;
    for (Entity* butcher : triggers[3])
        EXPECT_TRUE(HasScript(butcher, "ShopBehaviour2")) << butcher->name;
    // The kitchen's first words start as the player comes in at the door.
    ASSERT_FALSE(triggers[7].empty());
    Entity* welcome = triggers[7].front();
    EXPECT_TRUE(welcome->GetComponent<ScriptComponent>()->GetScript<DialogueBehaviour>()->ForceStart);
    const Transform* zone = welcome->GetComponent<Transform>();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_LT(std::abs(zone->trans_[axis] - Vec3(-361.0f, 101.5f, 398.0f)[axis]), zone->sca_[axis] * 0.5f)
            << "the door's entry point lies outside the zone on axis " << axis;
}

// Text is drawn in a shipped font: the engine's default font is not one, so
// every text of the scenes and of the spawned templates names its font.
TEST(ShippedText, EveryTextNamesAShippedFont)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"Data/Scenes", "Data/Archetypes"})
        for (const auto& file : fs::directory_iterator(folder))
        {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(file.path().c_str())) << file.path();
            for (const pugi::xpath_node& node : doc.select_nodes("//FontComponent"))
            {
                const std::string font = node.node().child("m_fontName").attribute("m_fontName").as_string();
                EXPECT_FALSE(font.empty()) << file.path() << ": a text without its font";
                EXPECT_TRUE(font.empty() || fs::exists(fs::path("Data/Font") / font))
                    << file.path() << ": no font " << font;
            }
        }
}

// Scripts that look names up in their own scene, references that resolve
// only inside one file, and colliders that meet only inside one scene.
TEST_F(Levels, KitchenSceneKeepsThePlayerWithWhatItMeets)
{
    Level* level = Get("Interior");
    for (const char* name :
         {"Player", "PlayerFront", "PlayerCamera", "TableRH", "StoveRH", "BBQTableRH", "BBQTableLH", "IngredientsRH",
          "Door", "IngredientsTable", "ChoppingTable", "Stove", "BBQTable", "Bed", "Fridge", "Shelf", "Floor"})
        EXPECT_NE(Named(level, name, "Main"), nullptr) << name << " is not in the scene \"Main\"";
    // The overlay and the money feedback's scene.
    EXPECT_NE(Named(level, "FadeInOut", "Scn2"), nullptr);
    EXPECT_TRUE(HasScript(Named(level, "BBQTableLH"), "HandBehaviour"));
    const Entity* door = Named(level, "Door");
    ASSERT_NE(door->GetComponent<ColliderComponent>(), nullptr);
}

// The places the code puts things at are free floor, and the spots and
// hands lie where the hands' hard-coded ranges reach.
TEST_F(Levels, KitchenPlacesFitTheHardCodedCoordinates)
{
    Level* level = Get("Interior");
    // Solid boxes of the scene (ghosts and the player's own colliders aside).
    struct Box
    {
        std::string name;
        Vec3 low, high;
    };
    std::vector<Box> solids;
    for (Entity* e : All(level, "Main"))
    {
        ColliderComponent* c = e->GetComponent<ColliderComponent>();
        if (!c || c->ghost || e->name.rfind("Player", 0) == 0)
            continue;
        const Vec3 p = WorldOf(e) + c->offset_;
        const Vec3 s = c->scale_ * e->GetComponent<Transform>()->sca_;
        solids.push_back({e->name, p - s * 0.5f, p + s * 0.5f});
        // Thicker than a body at 1000 units a second moves in one capped step.
        EXPECT_GT(std::min({s.x, s.y, s.z}), 1000.0f * 0.064f * 0.25f) << e->name;
    }
    // The player's box (half width 33, half height 82.5, half depth 30) at
    // the door, the wake spot and the recipe start touches nothing solid but
    // the floor it stands on.
    const Vec3 half(33.25f, 82.5f, 29.64f);
    for (const Vec3& at : {Vec3(-361.0f, 101.5f, 398.0f), Vec3(374.818f, 101.5f, 290.31f), Vec3(0.0f, 101.5f, -82.0f)})
        for (const Box& b : solids)
        {
            const Vec3 low = at - half + Vec3(0, 1, 0), high = at + half;
            const bool overlap = low.x < b.high.x && high.x > b.low.x && low.y < b.high.y && high.y > b.low.y &&
                                 low.z < b.high.z && high.z > b.low.z;
            EXPECT_FALSE(overlap) << "(" << at.x << ", " << at.z << ") runs into " << b.name;
        }
    Entity* floor = Named(level, "Floor");
    EXPECT_NEAR(WorldOf(floor).y + 0.5f * floor->GetComponent<Transform>()->sca_.y, 101.5f - 82.5f, 0.01f);

    // The ingredients hand reaches x -75..76, z -27..94.5: every spot is there.
    const std::vector<Entity*> spots = Children(Named(level, "IngredientsTable"));
    ASSERT_GE(spots.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(Inside(WorldOf(spots[i]), Vec3(-75, 0, -27), Vec3(76, 200, 94.5f))) << spots[i]->name;
    // Cut pieces fall at (-200, 113, -440): on the chopping table, within the
    // chopping hand's x -286.2..-110.7 and z -470..-410.
    EXPECT_TRUE(Inside(WorldOf(Named(level, "TableRH")), Vec3(-286.2f, 0, -470), Vec3(-110.7f, 300, -410)));
    Entity* table = Named(level, "ChoppingTable");
    const float top = WorldOf(table).y + 0.5f * table->GetComponent<Transform>()->sca_.y;
    EXPECT_LE(top, 113.0f);
    EXPECT_GE(top, 100.0f);
    // The barbecue hand works along z -140..-10.
    const Vec3 bbq = WorldOf(Named(level, "BBQTableRH"));
    EXPECT_GE(bbq.z, -140.0f);
    EXPECT_LE(bbq.z, -10.0f);
}

// The chopping and stove hands touch food only with the tool lowered: a
// collider on at rest meets the food as it is put down, which takes the
// knife's first touch and counts a chopper blow that was never struck. The
// barbecue hands find their skewers by touch and keep theirs on.
TEST_F(Levels, KitchenToolHandsTouchOnlyWithTheToolDown)
{
    Level* level = Get("Interior");
    for (const auto& [name, on] : {std::pair{"TableRH", false}, std::pair{"StoveRH", false},
                                   std::pair{"BBQTableRH", true}, std::pair{"BBQTableLH", true}})
    {
        const Entity* hand = Named(level, name);
        ASSERT_NE(hand, nullptr) << name;
        const ColliderComponent* collider = hand->GetComponent<ColliderComponent>();
        ASSERT_NE(collider, nullptr) << name;
        EXPECT_EQ(collider->active, on) << name;
    }
}

// Food put down at the barbecue table goes onto the table's first free
// spot, and the D-pad and the side panel take it from the plates by tag: the
// table's spots must be those plates, lying on its top, or the skewer never
// gets a piece and the skewer recipe cannot be finished.
TEST_F(Levels, BarbecueFoodIsPutDownOnThePlatesItIsTakenFrom)
{
    Level* level = Get("Interior");
    Entity* table = Named(level, "BBQTable");
    ASSERT_NE(table, nullptr);
    std::set<std::string> buttonTags;
    for (Entity* e : All(level))
        if (ScriptComponent* sc = e->GetComponent<ScriptComponent>())
            if (auto* button = sc->GetScript<SpawnFoodOnBBQPrep>())
                buttonTags.insert(button->plateTag);
    EXPECT_EQ(buttonTags, (std::set<std::string>{"BBQPlate2", "BBQPlate3"}));

    const std::vector<Entity*> spots = Children(table);
    ASSERT_EQ(spots.size(), 2u);
    // Each spot is the first entity of a plate tag (what the code reads), in
    // the order the D-pad names them: the first food goes to "BBQPlate2".
    const char* order[] = {"BBQPlate2", "BBQPlate3"};
    Entity* tagged[2] = {nullptr, nullptr};
    for (Entity* e : All(level))
        for (int i = 0; i < 2; ++i)
            if (!tagged[i] && HasTag(e, order[i]))
                tagged[i] = e;
    const Transform* t = table->GetComponent<Transform>();
    const Vec3 middle = WorldOf(table);
    const float top = middle.y + 0.5f * t->sca_.y;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(spots[i], tagged[i]) << "the table's spot " << i << " is not the first " << order[i];
        EXPECT_TRUE(HasScript(spots[i], "SpawnPointBehaviour")) << spots[i]->name;
        const ColliderComponent* c = spots[i]->GetComponent<ColliderComponent>();
        ASSERT_NE(c, nullptr) << spots[i]->name;
        EXPECT_TRUE(c->ghost) << spots[i]->name;
        // On the top (the table is turned a quarter: its length runs along z),
        // clear of the skewer in the middle and within reach of the camera.
        const Vec3 at = WorldOf(spots[i]);
        const float halfHeight = 0.5f * c->scale_.y * spots[i]->GetComponent<Transform>()->sca_.y;
        EXPECT_LT(at.y - halfHeight, top) << spots[i]->name << " does not reach down to the top";
        EXPECT_GT(at.y + halfHeight, top) << spots[i]->name << " lies under the top";
        EXPECT_LT(std::fabs(at.x - middle.x), 0.5f * t->sca_.z) << spots[i]->name << " is off the table";
        EXPECT_LT(std::fabs(at.z - middle.z), 0.5f * t->sca_.x) << spots[i]->name << " is off the table";
        EXPECT_GT(std::fabs(at.z - middle.z), 40.0f) << spots[i]->name << " lies under the skewer";
    }
    // No more food is put down than there are plates.
    const auto* inventory = table->GetComponent<ScriptComponent>()->GetScript<InteriorInventory>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->maxSlots, static_cast<int>(spots.size()));
}

// The table's skewer is filled by the left hand and emptied by the game
// controller: a trigger on its places would free one as soon as a piece
// dropped out of it, and the skewer would never fill. A finished skewer
// rests across the pit (which stops it and, by its tag, cooks what touches
// it), clear of its neighbours, and the right hand reaches each one.
TEST_F(Levels, BarbecueSkewersFillRestOnThePitAndMeetTheRightHand)
{
    Level* level = Get("Interior");
    const std::vector<Entity*> places = Children(Named(level, "BBQSkewerOnTable"));
    ASSERT_EQ(places.size(), 4u);
    for (Entity* place : places)
    {
        EXPECT_TRUE(HasScript(place, "SpawnPointBehaviour")) << place->name;
        EXPECT_EQ(place->GetComponent<ColliderComponent>(), nullptr) << place->name;
    }

    Entity* pit = Named(level, "BBQPit");
    ASSERT_NE(pit, nullptr);
    const ColliderComponent* pitCollider = pit->GetComponent<ColliderComponent>();
    ASSERT_NE(pitCollider, nullptr);
    EXPECT_FALSE(pitCollider->ghost);
    EXPECT_TRUE(pitCollider->Interactable) << "body-less pieces meet the pit only through its own broad phase";
    const float pitTop = WorldOf(pit).y + 0.5f * pit->GetComponent<Transform>()->sca_.y * pitCollider->scale_.y;

    // The skewer's size and turn from its template: a quarter turn lays its
    // length (z) along x.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Data/Archetypes/BBQSkewerFood.xml"));
    const pugi::xml_node t = doc.select_node("/Archetype/BBQSkewerFood/ComponentList/Transform").node();
    const Vec3 size(t.child("sca_").attribute("x").as_float(), t.child("sca_").attribute("y").as_float(),
                    t.child("sca_").attribute("z").as_float());
    const float turn = t.child("rot_").attribute("y").as_float();
    ASSERT_NEAR(std::fabs(turn), 90.0f, 0.01f);
    const Vec3 footprint(size.z, size.y, size.x);

    Entity* hand = Named(level, "BBQTableRH");
    ASSERT_NE(hand, nullptr);
    const Vec3 handAt = WorldOf(hand);
    const Vec3 handSize = hand->GetComponent<Transform>()->sca_ * hand->GetComponent<ColliderComponent>()->scale_;
    const std::vector<Entity*> spots = Children(pit);
    ASSERT_EQ(spots.size(), 4u);
    float lastZ = 1e9f;
    for (Entity* spot : spots)
    {
        const Vec3 at = WorldOf(spot);
        const Vec3 skewer(at.x, pitTop + 0.5f * footprint.y, at.z);
        // The skewer is put 10 above its spot and falls onto the pit: the
        // spot still meets it there.
        const float spotHalf = 0.5f * spot->GetComponent<Transform>()->sca_.y;
        EXPECT_LT(at.y - spotHalf, skewer.y + 0.5f * footprint.y) << spot->name;
        EXPECT_GT(at.y + spotHalf, skewer.y - 0.5f * footprint.y) << spot->name;
        if (lastZ != 1e9f)
        {
            EXPECT_GT(std::fabs(at.z - lastZ), footprint.z) << spot->name << " lies under its neighbour";
        }
        lastZ = at.z;
        // The hand, moved along z within -140..-10, overlaps the skewer.
        const float reachZ = std::clamp(at.z, -140.0f, -10.0f);
        EXPECT_LT(std::fabs(reachZ - at.z), 0.5f * (handSize.z + footprint.z)) << spot->name;
        EXPECT_LT(std::fabs(handAt.x - skewer.x), 0.5f * (handSize.x + footprint.x)) << spot->name;
        EXPECT_LT(std::fabs(handAt.y - skewer.y), 0.5f * (handSize.y + footprint.y)) << spot->name;
    }
}

// A skewer's pieces keep the places along it its template gives them once it
// is built: the factory keeps each child where its world values put it and
// works its local values out from them, so the two must agree (pieces stored
// at the origin and size 1 all came out as unit cubes in the skewer's middle).
TEST_F(Levels, SkewerPiecesKeepTheirPlacesWhenBuilt)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Data/Archetypes/BBQSkewerFood.xml"));
    std::vector<std::pair<Vec3, Vec3>> stored; // each piece's local position and scale
    for (const pugi::xpath_node& n : doc.select_nodes("/Archetype/BBQSkewerFood/ChildrenEntities/*"))
    {
        const pugi::xml_node t = n.node().child("ComponentList").child("Transform");
        auto read = [&](const char* name) {
            const pugi::xml_node v = t.child(name);
            return Vec3(v.attribute("x").as_float(), v.attribute("y").as_float(), v.attribute("z").as_float());
        };
        stored.emplace_back(read("ltrans_"), read("lsca_"));
    }
    ASSERT_EQ(stored.size(), 4u);

    Level* scratch = Level::Create("SkewerScratch");
    Scene* scene = scratch->AddScene("Main");
    Entity* skewer = Factory::Instance().CreateFromArchetype("BBQSkewerFood", *scene).Get<Entity>();
    ASSERT_NE(skewer, nullptr);
    const std::vector<Entity*> pieces = Children(skewer);
    ASSERT_EQ(pieces.size(), stored.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const Transform* t = pieces[i]->GetComponent<Transform>();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR((&t->ltrans_.x)[axis], (&stored[i].first.x)[axis], 1e-3f) << pieces[i]->name;
            EXPECT_NEAR((&t->lsca_.x)[axis], (&stored[i].second.x)[axis], 1e-3f) << pieces[i]->name;
        }
    }
    scratch->Destroy();
}

// The pieces put into the pan are held in a cylinder around the pan's
// middle; without one they are pulled towards the world's origin, out of
// the pan and onto the plate beside it.
TEST_F(Levels, PanPiecesAreHeldAroundThePan)
{
    Level* level = Get("Interior");
    const Entity* centre = Named(level, "FryingPanCenter");
    ASSERT_NE(centre, nullptr);
    const Vec3 middle = WorldOf(const_cast<Entity*>(centre));
    int pieces = 0;
    for (const auto& file : std::filesystem::directory_iterator("Data/Archetypes"))
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.path().c_str())) << file.path();
        const pugi::xml_node bounding = doc.select_node("//ScriptComponent/BoundingBehaviour").node();
        if (!bounding)
            continue;
        ++pieces;
        const std::string name = file.path().filename().string();
        const pugi::xml_node c = bounding.child("Center");
        EXPECT_NEAR(c.attribute("x").as_float(1e9f), middle.x, 5.0f) << name;
        EXPECT_NEAR(c.attribute("z").as_float(1e9f), middle.z, 5.0f) << name;
        // The floor lies below the stove's top, where the pieces come to rest.
        EXPECT_LT(c.attribute("y").as_float(1e9f), 113.0f) << name;
        const float radius = bounding.child("Radius").attribute("Radius").as_float(0.0f);
        EXPECT_GE(radius, 24.0f) << name << ": the pieces fall up to 24 from the middle";
        EXPECT_LE(radius, 40.0f) << name;
        EXPECT_GT(bounding.child("Height").attribute("Height").as_float(0.0f), 20.0f) << name;
    }
    EXPECT_GE(pieces, 14);
}

// Each station camera, placed the way the renderer places a scene camera
// (CameraBase::UpdateView: a pitch below 0 looks down), holds its station's
// whole box in the view at 16:9 and fills a real share of it, and no solid
// box of the kitchen lies between the camera and the station's middle.
TEST_F(Levels, KitchenCamerasSeeTheirStations)
{
    Level* level = Get("Interior");
    // The kitchen's solid boxes, by entity, as axis-aligned bounds (the
    // turned ones are turned by quarters).
    struct Box
    {
        const Entity* entity;
        Vec3 low, high;
    };
    auto boxOf = [](Entity* e) {
        const Transform* t = e->GetComponent<Transform>();
        const ColliderComponent* c = e->GetComponent<ColliderComponent>();
        const Vec3 half = (c ? t->sca_ * c->scale_ : t->sca_) * 0.5f;
        const Mat4 turn = Quat::FromEuler(t->rot_).ToMatrix();
        Box box{e, WorldOf(e), WorldOf(e)};
        for (int i = 0; i < 8; ++i)
        {
            const Vec4 w =
                turn * Vec4((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z, 0);
            const Vec3 p = WorldOf(e) + Vec3(w.x, w.y, w.z);
            box.low = Vec3(std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z));
            box.high = Vec3(std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z));
        }
        return box;
    };
    std::vector<Box> solids;
    for (Entity* e : All(level, "Main"))
        if (const ColliderComponent* c = e->GetComponent<ColliderComponent>(); c && !c->ghost)
            solids.push_back(boxOf(e));
    // Whether the segment from a to b passes through the box (slabs).
    auto crosses = [](const Box& box, const Vec3& a, const Vec3& b) {
        float enter = 0.0f, leave = 1.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float from = (&a.x)[axis], way = (&b.x)[axis] - from;
            const float low = (&box.low.x)[axis], high = (&box.high.x)[axis];
            if (std::fabs(way) < 1e-6f)
            {
                if (from < low || from > high)
                    return false;
                continue;
            }
            float t0 = (low - from) / way, t1 = (high - from) / way;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        return enter < leave;
    };

    const std::pair<const char*, const char*> views[] = {
        {"IngredientsTableCamera", "IngredientsTable"},
        {"ChoppingTableCamera", "ChoppingTable"},
        {"StoveCamera", "Stove"},
        {"BBQTableCamera", "BBQTable"},
    };
    for (const auto& [cameraName, stationName] : views)
    {
        Entity* camera = Named(level, cameraName);
        Entity* station = Named(level, stationName);
        ASSERT_NE(camera, nullptr) << cameraName;
        ASSERT_NE(station, nullptr) << stationName;
        ASSERT_NE(camera->GetComponent<Camera>(), nullptr) << cameraName;
        EXPECT_EQ(camera->GetComponent<Camera>()->cam_name, cameraName);
        const Transform* t = camera->GetComponent<Transform>();
        CameraBase eye;
        eye.position = t->trans_;
        eye.pitch = t->rot_.x;
        eye.yaw = t->rot_.y;
        eye.UpdateView();
        const Mat4 clip =
            GraphicsSystem::Perspective(camera->GetComponent<Camera>()->fieldOfView, 16.0f / 9.0f) * eye.view;
        const Box box = boxOf(station);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < 8; ++i)
        {
            const Vec3 corner(i & 1 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y,
                              i & 4 ? box.high.z : box.low.z);
            const Vec4 c = clip * Vec4(corner, 1.0f);
            ASSERT_GT(c.w, 0.0f) << stationName << " lies behind " << cameraName;
            left = std::min(left, c.x / c.w);
            right = std::max(right, c.x / c.w);
            bottom = std::min(bottom, c.y / c.w);
            top = std::max(top, c.y / c.w);
        }
        EXPECT_TRUE(left >= -1.0f && right <= 1.0f && bottom >= -1.0f && top <= 1.0f)
            << stationName << " runs out of " << cameraName << ": x " << left << ".." << right << ", y " << bottom
            << ".." << top;
        EXPECT_GT((right - left) * (top - bottom) / 4.0f, 0.2f) << stationName << " is small in " << cameraName;
        const Vec3 middle = (box.low + box.high) * 0.5f;
        for (const Box& solid : solids)
        {
            if (solid.entity != station)
            {
                EXPECT_FALSE(crosses(solid, t->trans_, middle))
                    << solid.entity->name << " stands between " << cameraName << " and " << stationName;
            }
        }
    }
}

namespace
{
bool Has(Entity* e, bool (*check)(Entity*))
{
    return e && check(e);
}
bool Font(Entity* e)
{
    return e->GetComponent<FontComponent>() != nullptr;
}
bool Sprite(Entity* e)
{
    return e->GetComponent<UIRenderer>() != nullptr;
}
} // namespace

// The shared screens levels of the town use (shop, menu board, dialogue),
// built by the tool into a fixture level and loaded: the layouts their code
// reads by name and child index.
TEST(SharedScreens, ShopBoardAndDialogueLayouts)
{
    ASSERT_TRUE(GLContext::EnsureWindow());
    static bool registered = (ScriptRegistry::RegisterAll(), true);
    (void)registered;
    std::map<std::string, std::string> sources = {{"ui.lvl", ""}};
    {
        std::ifstream in(std::string(HW_SOURCE_DIR) + "/tools/levels/sources/ui.lvl");
        std::stringstream text;
        text << in.rdbuf();
        sources["ui.lvl"] = text.str();
    }
    sources["Fixture.lvl"] =
        "import ui.lvl\nlevel Fixture\nscene ShopUI\nuse ShopUI\nuse MenuBoard\nscene DialogueUI\nuse DialogueUI\n";
    std::map<std::string, std::string> files;
    std::string error;
    ASSERT_TRUE(LevelGen::Generate(sources, files, error)) << error;

    TempFolder folder("shared_screens", TempFolder::Enter);
    std::filesystem::create_directories("Data/Levels");
    std::filesystem::create_directories("Data/Scenes");
    std::filesystem::create_directories("Data/EntityTags");
    std::filesystem::copy_file(std::string(HW_SOURCE_DIR) + "/Data/EntityTags/Tags.xml", "Data/EntityTags/Tags.xml");
    for (const auto& [path, text] : files)
        if (path.rfind("Data/Levels/Fixture", 0) == 0 || path.rfind("Data/Scenes/Fixture", 0) == 0)
            std::ofstream(path) << text;
    Factory::Instance().RegisterComponents();
    TagRegistry::Instance().ClearEntities();
    TagRegistry::Instance().Load();
    const std::size_t before = ErrorLog::Instance().m_records.size();
    XMLHandle file;
    ASSERT_TRUE(file.Open("Data/Levels/Fixture.xml", "Level", XMLFlags::Read));
    Level* level = Level::Create("Fixture");
    level->LoadScenes(file);
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before);

    auto named = [&](const std::string& name) -> Entity* {
        for (Scene& scene : level->scenes)
            if (Entity* e = scene.FindEntityByName(name).Get<Entity>())
                return e;
        return nullptr;
    };
    auto children = [](Entity* e) {
        std::vector<Entity*> out;
        if (HierarchyComponent* h = e ? e->GetComponent<HierarchyComponent>() : nullptr)
            for (const Handle& c : h->children)
                out.push_back(c.Get<Entity>());
        return out;
    };
    auto tagged = [](Entity* e, const char* tag) {
        const std::int32_t index = TagRegistry::Instance().GetTagIndex(tag);
        return e && index < TagRegistry::TagCount && e->tags.count(index) != 0;
    };
    auto script = [](Entity* e, const char* name) {
        ScriptComponent* sc = e ? e->GetComponent<ScriptComponent>() : nullptr;
        return sc && sc->GetScript(name);
    };

    // The shop: every piece shows with the "ShopUI" tag.
    for (const char* name :
         {"IngredientCountPanel", "PurchasingPanel", "SelectedItemImage", "ItemCountText", "TotalCostText",
          "PlayerMoneyText", "ShopMenu", "LeftArrow", "RightArrow", "ShopScrollBarToggle"})
        EXPECT_TRUE(tagged(named(name), "ShopUI")) << name;
    const std::vector<Entity*> counts = children(named("IngredientCountPanel"));
    ASSERT_GE(counts.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(Has(counts[i], Font)) << i;
    ASSERT_FALSE(children(named("SelectedItemImage")).empty());
    EXPECT_TRUE(Has(children(named("SelectedItemImage"))[0], Font));
    for (const char* name : {"ItemCountText", "TotalCostText", "PlayerMoneyText"})
        EXPECT_TRUE(Has(named(name), Font)) << name;
    const std::vector<Entity*> items = children(named("ShopMenu"));
    ASSERT_EQ(items.size(), 4u);
    for (Entity* item : items)
    {
        EXPECT_TRUE(script(item, "ShopItemBtn") && script(item, "BtnPulse") && Has(item, Sprite)) << item->name;
        ASSERT_FALSE(children(item).empty()) << item->name;
        EXPECT_TRUE(Has(children(item)[0], Font)) << item->name;
    }
    EXPECT_TRUE(script(named("LeftArrow"), "BtnPulse"));
    EXPECT_TRUE(script(named("RightArrow"), "BtnPulse"));
    // The panels swap between (500, 10) and (1200, 10), one of them shown.
    EXPECT_EQ(named("IngredientCountPanel")->GetComponent<Transform>()->trans_, Vec3(500.0f, 10.0f, 0.0f));
    EXPECT_EQ(named("PurchasingPanel")->GetComponent<Transform>()->trans_, Vec3(1200.0f, 10.0f, 0.0f));
    EXPECT_TRUE(tagged(named("ConfirmTotalText"), "ShopConfirmUI"));
    EXPECT_TRUE(Has(named("ConfirmTotalText"), Font));
    EXPECT_TRUE(tagged(named("ShopFeedback"), "ShopFeedback"));

    // The menu board: picker first, then statistics, then the four slots.
    Entity* board = named("MenuBoard");
    ASSERT_TRUE(script(board, "PlayerShopBehaviour"));
    const std::vector<Entity*> parts = children(board);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0]->name, "EditMenu");
    EXPECT_GE(children(parts[0]).size(), 12u); // eleven recipes and "Empty"
    const std::vector<Entity*> stats = children(parts[1]);
    ASSERT_GE(stats.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Has(stats[i], Font)) << i;
    ASSERT_TRUE(Has(stats[3], Sprite));
    EXPECT_TRUE(stats[3]->GetComponent<UIRenderer>()->Animated);
    const std::vector<Entity*> comparison = children(stats[3]);
    ASSERT_GE(comparison.size(), 4u);
    EXPECT_TRUE(Has(comparison[0], Font));
    std::vector<Entity*> slots(parts.begin() + 2, parts.end());
    for (Entity* entry : children(parts[0]))
        slots.push_back(entry);
    for (Entity* slot : slots)
    {
        SCOPED_TRACE(slot->name);
        EXPECT_TRUE(Has(slot, Sprite));
        EXPECT_TRUE(tagged(slot, "Button"));
        const std::vector<Entity*> p = children(slot);
        ASSERT_GE(p.size(), 7u);
        EXPECT_TRUE(Has(p[0], Sprite) && Has(p[1], Sprite) && Has(p[2], Font) && Has(p[3], Font));
        EXPECT_TRUE(Has(p[4], Sprite) && Has(p[5], Sprite) && Has(p[6], Sprite));
    }

    // The dialogue screen.
    for (const char* name : {"DialogueText", "PersonText", "TalkPrompt", "Portrait", "ImageRenderer", "BlackBG"})
        EXPECT_TRUE(tagged(named(name), "DialogueUI")) << name;
    EXPECT_TRUE(Has(named("DialogueText"), Font) && tagged(named("DialogueText"), "DialogueText"));
    EXPECT_TRUE(Has(named("PersonText"), Font));
    EXPECT_TRUE(Has(named("ImageRenderer"), Sprite) && tagged(named("ImageRenderer"), "DialogueImage"));
    EXPECT_NE(level->GetScene("DialogueUI")->FindEntityByName("Cutscene").Get<Entity>(), nullptr);
    EXPECT_TRUE(tagged(named("Cutscene"), "Cutscene"));

    level->Destroy();
    TagRegistry::Instance().ClearEntities();
}

// The buttons the code makes inside the kitchen's menus are drawn in front
// of the panels holding them (a smaller depth lies in front).
TEST_F(Levels, SpawnedButtonsLieInFrontOfTheirPanels)
{
    Level* level = Get("Interior");
    const std::pair<const char*, const char*> menus[] = {
        {"RecipeShelfMenu", "RecipeMenuButton"},
        {"RecipeInfo", "RecipeIngredientButton"},
        {"FridgeMenu", "FridgeButton"},
    };
    for (const auto& [canvas, archetype] : menus)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((std::string("Data/Archetypes/") + archetype + ".xml").c_str())) << archetype;
        float deepest = -1.0f;
        for (pugi::xpath_node n : doc.select_nodes("//m_depth"))
            deepest = std::max(deepest, n.node().attribute("m_depth").as_float());
        std::vector<Entity*> holders{Named(level, canvas)};
        ASSERT_NE(holders[0], nullptr) << canvas;
        if (HierarchyComponent* h = holders[0]->GetComponent<HierarchyComponent>())
            if (Entity* parent = h->parent.Get<Entity>())
                holders.push_back(parent);
        for (Entity* holder : holders)
            EXPECT_GT(holder->GetComponent<UIRenderer>()->m_depth, deepest)
                << holder->name << " covers the " << archetype << " buttons";
    }
}
