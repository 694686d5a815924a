#pragma once
// A town for the customer tests: the NPC fixture's level with the shipped
// walker and food archetypes, a counter with its queue, seats, and one dish
// that every customer type wants.
#include <filesystem>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Scripts/CustomerAI.h"
#include "Engine/Scripts/SeatBehaviour.h"
#include "Engine/Scripts/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "tests/game/NpcTownFixture.h"
#include "tests/support/EngineTables.h"

class CustomerTownTest : public NpcTownTest
{
protected:
    void SetUp() override
    {
        NpcTownTest::SetUp();
        LoadShippedArchetypesOnce();
        MakeLevel("Exterior", {"Scn1"});
        savedThreads = UpdateOrderDetails::HardwareThreads;
        UpdateOrderDetails::HardwareThreads = 2;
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
    void TearDown() override
    {
        for (CustomerPreference& type : AIPreferences::Instance().entries)
            type.ranking.clear();
        UpdateOrderDetails::HardwareThreads = savedThreads;
        NpcTownTest::TearDown();
        CustomerAI::greetLock = false;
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
    // A walker of the shipped archetype at p, started.
    CustomerAI* AddWalker(const Vec3& p)
    {
        Scene* s = level->GetScene("Scn1");
        Entity* e = Factory::Instance().CreateFromArchetype("PatrolNPC", *s).Get<Entity>();
        e->GetComponent<Transform>()->trans_ = p;
        e->StartComponents();
        return CustomerOf(e);
    }
    static CustomerAI* CustomerOf(Entity* e)
    {
        ScriptComponent* scripts = e ? e->GetComponent<ScriptComponent>() : nullptr;
        return scripts ? scripts->GetScript<CustomerAI>() : nullptr;
    }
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
    // Main-thread state ticks only, seconds apart.
    static void Think(CustomerAI* c, double seconds)
    {
        Tick(seconds);
        c->Update(seconds);
    }

    unsigned savedThreads = 1;
};
