// The restaurant's cooks and the river's fisher.
#include <gtest/gtest.h>
#include <random>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Scripts/NPC/ChefBehaviour.h"
#include "Engine/Scripts/NPC/NPCChefBehaviour.h"
#include "Engine/Scripts/NPC/NPCFishingBehaviour.h"
#include "tests/game/GameFixture.h"

class ChefTest : public GameTest
{
protected:
    // A cook with its sound (child 0) and particles (child 1).
    ChefBehaviour* MakeChef(bool withChildren = true)
    {
        Entity* cook = Make("Chef");
        model = cook->AddComponent<ModelRenderer>();
        if (withChildren)
        {
            Entity* pan = Make("Sizzle");
            sound = pan->AddComponent<SoundComponent>();
            Adopt(cook, pan);
            Entity* smoke = Make("Smoke");
            particles = smoke->AddComponent<ParticleEmitter_2>();
            Adopt(cook, smoke);
        }
        auto* chef = AddScript<ChefBehaviour>(cook);
        chef->Start();
        return chef;
    }
    // Early updates of 0.1 s until the cook switches, at most 7 s.
    static int FramesToSwitch(ChefBehaviour* chef)
    {
        const bool was = chef->cooking;
        for (int frame = 1; frame <= 70; ++frame)
        {
            chef->EarlyUpdate(0.1);
            if (chef->cooking != was)
                return frame;
        }
        return -1;
    }

    ModelRenderer* model = nullptr;
    SoundComponent* sound = nullptr;
    ParticleEmitter_2* particles = nullptr;
};

TEST_F(ChefTest, TheRestaurantIsOpenFromTenToTwentyWithARealRecipeOnTheMenu)
{
    const std::vector<int> menus[] = {{}, {0}, {0, 2}};
    for (int hour : {9, 10, 20, 21})
        for (std::size_t m = 0; m < 3; ++m)
        {
            Game().hour = hour;
            Game().ShopRecipeList = menus[m];
            EXPECT_EQ(ChefBehaviour::RestaurantOpen(), m == 2 && hour >= 10 && hour <= 20)
                << "hour " << hour << ", menu " << m;
        }
}

TEST_F(ChefTest, TheCookStartsAndStopsCookingAfterARandomWaitOfAtMostSixSeconds)
{
    ChefBehaviour* chef = MakeChef();
    EXPECT_FALSE(sound->enabled);
    EXPECT_FALSE(particles->Spawning);
    EXPECT_EQ(particles->updateFunction, &UpdateParticleShrinkFade);
    EXPECT_EQ(particles->emitFunction, &EmitParticleRing);

    Game().hour = 12;
    Game().ShopRecipeList = {1};
    // The wait is the cook's own draw: the pass runs on any thread, and the
    // main thread's sequence must not move with which one took the chunk.
    const std::mt19937 before = ThreadRandomEngine();
    const int frames = FramesToSwitch(chef);
    EXPECT_TRUE(ThreadRandomEngine() == before);
    ASSERT_GT(frames, 0);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(model->GetAnimationName(), "Cooking");
    EXPECT_TRUE(sound->enabled);
    EXPECT_TRUE(particles->Spawning);
    EXPECT_EQ(chef->timer, 0.0f);

    // Closed: only "Empty" on the menu.
    Game().ShopRecipeList = {0};
    ASSERT_GT(FramesToSwitch(chef), 0);
    EXPECT_EQ(model->GetAnimationName(), "Idle");
    EXPECT_FALSE(sound->enabled);
    EXPECT_FALSE(particles->Spawning);
    // Nothing due: the timer is not drawn.
    chef->EarlyUpdate(0.1);
    EXPECT_EQ(chef->timer, 0.0f);
}

TEST_F(ChefTest, ACookWithoutItsChildrenStillCooksAndSaysWhatIsMissing)
{
    ChefBehaviour* chef = MakeChef(false);
    EXPECT_EQ(chef->sound, nullptr);
    EXPECT_EQ(chef->particles, nullptr);
    ASSERT_EQ(NewLog().size(), 1u);
    Game().hour = 12;
    Game().ShopRecipeList = {1};
    ASSERT_GT(FramesToSwitch(chef), 0);
    EXPECT_EQ(model->GetAnimationName(), "Cooking");
}

TEST_F(ChefTest, AMenuChangeShowsTheCooksBubbleForTenSecondsOnce)
{
    Entity* cook = Make("Cook");
    Adopt(cook, Make("Hat"));
    Adopt(cook, Make("Spoon"));
    Entity* bubbleEntity = Make("Bubble"); // child 2
    Adopt(cook, bubbleEntity);
    auto* bubble = bubbleEntity->AddComponent<BillboardComponent>();
    bubble->m_active = false;
    auto* chef = AddScript<NPCChefBehaviour>(cook);
    chef->Start();
    ASSERT_EQ(chef->bubble, bubble);

    EventHandler<ChefEvent>::Instance().Dispatch();
    EXPECT_TRUE(bubble->m_active);
    EXPECT_EQ(chef->timer, 10.0f);
    chef->Update(0.3);
    EXPECT_EQ(chef->frame, 1);
    // A second change while it shows neither restarts nor extends it.
    EventHandler<ChefEvent>::Instance().Dispatch();
    EXPECT_FLOAT_EQ(chef->timer, 9.7f);
    chef->Update(0.3);
    EXPECT_EQ(chef->frame, 2);
    // A step longer than the time left hides it at once.
    chef->Update(20.0);
    EXPECT_FALSE(bubble->m_active);
    EXPECT_EQ(chef->timer, 0.0f);

    chef->Stop();
    EventHandler<ChefEvent>::Instance().Dispatch();
    EXPECT_FALSE(bubble->m_active);
}

TEST_F(ChefTest, TheFisherLoopsItsFourStepsAndDropsEachRemainder)
{
    Entity* fisher = Make("Fisher");
    auto* model = fisher->AddComponent<ModelRenderer>();
    auto* fishing = AddScript<NPCFishingBehaviour>(fisher);
    fishing->Start();
    const char* expected[] = {"Idle", "FishingThrow", "FishingWait", "FishingThrow", "Idle"};
    const float shortest[] = {3.0f, 0.3f, 15.0f, 0.3f, 3.0f};
    const float longest[] = {5.0f, 0.3f, 25.0f, 0.5f, 5.0f};
    fishing->Update(0.1); // the first update starts the loop
    for (int s = 0; s < 5; ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(model->GetAnimationName(), expected[s]);
        EXPECT_GE(fishing->timer, shortest[s]);
        EXPECT_LE(fishing->timer, longest[s]);
        // Run the step down with a frame longer than what is left.
        while (fishing->timer >= 0.25f)
            fishing->Update(0.25);
        const float left = fishing->timer;
        fishing->Update(left + 0.2);
    }
}
