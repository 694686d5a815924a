#pragma once
// A current level ("Interior" unless a test says otherwise) in a temporary
// working folder, the tags the menu and screen scripts look up, entities
// with scripts, and scripted pad presses. The game state the scripts read is
// put to a known start and back afterwards.
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "tests/support/FakeFade.h"
#include "tests/support/ScriptedEntities.h"
#include "tests/support/TempFolder.h"

using GameDetail::ChildAt;

class MenusFixture : public ::testing::Test, public ScriptedEntities
{
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempFolder>("menus", TempFolder::Enter);
        static bool registered = (Factory::Instance().RegisterComponents(), ScriptRegistry::RegisterAll(), true);
        (void)registered;
        TagRegistry& tags = TagRegistry::Instance();
        std::size_t i = 0;
        for (const char* tag : Tags())
            tags.names[i++] = tag;
        tags.ClearEntities();
        MenuManager::Instance().menus.clear();
        MenuManager::Instance().openMenus.clear();
        ReleaseButtons();
        FrameClock::Instance().m_paused = false;

        GameController& game = GameController::Instance();
        game.ResetProgress();
        game.uiState = "PlayerCamera";
        game.viewBeforeWarning.clear();
        game.playEnabled = true;
        game.fading = false;
        game.clockRunning = true;
        game.endDayWarningGiven = false;
        game.cookingActive = false;
        game.hour = 6;
        game.minute = 0;
        game.clockTimer = 0.0f;
        game.weekday = "Monday";
        game.player = nullptr;

        Application& app = Application::Instance();
        app.m_state = 1;
        app.m_levelNames = {"Interior", "Exterior", "MainMenu"};
        UseLevel("Interior");
    }

    void TearDown() override
    {
        Application& app = Application::Instance();
        StopLevel();
        if (app.m_pendingLevel && app.m_pendingLevel != app.m_currentLevel)
            app.m_pendingLevel->Destroy();
        if (app.m_currentLevel)
            app.m_currentLevel->Destroy();
        app.m_currentLevel = app.m_pendingLevel = nullptr;
        app.m_changeLevel = false;
        app.m_state = 0;
        FadeInOutBehaviour::DropAcceptedHandlers();
        TagRegistry::Instance().ClearEntities();
        MenuManager::Instance().menus.clear();
        MenuManager::Instance().openMenus.clear();
        ReleaseButtons();
        FrameClock::Instance().m_paused = false;
        GameController::Instance().fading = false;
        folder.reset();
    }

    static std::vector<const char*> Tags()
    {
        return {"Button",
                "ConfirmMenu",
                "NewGameConfirmMenu",
                "LoadGameConfirmMenu",
                "OptionsScreen",
                "CreditsScreen",
                "PauseMenu",
                "Clock",
                "HeartBar",
                "Heart1",
                "Heart2",
                "Heart3",
                "Heart4",
                "Heart5",
                "MoneyUI",
                "FadeInOut",
                "EndDaySummary",
                "EndDayNotice",
                "RecipeInfo",
                "RecipeShelfMenu",
                "ShelfScrollBar",
                "Player"};
    }

    // A fresh current level of that name with one scene.
    void UseLevel(const std::string& name)
    {
        Application& app = Application::Instance();
        StopLevel();
        made.clear();
        if (app.m_currentLevel)
            app.m_currentLevel->Destroy();
        app.m_currentLevel = level = Level::Create(name);
        scene = level->AddScene("Main");
    }

    // Starts every entity made so far (their scripts' Start), as the level's start does.
    void StartLevel() { scene->Activate(); }
    // Stops them (their scripts' Stop), as a level change does.
    void StopLevel()
    {
        if (Level* current = Application::Instance().m_currentLevel)
            for (Scene& s : current->scenes)
                s.Deactivate();
    }

    // One running frame of the scripts made here, in the order they were made:
    // every Update, every LateUpdate, the start-and-delete pass, then the
    // lifecycle pass that starts new entities and frees destroyed ones.
    void Frame(double dt)
    {
        // Entities spawned meanwhile run too, after those made here.
        for (const auto& [id, record] : scene->entities)
            if (std::find(made.begin(), made.end(), record.handle) == made.end())
                made.push_back(record.handle);
        auto each = [this](auto call) {
            for (Handle h : made)
                if (Entity* e = h.Get<Entity>())
                    if (ScriptComponent* scripts = e->GetComponent<ScriptComponent>())
                        call(*scripts);
        };
        each([dt](ScriptComponent& s) { s.Update(dt); });
        each([dt](ScriptComponent& s) { s.LateUpdate(dt); });
        each([dt](ScriptComponent& s) { s.StartAndDeleteScripts(dt); });
        scene->ProcessLifecycle();
    }

    // An entity of the level's scene with a Transform, the given tags and,
    // with a parent, as that parent's last child.
    Entity* Make(const std::string& name, std::initializer_list<const char*> tags = {}, Entity* parent = nullptr)
    {
        Handle handle = scene->CreateEntity();
        Entity* entity = handle.Get<Entity>();
        entity->scene = scene;
        entity->name = name;
        entity->AddComponent<Transform>();
        made.push_back(handle);
        for (const char* tag : tags)
            TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex(tag), handle);
        if (parent)
            Adopt(parent, entity);
        return entity;
    }

    // An entity with a sprite showing the picture name.
    Entity* Sprite(const std::string& name, std::initializer_list<const char*> tags = {}, Entity* parent = nullptr,
                   const std::string& picture = "")
    {
        Entity* e = Make(name, tags, parent);
        UIRenderer* r = e->AddComponent<UIRenderer>();
        r->m_textureName = picture;
        r->m_active = false;
        return e;
    }

    // The pad button was pressed this frame; every other one is up.
    static void Press(std::initializer_list<int> buttons)
    {
        ReleaseButtons();
        for (int b : buttons)
            InputManager::Instance().gamepad.buttons[static_cast<std::size_t>(b)] = ButtonState::Pressed;
    }
    static void ReleaseButtons() { InputManager::Instance().gamepad.buttons.fill(ButtonState::Up); }

    static GameController& Game() { return GameController::Instance(); }

    std::unique_ptr<TempFolder> folder;
    Level* level = nullptr;
    Scene* scene = nullptr;
    std::vector<Handle> made;
};
