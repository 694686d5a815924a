/*
 * Steps the graphics components by hand with chosen frame times and compares poses, draw items,
 * particles and text with values worked out on paper. Components sit on a TestEntity; what they
 * draw is read back from the water, billboard and sprite lists, which are singletons and are
 * therefore emptied before they are counted. Models, fonts and sheets are likewise put into the
 * shared registries under names of their own. Most steps are large, so that one or two updates
 * cross a frame, fade or emission boundary.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#include "Engine/Core/Random.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/Water.h"

#include "Fixtures.h"

namespace
{
// Slide moves along x only and both Lifts along y only, so a blend shows its two parts separately.
// The Lifts differ in sign, which tells from the pose which of the two equal names was picked.
// Slide gives 0 ticks per second to reach the fallback rate.
const std::string kTwoAnimations =
    "Animations: <3>\n"
    "Animation Name: Slide 10 0\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
    "VectorKeys: <2>\n( 0 ) ( 0 0 0 ) )\n( 10 ) ( 2 0 0 ) )\nVectorKeys: <0>\nQuatKeys: <0>\n"
    "Animation Name: Lift 10 10\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
    "VectorKeys: <2>\n( 0 ) ( 0 4 0 ) )\n( 10 ) ( 0 8 0 ) )\nVectorKeys: <0>\nQuatKeys: <0>\n"
    "Animation Name: Lift 10 10\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
    "VectorKeys: <2>\n( 0 ) ( 0 -4 0 ) )\n( 10 ) ( 0 -8 0 ) )\nVectorKeys: <0>\nQuatKeys: <0>\n";

class ModelRendererAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto model = std::make_unique<Model>();
        model->LoadFromText(OneBoneModel(kTwoAnimations));
        // A fatal failure here keeps the test body from running on a model that did not load.
        ASSERT_TRUE(model->loadError.empty()) << model->loadError;
        GraphicsSystem::Instance().models["Anim.lmf"] = std::move(model);
        r = e.entity->AddComponent<ModelRenderer>();
        r->SetModel("Anim.lmf");
        r->Start();
    }
    void TearDown() override { GraphicsSystem::Instance().models.erase("Anim.lmf"); }
    // Elements 3 and 7 are the x and y translation: matrices are stored by rows with the
    // translation in the last column.
    float BoneX() const { return r->boneMatrices.at(0)[3]; }
    float BoneY() const { return r->boneMatrices.at(0)[7]; }

    TestEntity e;
    ModelRenderer* r = nullptr;
};

TEST_F(ModelRendererAnimation, ZeroTicksPerSecondRunsAt24AndWraps)
{
    r->UpdateAnimation(0.5f); // 12 ticks, wrapped at 10: 2 ticks of 10
    // Slide's key runs from 0 to 2 over 10 ticks, so tick 2 gives 2 * 0.2 = 0.4.
    EXPECT_NEAR(BoneX(), 0.4f, 1e-5f);
    EXPECT_TRUE(r->animatedThisFrame);
}

TEST_F(ModelRendererAnimation, CrossFadeSwitchesOnTheSecondStepAndFreezesTime)
{
    // At 24 ticks per second this is tick 6, where x is 1.2. The fade does not start from there
    // but from Slide's last key, x = 2, as the halfway value below shows.
    r->UpdateAnimation(0.25f);
    r->PlayAnimation("Lift");
    EXPECT_EQ(r->targetAnimation, 2); // the later of two equal names
    EXPECT_EQ(r->animationTime, 0.0f);
    // The fade takes 0.1 s: this step is its half, the next one its end. Until it ends the old
    // index stays current, and neither step adds to the animation time, so Lift begins at its
    // first key.
    r->UpdateAnimation(0.05f);
    EXPECT_TRUE(r->blending);
    EXPECT_EQ(r->currentAnimation, 0);
    // Halfway from Slide's last pose (2, 0, 0) to Lift's first (0, -4, 0).
    EXPECT_NEAR(BoneX(), 1.0f, 1e-5f);
    EXPECT_NEAR(BoneY(), -2.0f, 1e-5f);
    r->UpdateAnimation(0.05f);
    EXPECT_FALSE(r->blending);
    EXPECT_EQ(r->currentAnimation, 2);
    EXPECT_EQ(r->animationTime, 0.0f);
    EXPECT_NEAR(BoneY(), -4.0f, 1e-5f);
    r->UpdateAnimation(0.5f); // 5 ticks at 10 per second
    // Tick 5 of 10 lies midway between -4 and -8.
    EXPECT_NEAR(BoneY(), -6.0f, 1e-5f);
    // The same name again restarts the fade but keeps the time.
    r->PlayAnimation("Lift");
    EXPECT_EQ(r->animationTime, 0.5f);
    EXPECT_TRUE(r->blending);
}

TEST_F(ModelRendererAnimation, AnUnknownAnimationNeverBecomesCurrent)
{
    r->PlayAnimation("Missing");
    EXPECT_EQ(r->targetAnimation, -1);
    // Four steps make 0.2 s, twice the length of a fade, so the request has run out by the end.
    // The name reported is still the one asked for, while the pose comes from animation 0.
    for (int i = 0; i < 4; ++i)
        r->UpdateAnimation(0.05f);
    EXPECT_EQ(r->currentAnimation, 0);
    EXPECT_FALSE(r->blending);
    EXPECT_EQ(r->GetAnimationName(), "Missing");
    EXPECT_EQ(r->boneMatrices.size(), 1u);
}

TEST_F(ModelRendererAnimation, PausedFramesAndStopHookHoldThePose)
{
    r->PlayAnimation("Lift");
    // A step of zero time leaves the fade open at its start; it neither ends it nor drops it.
    r->UpdateAnimation(0.0f);
    r->UpdateAnimation(0.0f);
    EXPECT_TRUE(r->blending);
    EXPECT_EQ(r->blendTime, 0.0f);
    r->Stop();
    // A full second would finish the fade many times over, so a fade still open proves that the
    // stopped component did no work.
    r->UpdateAnimation(1.0f);
    EXPECT_FALSE(r->animatedThisFrame);
    EXPECT_TRUE(r->blending);
}

TEST(ModelRendererPrep, OutlineOffZeroesOutlineFieldsAndWaterGoesToWater)
{
    auto model = std::make_unique<Model>();
    model->LoadFromText(OneBoneModel(""));
    GraphicsSystem::Instance().models["Static.lmf"] = std::move(model);
    TestEntity e;
    ModelRenderer* r = e.entity->AddComponent<ModelRenderer>();
    r->SetModel("Static.lmf");
    // The fixture's corners lie at -0.5 and 0.5 on each axis, which gives a size of 1.
    EXPECT_EQ(r->GetModelSize(), Vec3(1, 1, 1));
    r->UpdateAnimation(1.0f); // a model without animations computes nothing
    EXPECT_TRUE(r->boneMatrices.empty());

    Water& water = Water::Instance();
    water.items.clear();
    water.hasWater = false;
    r->transform->trans_ = Vec3(4, 2.5f, -1);
    r->Use_water_shader = true;
    r->m_tintColor = Vec4(255, 51, 0, 255);
    // Thickness and colour are set in both rounds, so the zeros in the first item can only come
    // from the flag. The order of the rounds fixes the order of the items: 0 is plain, 1 is
    // outlined.
    for (bool outlined : {false, true})
    {
        r->Outlined = outlined;
        r->Outline_thickness = 0.75f;
        r->Outline_color = Vec4(255, 255, 255, 255);
        r->Update();
    }
    ASSERT_EQ(water.items.size(), 2u);
    EXPECT_TRUE(water.hasWater);
    const ModelDrawItem& plain = water.items[0].item;
    // The water height is the y of the transform.
    EXPECT_EQ(water.items[0].height, 2.5f);
    EXPECT_EQ(plain.outlineThickness, 0.0f);
    EXPECT_EQ(plain.outlineColor, Vec4(0, 0, 0, 0));
    // Colours are set in 0..255 and reach the item in 0..1: 51 / 255 = 0.2.
    EXPECT_NEAR(plain.tintColor.y, 0.2f, 1e-6f);
    EXPECT_EQ(plain.modelMatrix[3], 4.0f);
    EXPECT_EQ(water.items[1].item.outlineThickness, 0.75f);
    EXPECT_EQ(water.items[1].item.outlineColor, Vec4(1, 1, 1, 1));
    water.items.clear();
    water.hasWater = false;

    // Unlike an unknown texture, an unknown model name does not keep the old one: the pointer
    // becomes null.
    r->SetModel("NoSuchModel.lmf");
    EXPECT_EQ(r->model, nullptr);
    r->Update(); // skipped: nothing to draw
    EXPECT_TRUE(water.items.empty());
    GraphicsSystem::Instance().models.erase("Static.lmf");
}

TEST(SpriteComponents, InactiveBillboardPushesNothingAndUnknownTexturesChangeNothing)
{
    TestEntity e;
    BillboardComponent* b = e.entity->AddComponent<BillboardComponent>();
    // The handle is an arbitrary non-zero number; no texture is loaded, which is enough to see
    // whether SetTexture touches it.
    b->texture = 5;
    b->m_textureName = "Old.dds";
    b->SetTexture("NotLoaded.dds");
    EXPECT_EQ(b->texture, 5u);
    EXPECT_EQ(b->m_textureName, "Old.dds");
    UIRenderer* u = e.entity->AddComponent<UIRenderer>();
    u->texture = 6;
    u->SetTexture("NotLoaded.dds");
    EXPECT_EQ(u->texture, 6u);

    BillboardDrawItem item;
    while (BillboardRenderer::Instance().PopItem(item))
    {}
    b->m_active = false;
    b->Animated = true;
    b->animation.playing = true;
    b->Update(1.0f);
    EXPECT_FALSE(BillboardRenderer::Instance().PopItem(item));
    // An inactive billboard also stops its animation clock, though the animation is marked as
    // playing.
    EXPECT_EQ(b->animation.elapsed, 0.0f);
    b->m_active = true;
    b->Animated = false;
    b->transform->sca_ = Vec3(2, 3, 4);
    b->Update(0.0f);
    ASSERT_TRUE(BillboardRenderer::Instance().PopItem(item));
    EXPECT_FALSE(item.animated);
    EXPECT_EQ(item.texture, 5u);
    EXPECT_EQ(item.scale, Vec3(2, 3, 4));
    EXPECT_EQ(item.model[10], 1.0f); // depth is not scaled
}

// Emission: rate 4 (step 0.25) and frames of 0.625 s.
TEST(ParticleEmission, AccumulatorEmitsTwoThenTwoAndWarmUpKeepsTheRemainder)
{
    TestEntity e;
    auto* p = e.entity->AddComponent<ParticleEmitter_2>();
    p->settings.Emission_Rate = 4.0f;
    // Equal bounds fix the lifetime, and 100 s outlasts the test, so no death disturbs the counts.
    p->settings.Lifetime = Vec2(100, 100);
    p->Start();
    // The array has its full size from the start; liveCount tells how much of its front is in use.
    ASSERT_EQ(p->particles.size(), ParticleEmitter_2::kMaxParticles);
    p->Update(0.625f);
    EXPECT_EQ(p->liveCount, 2u);
    EXPECT_NEAR(p->emissionAccumulator, 0.125f, 1e-6f);
    p->Update(0.625f);
    EXPECT_EQ(p->liveCount, 4u);
    // The accumulator must exceed a step, not just reach it: 0.125 + 0.625 = 0.75 emits at 0.75
    // and 0.5, then stops at exactly 0.25. These times are exact in binary, so the comparison is
    // not blurred by rounding.
    EXPECT_NEAR(p->emissionAccumulator, 0.25f, 1e-6f);
    EXPECT_EQ(p->instanceMatrices.size(), 4u);

    TestEntity e2;
    auto* w = e2.entity->AddComponent<ParticleEmitter_2>();
    w->settings.Emission_Rate = 4.0f;
    w->settings.Lifetime = Vec2(100, 100);
    w->Warm_Up_Time = 1.0f;
    w->Start();
    // Warm-up follows the same rule: 1.0, 0.75 and 0.5 each emit one, and 0.25 is kept. Each
    // emission is followed by a step of 0.25 s that already moves the newborn, hence three steps
    // for the first and one for the third.
    EXPECT_EQ(w->liveCount, 3u);
    EXPECT_NEAR(w->emissionAccumulator, 0.25f, 1e-6f);
    // The first particle moved three steps of 0.25 s at speed 1, straight up or down.
    EXPECT_NEAR(std::abs(w->particles[0].position.y), 0.75f, 1e-5f);
    EXPECT_NEAR(std::abs(w->particles[2].position.y), 0.25f, 1e-5f);
}

// The emitters' pass runs on whichever thread takes its chunk, the main
// thread included: their draws must neither move the main thread's sequence
// nor differ with the thread that ran them.
TEST(ParticleEmission, EmittersDrawFromTheirOwnGeneratorOnAnyThread)
{
    // The engine is seeded alike before each emitter is created, so that both begin with equal
    // generators of their own.
    ThreadRandomEngine().seed(2026);
    TestEntity e1, e2;
    auto* onMain = e1.entity->AddComponent<ParticleEmitter_2>();
    ThreadRandomEngine().seed(2026);
    auto* onWorker = e2.entity->AddComponent<ParticleEmitter_2>();
    for (ParticleEmitter_2* p : {onMain, onWorker})
    {
        p->settings.Emission_Rate = 100.0f;
        p->settings.Lifetime = Vec2(1, 50);
        p->settings.Velocity = Vec2(1, 9);
    }
    // This is a copy of the engine's whole state, so comparing it later reveals even a single
    // draw.
    const std::mt19937 before = ThreadRandomEngine();
    onMain->Start();
    onMain->Update(0.5f);
    EXPECT_TRUE(ThreadRandomEngine() == before) << "the main thread's sequence moved";

    std::thread worker([&] {
        onWorker->Start();
        onWorker->Update(0.5f);
    });
    worker.join();
    ASSERT_EQ(onMain->liveCount, onWorker->liveCount);
    // Guards against comparing two empty lists. Half a second at 100 per second emits about 50,
    // and none can die, since the shortest life is 1 s.
    ASSERT_GT(onMain->liveCount, 10u);
    for (std::uint32_t i = 0; i < onMain->liveCount; ++i)
    {
        EXPECT_EQ(onMain->particles[i].initialLife, onWorker->particles[i].initialLife) << i;
        EXPECT_EQ(onMain->particles[i].velocity.y, onWorker->particles[i].velocity.y) << i;
    }
}

TEST(ParticleEmission, RatesThatCannotEmitNeverHang)
{
    // With a step of 1 / rate, -4 gives -0.25, and taking that away would make the accumulator
    // grow forever. Zero gives an infinite step and NaN fails every ordering comparison. Both the
    // warm-up and the update loop have to stand this.
    for (float rate : {-4.0f, 0.0f, std::nanf("")})
    {
        TestEntity e;
        auto* p = e.entity->AddComponent<ParticleEmitter_2>();
        p->settings.Emission_Rate = rate;
        p->Warm_Up_Time = 5.0f;
        p->Start();
        p->Update(1.0f);
        EXPECT_EQ(p->liveCount, 0u) << rate;
    }
}

TEST(ParticleEmission, DeadParticleTakesTheLastOneAndRingOfRadiusZeroStaysPut)
{
    TestEntity e;
    auto* p = e.entity->AddComponent<ParticleEmitter_2>();
    p->transform->trans_ = Vec3(1, 2, 3);
    p->emitFunction = EmitParticleRing;
    p->settings.Lifetime = Vec2(5, 5);
    p->Start();
    // Calling the emit function directly bypasses the emission count, so liveCount is set by hand
    // afterwards.
    for (int i = 0; i < 10; ++i)
        p->emitFunction(p->particles[i], p->settings, *p->transform);
    p->liveCount = 10;
    EXPECT_EQ(p->particles[0].position, Vec3(1, 2, 3));
    EXPECT_EQ(p->particles[0].velocity, Vec3(0, 0, 0));
    p->particles[3].life = 0.0f;
    p->particles[9].position = Vec3(9, 9, 9);
    // The last live particle, 9, is copied into slot 3 and the count drops by one, which keeps the
    // live ones contiguous. Its life is still 5 and not 4.5: this call does not advance it.
    p->UpdateParticle(0.5f, 3);
    EXPECT_EQ(p->liveCount, 9u);
    EXPECT_EQ(p->particles[3].position, Vec3(9, 9, 9)); // moved in, not updated
    EXPECT_EQ(p->particles[3].life, 5.0f);
}

// Sprite animation over the generated-sheet layout: frames 0..n-1 are distinct.
class SpritePlayer : public ::testing::Test
{
protected:
    static const SpriteSheetRecord* Sheet(const std::string& name, int frames)
    {
        SpriteSheetLibrary& lib = SpriteSheetLibrary::Instance();
        // The library outlives the test and refuses a name it already has, so an existing sheet is
        // reused.
        if (const SpriteSheetRecord* r = lib.Find(name))
            return r;
        SpriteSheetRecord* r = lib.RegisterAnimation(float(frames * 16), 16, name, 77);
        for (int i = 0; i < frames; ++i)
        {
            r->frames.push_back(Vec4(float(i) / float(frames), 1, 1.0f / float(frames), 1));
            ++r->frameCount;
        }
        return r;
    }
    static int Shown(const SpriteSheetAnimation& a)
    {
        // Turns the texture origin back into a frame number. The half rounds to the nearest: frame
        // 2 of 3 gives 0.667 * 3 + 0.5 = 2.5, cut to 2.
        return int(a.uvOrigin.x * float(a.animation->frameCount) + 0.5f);
    }
    static std::vector<int> Run(SpriteSheetAnimation& a, int steps)
    {
        // The frame before the first update is recorded too, so 7 steps give 8 values.
        std::vector<int> seen{Shown(a)};
        for (int i = 0; i < steps; ++i)
        {
            a.Update(0.05f); // above the frame time of 1/24
            seen.push_back(Shown(a));
        }
        return seen;
    }
};

TEST_F(SpritePlayer, ForwardReversedAndPlayOnceFrameOrders)
{
    Sheet("Three", 3);
    struct Case
    {
        bool reversed, once;
        std::vector<int> want;
        bool playingAfter;
    } cases[] = {
        {false, false, {0, 0, 1, 2, 0, 1, 2, 0}, true},
        {true, false, {0, 0, 2, 1, 0, 2, 1, 0}, true},
        {false, true, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SpriteSheetAnimation a;
        a.SetAnimation("Three");
        EXPECT_FALSE(a.playing);
        a.playing = true;
        a.reversed = c.reversed;
        a.playOnce = c.once;
        EXPECT_EQ(Run(a, 7), c.want) << "reversed " << c.reversed << " once " << c.once;
        EXPECT_EQ(a.playing, c.playingAfter);
        EXPECT_GE(a.frameIndex, 0);
        // The index runs one ahead of what is shown, so the bound admits 3, one past the last
        // frame.
        EXPECT_LE(a.frameIndex, 3);
    }
}

TEST_F(SpritePlayer, StepWrapsUnknownNamesAndRepeatedNamesStayInBounds)
{
    Sheet("Four", 4);
    SpriteSheetAnimation a;
    a.SetAnimation("Four");
    a.Step(-1);
    EXPECT_EQ(a.frameIndex, 3);
    // 3 - 9 = -6, which wraps to 2 among 4 frames; a plain % would leave a negative index.
    a.Step(-9);
    EXPECT_EQ(a.frameIndex, 2);
    a.SetFrame(99);
    EXPECT_EQ(a.frameIndex, 3);
    EXPECT_EQ(SpriteSheetLibrary::Instance().RegisterAnimation(16, 16, "Four", 1), nullptr);
    // An unknown name leaves the animation null, and each of the calls below must get by without
    // one.
    SpriteSheetAnimation none;
    none.SetAnimation("NoSuchAnimation");
    none.playing = true;
    none.Update(1.0f);
    none.Step(3);
    none.SetFrame(2);
    EXPECT_EQ(none.animation, nullptr);
}

TEST(TextComponent, TypewriterRevealsThenTurnsStatic)
{
    TestEntity e;
    auto* f = e.entity->AddComponent<FontComponent>();
    f->m_text = "Onions";
    f->Static = false;
    f->Letters_Per_Sec = 10;
    std::vector<std::string> shown;
    UIDrawItem item;
    while (SpriteRenderer::Instance().PopItem(item))
    {}
    for (int i = 0; i < 3; ++i)
    {
        // Each step reveals 2.5 letters and only whole ones are shown: 2.5, 5 and 7.5 give 2, 5
        // and all 6. Reaching the end switches Static on.
        f->Update(0.25f);
        ASSERT_TRUE(SpriteRenderer::Instance().PopItem(item));
        shown.push_back(item.text);
        EXPECT_TRUE(item.isText);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"On", "Onion", "Onions"}));
    EXPECT_TRUE(f->Static);
    f->m_active = false;
    f->Static = false;
    f->revealProgress = 0.0f;
    f->Update(0.25f);
    EXPECT_FALSE(SpriteRenderer::Instance().PopItem(item));
    // The reveal goes on while the component is inactive; only the drawing stops.
    EXPECT_FLOAT_EQ(f->revealProgress, 2.5f);
}
} // namespace

namespace
{
// A font whose glyphs are known: 'A' 10 x 30, every letter bearing 2 and width 10,
// the blank bearing 1 and no bitmap.
void FakeFont()
{
    GlyphTable table(FontManager::kGlyphCount);
    // The range also covers the grave accent, so it has a glyph here and still breaks the line.
    for (int c = 'A'; c <= 'z'; ++c)
        table[size_t(c)] = Glyph{0, Vec2(10, 20), Vec2(2, 18), Vec2(12 * 64, 0)};
    // The only glyph 30 high: the line spacing below is taken from 'A', though none of the texts
    // contains one.
    table['A'].size = Vec2(10, 30);
    table[' '] = Glyph{0, Vec2(0, 0), Vec2(1, 0), Vec2(8 * 64, 0)};
    FontManager::Instance().fonts["Fake.ttf"] = table;
}

TEST(TextLayout, LinesBreakAtGraveAccentsAndCentringIgnoresBlanks)
{
    FakeFont();
    SpriteRenderer& sr = SpriteRenderer::Instance();
    sr.SetFont("Fake.ttf");
    ASSERT_EQ(sr.currentFont, "Fake.ttf");
    const Vec2 scale(2.0f, 3.0f);
    // Doubled, leading and trailing accents make no empty lines; "Pot" stays a single spacing
    // below "Hot".
    for (const char* text : {"Hot`Pot", "Hot``Pot", "`Hot`Pot`"})
    {
        auto lines = sr.LayoutLines(text, Vec2(10, 100), scale);
        ASSERT_EQ(lines.size(), 2u) << text;
        EXPECT_EQ(lines[0].first, "Hot");
        EXPECT_EQ(lines[1].first, "Pot");
        EXPECT_EQ(lines[0].second, Vec2(10, 100));
        // The spacing uses the x scale, 2, and not the y scale, 3: 1.2 * 30 * 2 = 72, so the
        // second line lies at 28.
        EXPECT_FLOAT_EQ(lines[1].second.y, 100 - 1.2f * 30 * 2.0f) << text;
    }
    // The shift is half the scaled width: two letters of bearing 2 and width 10 make 24, times 2,
    // halved.
    EXPECT_FLOAT_EQ(sr.CentreShift("ab", 2.0f), 24.0f);
    EXPECT_FLOAT_EQ(sr.CentreShift("a b", 2.0f), 25.0f);       // the blank adds only its bearing
    EXPECT_FLOAT_EQ(sr.CentreShift("a\xe9\x80", 2.0f), 12.0f); // no glyph outside 0..127
    sr.SetFont("NotLoaded.otf");
    EXPECT_EQ(sr.currentFont, "Fake.ttf");
    FontManager::Instance().fonts.erase("Fake.ttf");
    // The renderer is shared, so its glyph pointer and font name go together with the font they
    // came from.
    sr.glyphs = nullptr;
    sr.currentFont.clear();
}
} // namespace
