#pragma once
// A town for the customer tests: the NPC fixture's level with the shipped
// walker and food archetypes and one dish that every customer type wants;
// counters and seats come from the NPC fixture.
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
        ServeOneDish();
    }
    void TearDown() override
    {
        NpcTownTest::TearDown();
        CustomerAI::greetLock = false;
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
    // Main-thread state ticks only, seconds apart.
    static void Think(CustomerAI* c, double seconds)
    {
        Tick(seconds);
        c->Update(seconds);
    }
};
