// The shipped levels as the scripts find them: each loads from Data/ without
// an error record, and holds the names, tags, scripts and child layouts the
// code looks up.
#include <gtest/gtest.h>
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
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "tests/support/GLContext.h"

namespace
{
// Every level of this table loads once per test program.
class Levels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(GLContext::EnsureWindow());
        static bool registered = (ScriptRegistry::RegisterAll(), true);
        (void)registered;
        Factory& factory = Factory::Instance();
        factory.archetypeNames.clear();
        factory.archetypeDocuments.clear();
        factory.RegisterComponents();
        factory.LoadArchetypes();
        TagRegistry::Instance().ClearEntities();
        TagRegistry::Instance().Load();
        HandleRemap::Instance().Clear();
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
};

const char* const kLevels[] = {"Splash", "MainMenu"};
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
        std::map<std::string, std::set<std::string>> declared;
        auto variablesOf = [&](const std::string& script) -> const std::set<std::string>& {
            auto it = declared.find(script);
            if (it != declared.end())
                return it->second;
            std::set<std::string>& names = declared[script];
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
                    names.insert(child.Name());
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
                        EXPECT_TRUE(variablesOf(script.name()).count(variable.name()))
                            << path << ": " << entity.attribute("Name").as_string() << " sets " << script.name()
                            << "::" << variable.name() << ", which the class does not declare";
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
