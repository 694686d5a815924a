// The outdoor world's small scripts: farm patches, rising and fading effects,
// clouds, the boat, and the sun and lamps following the game clock.
#include <cmath>
#include <gtest/gtest.h>

#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Skybox.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/World/BoatBehaviour.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/World/DaylightBehaviour.h"
#include "Engine/Scripts/World/DestroyByTime.h"
#include "Engine/Scripts/World/ExteriorPointLightBehaviour.h"
#include "Engine/Scripts/World/FarmParticleBehaviour.h"
#include "Engine/Scripts/World/FarmPatchBehaviour.h"
#include "tests/game/GameFixture.h"

namespace
{
bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f)
{
    return (a - b).Length() < tolerance;
}
} // namespace

using WorldScriptTest = GameTest;

TEST_F(WorldScriptTest, FarmPatchesShowTheirCropFromTheirStageOn)
{
    struct Case
    {
        int unlockLevel, stage;
        const char* type;
        const char* model; // "" keeps the saved model
        float y;
        Vec3 scale;
    } cases[] = {
        {3, 2, "Carrot", "Zone1_OnionPatch.lmf", -9.7f, {300, 37.096f, 300}},
        {2, 2, "Carrot", "Zone1_FullCarrotPatch.lmf", 15.947f, {300, 37.096f, 300}},
        {1, 5, "SpringOnion", "Zone1_FullSpringOnionPatch.lmf", 23.726f, {300, 50.65f, 300}},
        {1, 1, "Ginger", "Zone1_FullGingerPatch.lmf", 15.947f, {300, 37.096f, 300}},
        {1, 1, "Onion", "", 5.0f, {1, 1, 1}},
        {1, 1, "", "", 5.0f, {1, 1, 1}},
        {2, 1, "", "Zone1_OnionPatch.lmf", -9.7f, {300, 37.096f, 300}},
    };
    for (const Case& c : cases)
    {
        Entity* e = Make("Patch");
        Transform* t = e->GetComponent<Transform>();
        t->ltrans_.y = 5.0f;
        t->lsca_ = Vec3(1, 1, 1);
        auto* model = e->AddComponent<ModelRenderer>();
        model->m_modelName = "Saved.lmf";
        auto* patch = AddScript<FarmPatchBehaviour>(e);
        patch->unlockLevel = c.unlockLevel;
        patch->patchType = c.type;
        Game().pendingTownLevel = c.stage;
        patch->Start();
        patch->Update(0.016);
        SCOPED_TRACE(std::string(c.type) + " unlock " + std::to_string(c.unlockLevel));
        EXPECT_EQ(model->m_modelName, *c.model ? c.model : "Saved.lmf");
        EXPECT_FLOAT_EQ(t->ltrans_.y, c.y);
        EXPECT_TRUE(Near(t->lsca_, c.scale));
        // Only the first update acts.
        Game().pendingTownLevel = 5;
        model->m_modelName = "Later.lmf";
        patch->Update(0.016);
        EXPECT_EQ(model->m_modelName, "Later.lmf");
    }
}

TEST_F(WorldScriptTest, TimedEffectsFadeRiseAndGoWhenTheirLifeIsBelowZero)
{
    Entity* e = Make("Feedback");
    auto* sprite = e->AddComponent<UIRenderer>();
    auto* effect = AddScript<DestroyByTime>(e);
    effect->lifeTime = 0.5f;
    effect->fadeOut = true;
    effect->FloatUp = true;
    effect->isUIRenderer = true;
    effect->Start();
    const Handle h = e->GetHandle();
    for (int i = 0; i < 2; ++i)
        effect->Update(0.25);
    // Exactly 0 left: faded out, not yet gone.
    EXPECT_FLOAT_EQ(effect->lifeTime, 0.0f);
    EXPECT_NEAR(sprite->m_alpha, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(e->GetComponent<Transform>()->trans_.y, 5.0f);
    Lifecycle();
    ASSERT_NE(h.Get<Entity>(), nullptr);
    effect->Update(0.01);
    Lifecycle();
    EXPECT_EQ(h.Get<Entity>(), nullptr);

    // Under a parent it rises slowly in the parent's space; a billboard fades.
    Entity* parent = Make("Player");
    Entity* child = Make("Sparkle");
    Adopt(parent, child);
    auto* billboard = child->AddComponent<BillboardComponent>();
    auto* rising = AddScript<DestroyByTime>(child);
    rising->lifeTime = 2.0f;
    rising->FloatUp = true;
    rising->Start();
    const float y = child->GetComponent<Transform>()->ltrans_.y;
    rising->Update(1.0);
    EXPECT_FLOAT_EQ(child->GetComponent<Transform>()->ltrans_.y, y + 0.2f);
    EXPECT_FLOAT_EQ(billboard->m_alpha, 1.0f) << "faded without fadeOut";
}

TEST_F(WorldScriptTest, AZeroLifeGivesNoNaNAlphaAndEndsAtOnce)
{
    Entity* e = Make("Puff");
    auto* model = e->AddComponent<ModelRenderer>();
    auto* puff = AddScript<FarmParticleBehaviour>(e);
    puff->lifeTime = 0.0f;
    puff->Start();
    puff->Update(0.016);
    EXPECT_FALSE(std::isnan(model->m_alpha));
    EXPECT_FALSE(std::isinf(model->m_alpha));
    const Handle h = e->GetHandle();
    Lifecycle();
    EXPECT_EQ(h.Get<Entity>(), nullptr);

    Entity* f = Make("Fade");
    f->AddComponent<BillboardComponent>();
    auto* fade = AddScript<DestroyByTime>(f);
    fade->lifeTime = 0.0f;
    fade->fadeOut = true;
    fade->Start();
    fade->Update(0.016);
    EXPECT_TRUE(std::isfinite(f->GetComponent<BillboardComponent>()->m_alpha));

    // A normal farm effect rises 10 units a second while it fades.
    Entity* g = Make("Puff");
    auto* gm = g->AddComponent<ModelRenderer>();
    auto* rising = AddScript<FarmParticleBehaviour>(g);
    rising->Start();
    rising->Update(1.0);
    EXPECT_FLOAT_EQ(gm->m_alpha, 0.5f);
    EXPECT_FLOAT_EQ(g->GetComponent<Transform>()->trans_.y, 10.0f);
}

TEST_F(WorldScriptTest, CloudsDriftAtTheirDrawnSpeedAndWrapAtTheEdge)
{
    Entity* e = Make("Cloud");
    auto* body = e->AddComponent<RigidBodyComponent>();
    auto* cloud = AddScript<CloudBehaviour>(e);
    cloud->Start();
    Transform* t = e->GetComponent<Transform>();
    t->trans_ = Vec3(30000.5f, 800.0f, -30000.5f);
    cloud->Update(0.016);
    EXPECT_GE(cloud->Speed, 50.0f);
    EXPECT_LE(cloud->Speed, 75.0f);
    EXPECT_TRUE(Near(body->velocity, Vec3(cloud->Speed, 0, 0)));
    EXPECT_TRUE(Near(t->trans_, Vec3(-30000.0f, 800.0f, 30000.0f)));
    // The speed is drawn once.
    const float speed = cloud->Speed;
    t->trans_ = Vec3(30000.0f, 0, 0);
    cloud->Update(0.016);
    EXPECT_EQ(cloud->Speed, speed);
    EXPECT_EQ(t->trans_.x, 30000.0f) << "exactly at the edge does not wrap";
}

TEST_F(WorldScriptTest, TheBoatBobsTenUnitsAndTurnsOnTheUpdateAfterEachHeight)
{
    Entity* e = Make("Boat");
    Transform* t = e->GetComponent<Transform>();
    t->trans_.y = 100.0f;
    auto* boat = AddScript<BoatBehaviour>(e);
    boat->Speed = 9.0f;
    boat->Start();
    EXPECT_EQ(boat->Speed, 4.0f);
    for (int i = 0; i < 5; ++i) // 2.5 s down
        boat->Update(0.5);
    EXPECT_FLOAT_EQ(t->trans_.y, 90.0f);
    EXPECT_TRUE(boat->movingDown);
    boat->Update(0.5);
    EXPECT_FALSE(boat->movingDown);
    EXPECT_FLOAT_EQ(t->trans_.y, 92.0f);
}

// The sun and the lamps, placed by the hour at level start and ramped by
// scaled time.
class DaylightTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        savedSky = GraphicsSystem::Instance().skybox;
        GraphicsSystem::Instance().skybox = &sky;
    }
    void TearDown() override
    {
        GraphicsSystem::Instance().skybox = savedSky;
        GameTest::TearDown();
    }
    // A new light entity with the script started at hour:minute.
    template <class T>
    T* StartLight(LightComponent*& light, int hour, int minute)
    {
        Game().hour = hour;
        Game().minute = minute;
        light = Make("Light")->AddComponent<LightComponent>();
        auto* s = AddScript<T>(light->owner);
        s->Start();
        return s;
    }
    DaylightBehaviour* StartSun(int hour, int minute) { return StartLight<DaylightBehaviour>(sun, hour, minute); }
    ExteriorPointLightBehaviour* StartLamp(int hour, int minute)
    {
        return StartLight<ExteriorPointLightBehaviour>(lamp, hour, minute);
    }

    Skybox sky;
    Skybox* savedSky = nullptr;
    LightComponent* sun = nullptr;
    LightComponent* lamp = nullptr;
};

TEST_F(DaylightTest, LevelStartPlacesTheLightInTheStateOfTheHour)
{
    struct Case
    {
        int hour, minute;
        float intensity, blue, rampLength;
        Vec3 lampColour;
    } cases[] = {
        {0, 0, 0.5f, 2.0f, 0, {0.6f, 0.5f, 2.0f}},
        {21, 30, 0.5f, 2.0f, 0, {0.6f, 0.5f, 2.0f}},
        // Hours the clock never shows while playing are night, not a
        // morning ramp run backwards.
        {1, 0, 0.5f, 2.0f, 0, {0.6f, 0.5f, 2.0f}},
        {5, 59, 0.5f, 2.0f, 0, {0.6f, 0.5f, 2.0f}},
        // 07:00: 12 s into the 24 s morning ramp.
        {7, 0, 1.3f + 12 * 0.7f / 24, 0.6f + 12 * 0.4f / 24, 24, {1, 1, 1}},
        {12, 0, 2.0f, 1.0f, 0, {1, 1, 1}},
        // 18:30: 18 s into the 36 s evening ramp.
        {18,
         30,
         2.0f - 18 * 1.5f / 36,
         1.0f + 18.0f / 36,
         36,
         {1 - 18 * 0.4f / 36, 1 - 18 * 0.5f / 36, 1 + 18.0f / 36}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        sky.tintFactor = 0.0f;
        auto* s = StartSun(c.hour, c.minute);
        EXPECT_NEAR(sun->light.intensity, c.intensity, 1e-5f);
        EXPECT_NEAR(sun->light.color.z, c.blue, 1e-5f);
        EXPECT_FLOAT_EQ(sky.tintFactor, 0.8f);
        EXPECT_EQ(s->rampLength, c.rampLength);
        EXPECT_GE(sun->light.intensity, 0.5f) << "negative or dim light";
        StartLamp(c.hour, c.minute);
        EXPECT_TRUE(Near(lamp->light.color, c.lampColour, 1e-4f));
    }
}

TEST_F(DaylightTest, TheMorningHoldsDawnForAQuarterHourThenRampsToTheDaySnap)
{
    auto* s = StartSun(5, 59);
    auto* l = StartLamp(5, 59);
    Game().hour = 6;
    Game().minute = 0;
    s->Update(1.0);
    l->Update(1.0);
    EXPECT_EQ(s->rampLength, 24.0f);
    EXPECT_FLOAT_EQ(sun->light.intensity, 1.3f + 0.7f / 24.0f);
    // The lamps turn white at 06:00.
    EXPECT_TRUE(Near(lamp->light.color, Vec3(1, 1, 1)));
    for (int i = 0; i < 9; ++i) // held at dawn until 06:15 while the ramp's time runs
    {
        s->Update(1.0);
        EXPECT_FLOAT_EQ(sun->light.intensity, 1.3f + 0.7f / 24.0f) << i;
    }
    Game().minute = 16;
    for (int i = 0; i < 14; ++i)
        s->Update(1.0);
    EXPECT_NEAR(s->rampTime, 24.0f, 1e-4f);
    EXPECT_LT(sun->light.intensity, 2.0f);
    Game().hour = 8;
    s->Update(1.0);
    EXPECT_EQ(s->rampLength, 0.0f);
    EXPECT_FLOAT_EQ(sun->light.intensity, 2.0f);
    EXPECT_FLOAT_EQ(sun->light.color.z, 1.0f);
    EXPECT_EQ(sky.tintColor.x, 1.0f);
    for (int i = 0; i < 30; ++i)
        l->Update(1.0);
    EXPECT_TRUE(Near(lamp->light.color, Vec3(1, 1, 1)));
}

// The sky is as bright, against the day's sky, as the sun's light is against
// the day's light, at every minute from before dawn to after dusk, also when
// a level starts at that minute: no night sky over sunlit ground (06:30 once
// showed a sky a quarter lit under half the day's light). From 06:00 to the
// evening the light is at least half the day's: the town at 06:00 once lay
// night-dark under a third of it.
TEST_F(DaylightTest, TheSkyAgreesWithTheLightThroughTheDay)
{
    const auto brightness = [](const Vec3& c) { return (c.x + c.y + c.z) / 3.0f; };
    const float dayLight = 2.0f * brightness(Vec3(1.0f, 0.95f, 1.0f));
    const auto agree = [&](const std::string& when) {
        const float light = sun->light.intensity * brightness(sun->light.color) / dayLight;
        const float seen = brightness(Vec3(sky.tintColor.x, sky.tintColor.y, sky.tintColor.z));
        EXPECT_NEAR(seen, std::min(light, 1.0f), 0.1f) << when;
        EXPECT_GT(seen, 0.1f) << when << ": a black sky";
        if (Game().hour >= 6 && Game().hour < 17)
            EXPECT_GE(light, 0.5f) << when << ": a dark morning";
    };
    auto* s = StartSun(5, 59);
    sun->light.color = Vec3(1.0f, 0.95f, 2.0f);
    for (int step = 0; step < 15 * 60; ++step)
    {
        // One game minute is 0.2 s of the clock's time.
        const int minutes = 5 * 60 + 59 + step;
        Game().hour = minutes / 60 % 24;
        Game().minute = minutes % 60;
        s->Update(0.2);
        const std::string when = std::to_string(Game().hour) + ":" + std::to_string(Game().minute);
        agree(when);
        if (Game().minute % 30 == 0)
        {
            auto* started = StartSun(Game().hour, Game().minute);
            sun->light.color.x = 1.0f;
            sun->light.color.y = 0.95f;
            started->Start();
            agree(when + ", a level started then");
            s = started;
        }
    }
}

TEST_F(DaylightTest, TheEveningRampRunsOnScaledTimeAndHoldsWhilePaused)
{
    auto* s = StartSun(12, 0);
    Game().hour = 17;
    s->Update(0.0);
    EXPECT_EQ(s->rampLength, 36.0f);
    s->Update(0.0);
    EXPECT_EQ(s->rampTime, 0.0f);
    EXPECT_FLOAT_EQ(sun->light.intensity, 2.0f);
    // The clock may stop; the ramp still ends after its 36 s.
    for (int i = 0; i < 36; ++i)
        s->Update(1.0);
    EXPECT_NEAR(sun->light.intensity, 0.5f, 1e-4f);
    Game().hour = 18;
    s->Update(1.0);
    EXPECT_EQ(s->rampLength, 0.0f);
    EXPECT_EQ(sun->light.intensity, 0.5f);
    EXPECT_EQ(sun->light.color.z, 2.0f);
}
