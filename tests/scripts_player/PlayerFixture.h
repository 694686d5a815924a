#pragma once
// A headless kitchen for the player's scripts: the game fixture's controller,
// food database and food archetypes, plus a started level ("Interior" unless
// a test asks for another) stepped through whole running frames with the pad
// state a test writes. Renderer components are plain data and audio is silent.

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Player/CameraController.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"
#include "Engine/Scripts/Player/PlayerHoldingBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/GameControllerDetail.h"
#include "tests/game/GameFixture.h"
#include "tests/support/EngineTables.h"

namespace PlayerTestData
{
// Tags the player's scripts look up, after the game fixture's own.
inline const char* const Tags[] = {
    "Stove",          "ChoppingTable",      "IngredientsTable", "Bed",           "Door",
    "Fridge",         "BBQTable",           "OnionPatch",       "CarrotPatch",   "River",
    "GingerPatch",    "SpringOnionPatch",   "OnionChargeBar",   "OnionChargeBarBorder",
    "XToCatch",       "Fishing2Bar",        "Fishing2BG",       "PlayerHoldingPlate",
    "CTChopper",      "CTKnife",            "FryingPan",        "FryingPanCenter",
    "StovePlate1",    "StovePlate2",        "StoveSpatula",     "StoveSalt",     "StovePepper",
    "StoveSugar",     "BBQSkewerFood",      "BBQPlate2",        "BBQPlate3",     "IgnoreTransparency",
    "ShopFeedback",   "PauseMenu"};
} // namespace PlayerTestData

// A collision event from another entity, as the physics pass sends it.
inline CEvent Touch(const Entity* other)
{
    CEvent e;
    e.other = other->GetHandle();
    return e;
}

class PlayerLevelTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        static const bool tagged = [] {
            TagRegistry& tags = TagRegistry::Instance();
            std::size_t i = std::size(GameTestData::Tags);
            for (const char* tag : PlayerTestData::Tags)
                tags.names[i++] = tag;
            return true;
        }();
        (void)tagged;
        // The shipped archetypes (feedback, effects, cut pieces, skewers)
        // beside the test foods, which keep their names.
        LoadShippedArchetypesOnce();
        PhysicsWorld::Instance().Init();
        PhysicsWorld::Instance().ClearColliders();
        InputManager::Instance().gamepad.analog.fill(0.0f);
        InputManager::Instance().gamepad.padIndex = -1;
        Game().stationCameras = {"PlayerCamera",     "ExteriorPlayerCamera", "StoveCamera",
                                 "BBQTableCamera",   "ChoppingTableCamera",  "IngredientsTableCamera",
                                 "ExteriorZone4PlayerCamera"};
        Game().uiState = "PlayerCamera";
    }

    void TearDown() override
    {
        if (level)
        {
            level->Stop();
            level->Destroy();
            level = nullptr;
        }
        Application::Instance().m_currentLevel = nullptr;
        PhysicsWorld::Instance().ClearColliders();
        GameTest::TearDown();
    }

    // The level the fixture's entities live in; its own hooks are left out.
    Scene* World(const std::string& levelName = "Interior")
    {
        if (!level)
        {
            level = Level::Create(levelName);
            level->hooks.fill({});
            main = level->AddScene("Main");
            Application::Instance().m_currentLevel = level;
        }
        return main;
    }

    // An entity of the level with a Transform at a place and size.
    Entity* Add(const std::string& name, Vec3 position = {}, Vec3 scale = {1, 1, 1},
                std::initializer_list<const char*> tags = {})
    {
        Scene* scene = World();
        const Handle h = scene->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = scene;
        e->name = name;
        Transform* t = e->AddComponent<Transform>();
        t->trans_ = position;
        t->sca_ = scale;
        for (const char* tag : tags)
            TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex(tag), h);
        return e;
    }

    // A UI sprite carrying a tag (prompts, bars).
    Entity* AddSprite(const char* tag, bool shown = false)
    {
        Entity* e = Add(tag, {}, {10, 10, 1}, {tag});
        e->AddComponent<UIRenderer>()->m_active = shown;
        return e;
    }

    static ColliderComponent* AddCollider(Entity* e, bool ghost = false)
    {
        ColliderComponent* c = e->AddComponent<ColliderComponent>();
        c->ghost = ghost;
        return c;
    }

    // The player with its front trigger, front hands and carried-food child,
    // a follow camera and an inventory of `slots`.
    void BuildPlayer(int slots = 2)
    {
        player = Add("Player", {0, 0, 0}, {50, 50, 50});
        player->AddComponent<RigidBodyComponent>()->gravity = 0.0f;
        player->AddComponent<ModelRenderer>()->m_modelName = "Player_Animations_Test.lmf";
        AddCollider(player)->IgnoreRaycast = true;
        controller = AddScript<PlayerController>(player);
        inventory = AddScript<InteriorInventory>(player);
        inventory->maxSlots = slots;

        front = Add("PlayerFront", {0, 0, 40}, {30, 30, 30});
        AddCollider(front, true)->IgnoreRaycast = true;
        frontScript = AddScript<PlayerFrontBehaviour>(front);
        frontScript->player = player->GetHandle();
        Adopt(player, front);

        hands = Add("PlayerFrontHands", {0, 0, 40}, {30, 30, 30});
        AddCollider(hands, true)->IgnoreRaycast = true;
        handsScript = AddScript<PlayerFrontHandsBehaviour>(hands);
        Adopt(player, hands);

        holding = Add("Holding", {0, 20, 30});
        holding->AddComponent<ModelRenderer>()->m_active = false;
        holdingScript = AddScript<PlayerHoldingBehaviour>(holding);
        Adopt(player, holding);

        camera = Add("Camera", {0, 0, -550});
        camera->AddComponent<Camera>()->cam_name = "PlayerCamera";
        cameraScript = AddScript<CameraController>(camera);
        cameraScript->player = player->GetHandle();
        controller->playerCamera = camera->GetHandle();
        Game().player = player;
    }

    // A station zone (tagged collider) with an inventory and `spots` spawn points.
    Entity* AddStation(const char* name, const char* tag, Vec3 position, int spots, int slots)
    {
        Entity* station = Add(name, position, {100, 100, 100}, {tag});
        AddCollider(station, true);
        AddScript<InteriorInventory>(station)->maxSlots = slots;
        for (int i = 0; i < spots; ++i)
        {
            Entity* spot = Add(std::string(name) + "Spot" + std::to_string(i), position + Vec3(0, 50, 0));
            AddScript<SpawnPointBehaviour>(spot);
            Adopt(station, spot);
        }
        return station;
    }

    void StartLevel()
    {
        World();
        level->Start();
    }

    // One running frame with the pad as the test left it.
    void Frame(double dt = 1.0 / 60.0)
    {
        FrameClock::Instance().m_scaledDt = dt;
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
    }

    void Frames(int count, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }

    static void Stick(float x, float y)
    {
        InputManager::Instance().gamepad.analog[PadAnalog::LX] = x;
        InputManager::Instance().gamepad.analog[PadAnalog::LY] = y;
    }

    static void Analog(int index, float value) { InputManager::Instance().gamepad.analog[index] = value; }

    static void Release(int button) { Press(button, ButtonState::Up); }

    // A model the graphics system knows, with bounds of that size.
    static Model* KnowModel(const std::string& name, Vec3 size)
    {
        auto model = std::make_unique<Model>();
        model->boundsMin = Vec3(0, 0, 0);
        model->boundsMax = size;
        model->fileName = name;
        Model* raw = model.get();
        GraphicsSystem::Instance().models[name] = std::move(model);
        return raw;
    }

    // An item of the test food database: raw onion 0, raw chicken 1, ...
    static FoodItem Item(int foodIdIndex)
    {
        FoodItem item;
        static_cast<FoodID&>(item) = FoodSystemDatabase::FoodIDs()[static_cast<std::size_t>(foodIdIndex)];
        return item;
    }

    int LogCount(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : NewLog())
            n += m == text;
        return n;
    }

    Level* level = nullptr;
    Scene* main = nullptr;
    Entity* player = nullptr;
    Entity* front = nullptr;
    Entity* hands = nullptr;
    Entity* holding = nullptr;
    Entity* camera = nullptr;
    PlayerController* controller = nullptr;
    InteriorInventory* inventory = nullptr;
    PlayerFrontBehaviour* frontScript = nullptr;
    PlayerFrontHandsBehaviour* handsScript = nullptr;
    PlayerHoldingBehaviour* holdingScript = nullptr;
    CameraController* cameraScript = nullptr;
};
