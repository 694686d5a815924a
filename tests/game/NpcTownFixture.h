#pragma once
// A town level for the NPC and level-function tests: the game fixture's fresh
// controller, plus a Level of named scenes that is the application's current
// level, the frame clock stepped by hand and the NPC manager emptied.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Level.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/NPCManager.h"
#include "Game/ShipSequence.h"
#include "tests/game/GameFixture.h"

class NpcTownTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        static const bool tagsNamed = [] {
            // The tags the level functions look up, past the game fixture's.
            std::int32_t i = 100;
            for (const char* tag : {"Cutscene", "FadeInOut", "IngredientsTable", "Stove", "BBQTable", "ChoppingTable",
                                    "RecipeInfo", "CookingResult", "CountDownDisplay"})
                TagRegistry::Instance().names[static_cast<std::size_t>(i++)] = tag;
            return true;
        }();
        (void)tagsNamed;

        NPCManager& npcs = NPCManager::Instance();
        npcs.seats.clear();
        npcs.shopQueues.clear();
        npcs.benches.clear();
        npcs.customers.clear();
        npcs.outsideCount = 0;
        npcs.dailyQuota = 0;
        npcs.salesTime = 0.0f;
        npcs.nextSaleTime = 0.0f;
        ShipSequence::Instance().shipPresent = true;

        FrameClock& clock = FrameClock::Instance();
        savedClock = {clock.m_scaledTime, clock.m_scaledDt};
        clock.m_scaledTime = 1000.0;
        clock.m_scaledDt = 0.0;
        npcs.lastPatrolSpawn = clock.m_scaledTime;

        savedLevel = Application::Instance().m_currentLevel;
    }

    void TearDown() override
    {
        if (serving)
        {
            for (CustomerPreference& type : AIPreferences::Instance().entries)
                type.ranking.clear();
            UpdateOrderDetails::HardwareThreads = savedThreads;
            UpdateOrderDetails::MinChunkSeconds = savedMinChunk;
            serving = false;
        }
        if (level)
        {
            level->Stop();
            level->Destroy();
            level = nullptr;
        }
        Application::Instance().m_currentLevel = savedLevel;
        FrameClock& clock = FrameClock::Instance();
        clock.m_scaledTime = savedClock.first;
        clock.m_scaledDt = savedClock.second;
        NPCManager::Instance().customers.clear();
        GameTest::TearDown();
    }

    // A level of these scenes, current in the application, not started.
    Level* MakeLevel(const std::string& name, std::initializer_list<const char*> scenes)
    {
        if (level)
            level->Destroy();
        level = Level::Create(name);
        for (const char* s : scenes)
            level->AddScene(s);
        Application::Instance().m_currentLevel = level;
        return level;
    }

    // An entity of a scene of the level, with a Transform.
    Entity* Put(const char* sceneName, const std::string& name)
    {
        Scene* s = level->GetScene(sceneName);
        const Handle h = s->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = s;
        e->name = name;
        e->AddComponent<Transform>();
        return e;
    }

    void Tag(Entity* e, const char* tag)
    {
        TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex(tag), e->GetHandle());
    }

    // Advances the scaled clock as a running frame would.
    static void Tick(double dt)
    {
        FrameClock& clock = FrameClock::Instance();
        clock.m_scaledDt = dt;
        clock.m_scaledTime += dt;
    }

    // Business hours with one dish on the menu that every customer type
    // wants, the update passes on two threads (undone at tear-down).
    void ServeOneDish()
    {
        serving = true;
        savedThreads = UpdateOrderDetails::HardwareThreads;
        UpdateOrderDetails::HardwareThreads = 2;
        savedMinChunk = UpdateOrderDetails::MinChunkSeconds;
        UpdateOrderDetails::MinChunkSeconds = 0.0; // every pass in its requested chunks, however small
        Dispatcher::Instance().Init(1);

        UserRecipe dish;
        dish.Price = 10;
        dish.Time = 3.0f;
        Game().UserRecipes[1] = dish;
        Game().ShopRecipeList = {1};
        for (CustomerPreference& type : AIPreferences::Instance().entries)
            type.ranking = {{1, 0.0f}};
        Game().hour = 11;
    }

    // A counter on the road north of the square with room for max customers.
    ShopQueueBehaviour* AddQueue(float max, float x = 900.0f)
    {
        Entity* counter = Put("Scn1", "Counter");
        auto* queue = AddScript<ShopQueueBehaviour>(counter);
        queue->Support = Vec3(x, 100, 3800);
        queue->EndPos = Vec3(x, 100, 3500);
        queue->StartPos = Vec3(x, 100, 3200);
        queue->MaxCount = max;
        return queue;
    }
    SeatBehaviour* AddSeat(const Vec3& at)
    {
        Entity* chair = Put("Scn1", "Seat");
        chair->GetComponent<Transform>()->trans_ = at;
        auto* seat = AddScript<SeatBehaviour>(chair);
        seat->direction = Vec3(1, 0, 0);
        return seat;
    }

    static CustomerAI* CustomerOf(Entity* e) { return Script<CustomerAI>(e); }
    // The town walkers of scene "Scn1".
    std::vector<Entity*> Walkers() const
    {
        std::vector<Entity*> found;
        for (auto& [id, record] : level->GetScene("Scn1")->entities)
            if (Entity* e = record.handle.Get<Entity>(); e && e->name == "PatrolNPC")
                found.push_back(e);
        return found;
    }

    // One running frame of 1/60 s through the real passes.
    void Frame()
    {
        Tick(1.0 / 60.0);
        UpdateOrderDetails::TimeStep = 1.0 / 60.0;
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
    }

    Level* level = nullptr;
    Level* savedLevel = nullptr;
    bool serving = false;
    unsigned savedThreads = 1;
    double savedMinChunk = 0.0;
    std::pair<double, double> savedClock;
};
