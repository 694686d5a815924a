#pragma once
// A town level for the NPC and level-function tests: the game fixture's fresh
// controller, plus a Level of named scenes that is the application's current
// level, the frame clock stepped by hand and the NPC manager emptied.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Level.h"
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

    Level* level = nullptr;
    Level* savedLevel = nullptr;
    std::pair<double, double> savedClock;
};
