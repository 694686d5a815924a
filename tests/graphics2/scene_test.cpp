/*
 * Draws frames through GraphicsSystem in a real GL context and checks the colours read back from
 * the framebuffer. The fixture sets up one light and the camera; a test then creates entities,
 * fills in and starts their components, updates them, calls Draw and probes pixels at world or UI
 * positions. Updates have to come before Draw, and the pixel reads after it. The light registry,
 * the cameras and the error log are shared singletons.
 */
#include <array>
#include <gtest/gtest.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"

#include "Fixtures.h"

namespace
{
std::array<int, 3> PixelAt(int x, int y)
{
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// WorldToScreen counts y downwards from the top of the drawing area, whereas glReadPixels counts
// from the bottom, hence the flip: with a height of 600, y = 0 becomes row 599. The letterbox
// offsets then move the point from the drawing area into the window.
std::array<int, 3> PixelOfWorld(const Vec3& p)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    Vec2 s = gs.WorldToScreen(p);
    return PixelAt(int(gs.letterboxX) + int(s.x), int(gs.letterboxY) + gs.window->height - 1 - int(s.y));
}

// A UI point (pixels around the centre of the 800 x 600 start-up window) in the drawing area.
std::array<int, 2> UiPixel(float x, float y)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    // For an 800 x 600 drawing area, (-200, 150) gives (-0.25 + 0.5) * 800 = 200 and (0.25 + 0.5)
    // * 600 = 450, plus the letterbox offsets. UI y grows upwards like the framebuffer rows, so no
    // flip is needed.
    return {int(gs.letterboxX) + int((x / 800.0f + 0.5f) * float(gs.window->width)),
            int(gs.letterboxY) + int((y / 600.0f + 0.5f) * float(gs.window->height))};
}

std::string Rgb(const std::array<int, 3>& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class ComponentScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLContext::EnsureGraphics())
            GTEST_SKIP() << "no GL 3.3 context (run under xvfb-run)";
        sun.type = 0;
        sun.isActive = true;
        sun.intensity = 1.0f;
        sun.color = Vec3(1, 1, 1);
        sun.direction = Vec3(0, -1, -1);
        LightRegistry& lights = LightRegistry::Instance();
        lights.Clear();
        // The light has to be registered before its id is used for validation, and Upload comes
        // last so that it sends the registry with the light in it.
        lights.CreateLight(&sun);
        lights.ValidateLightType(sun.id);
        lights.Upload();
        CameraManager::Instance().SetActiveCamera("FPS");
        CameraBase* cam = CameraManager::Instance().GetActiveCamera();
        cam->position = Vec3(0, 3, 4);
        cam->yaw = 0;
        cam->pitch = 10;
        cam->fov = 60;
        cam->UpdateView();
    }
    // The registry was handed the address of sun, which is destroyed with the fixture, so the
    // registry is emptied first. GoogleTest runs this even when SetUp skipped the test.
    void TearDown() override { LightRegistry::Instance().Clear(); }
    void Draw()
    {
        // The default framebuffer is bound and cleared here, so that nothing from an earlier
        // test's frame is left for the pixel checks to find.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        GraphicsSystem::Instance().Render();
        glFinish();
    }
    LightData sun;
};

TEST_F(ComponentScene, ModelEmitterBillboardSpritesAndTextReachThePixels)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ASSERT_NE(gs.FindModel("Player_Animations_Test.lmf"), nullptr) << "models not loaded at start-up";
    ASSERT_NE(FontManager::Instance().Find("DejaVuSans.ttf"), nullptr) << "font not installed";

    TestEntity character, emitter, board, sheetBoard, back, red, blue, green, label, lost;

    ModelRenderer* mr = character.entity->AddComponent<ModelRenderer>();
    mr->transform->trans_ = Vec3(0, 1.5f, -10);
    mr->transform->sca_ = Vec3(2, 3, 2);
    mr->SetModel("Player_Animations_Test.lmf");
    // Colour ranges differ between components: the model, billboard, sprite and text colours run
    // to 255, the emitter's Tint_Color to 1, and the text's alpha is 1. A tint factor of 1 makes
    // the expected colours independent of the textures.
    mr->m_tintColor = Vec4(255, 0, 0, 255);
    mr->m_tintFactor = 1.0f;
    mr->Start();
    mr->PlayAnimation("Run");
    // A step of 0 computes the bone matrices of the pose without moving the animation on.
    mr->UpdateAnimation(0.0f);
    ASSERT_EQ(mr->boneMatrices.size(), size_t(mr->model->boneCount));

    ParticleEmitter_2* pe = emitter.entity->AddComponent<ParticleEmitter_2>();
    pe->transform->trans_ = Vec3(3, 2, -9);
    // Zero velocity and a lifetime of 100 keep the particles at the emitter for the whole test,
    // where the pixel is probed. At 10 per second, the update of 0.5 s below makes about 5 of them
    // due.
    pe->settings.Velocity = Vec2(0, 0);
    pe->settings.Lifetime = Vec2(100, 100);
    pe->settings.Emission_Rate = 10.0f;
    pe->settings.Tint_Color = Vec3(0, 1, 0);
    pe->settings.Tint_Factor = 1.0f;
    pe->Texture = "NoTextureByThisName.dds";
    pe->Start();

    BillboardComponent* bb = board.entity->AddComponent<BillboardComponent>();
    bb->transform->trans_ = Vec3(-3, 2, -9);
    bb->m_tintColor = Vec3(0, 0, 255);
    bb->m_tintFactor = 1.0f;

    // Frames of "Sparkle": red, green, blue, white.
    BillboardComponent* sb = sheetBoard.entity->AddComponent<BillboardComponent>();
    sb->transform->trans_ = Vec3(-3, 4, -9);
    sb->Animated = true;
    sb->m_animationName = "Sparkle";
    sb->Frames_Per_Sec = 24.0f;
    sb->Start();
    ASSERT_NE(sb->animation.animation, nullptr) << "sprite sheet not loaded";

    auto sprite = [](TestEntity& e, Vec2 at, Vec2 size, Vec3 colour, float depth) {
        UIRenderer* u = e.entity->AddComponent<UIRenderer>();
        u->transform->trans_ = Vec3(at.x, at.y, 0);
        u->transform->sca_ = Vec3(size.x, size.y, 1);
        u->m_tintColor = colour;
        u->m_tintFactor = 1.0f;
        u->m_depth = depth;
        u->screenScaled = false;
        return u;
    };
    // Three squares cover the same spot, and green should win with the smallest depth, -0.5. Green
    // is created second, so drawing in creation order would show blue instead, and putting the
    // largest depth on top would show red.
    sprite(red, {-200, 150}, {60, 60}, {255, 0, 0}, 0.5f);
    sprite(green, {-200, 150}, {60, 60}, {0, 255, 0}, -0.5f);
    sprite(blue, {-200, 150}, {60, 60}, {0, 0, 255}, 0.2f);
    // A black panel with the largest depth, giving the white text a dark ground to be counted
    // against.
    sprite(back, {100, -150}, {400, 120}, {0, 0, 0}, 0.9f);

    FontComponent* text = label.entity->AddComponent<FontComponent>();
    text->transform->trans_ = Vec3(-60, -170, 0);
    text->transform->sca_ = Vec3(40, 40, 1); // twice the glyphs' own size
    text->m_fontName = "DejaVuSans.ttf";
    text->m_text = "HH";
    text->m_color = Vec4(255, 255, 255, 1);
    text->screenScaled = false;
    FontComponent* missing = lost.entity->AddComponent<FontComponent>();
    missing->transform->trans_ = Vec3(180, -170, 0);
    missing->transform->sca_ = Vec3(40, 40, 1);
    missing->m_fontName = "NoSuchFont.otf";
    // 0xE9 opens a three-byte UTF-8 sequence but a single continuation byte follows, so the string
    // ends in the middle of a character.
    missing->m_text = "HH\xe9\x80";
    missing->m_color = Vec4(255, 255, 255, 1);
    missing->screenScaled = false;

    auto prepare = [&](float dt) {
        mr->Update();
        pe->Update(dt);
        bb->Update(dt);
        sb->Update(dt);
        for (TestEntity* e : {&red, &green, &blue, &back})
            e->entity->GetComponent<UIRenderer>()->Update(dt);
        text->Update(dt);
        missing->Update(dt);
    };
    sb->animation.Update(0.05f); // the first step shows frame 0 again; the pass below shows frame 1
    // A step of 0.5 s spans 12 frame times at 24 frames per second, yet it moves the sheet one
    // frame on, from red to green. The number of update calls therefore decides which frame is
    // probed.
    prepare(0.5f);
    Draw();

    // The probe lies slightly in front of the figure's centre at z = -10. Lighting changes how
    // bright the red is, so the channels are compared with one another instead of with a fixed
    // value.
    auto body = PixelOfWorld({0.0f, 2.0f, -9.6f}); // the figure's chest
    EXPECT_GT(body[0], body[1] + 40) << "tinted model " << Rgb(body);
    EXPECT_GT(body[0], body[2] + 40) << "tinted model " << Rgb(body);
    auto particles = PixelOfWorld({3, 2, -9});
    EXPECT_GT(particles[1], 200) << Rgb(particles);
    EXPECT_LT(particles[0], 60) << Rgb(particles);
    auto billboard = PixelOfWorld({-3, 2, -9});
    EXPECT_GT(billboard[2], 200) << Rgb(billboard);
    EXPECT_LT(billboard[0], 60) << Rgb(billboard);
    auto frame = PixelOfWorld({-3, 4, -9});
    EXPECT_GT(frame[1], 150) << "second sheet frame " << Rgb(frame);
    EXPECT_LT(frame[0] + frame[2], 100) << "second sheet frame " << Rgb(frame);

    auto [sx, sy] = UiPixel(-200, 150);
    auto stack = PixelAt(sx, sy);
    EXPECT_GT(stack[1], 200) << "smallest depth on top " << Rgb(stack);
    EXPECT_LT(stack[0] + stack[2], 60) << Rgb(stack);

    // The text covers part of its box; the unknown font is drawn in the
    // shipped one and reported once, however many frames draw it.
    auto fontRecords = [] {
        int n = 0;
        for (const ErrorLog::Record& r : ErrorLog::Instance().m_records)
            n += r.m_message.find("NoSuchFont.otf") != std::string::npos;
        return n;
    };
    EXPECT_EQ(fontRecords(), 1);
    // A second frame with a step of 0 repeats the lookup of the unknown font without advancing the
    // particles or the sheet.
    prepare(0.0f);
    Draw();
    EXPECT_EQ(fontRecords(), 1);
    int lit = 0, lostLit = 0;
    auto [x0, y0] = UiPixel(-70, -190);
    auto [x1, y1] = UiPixel(60, -60);
    auto [x2, y2] = UiPixel(170, -190);
    auto [x3, y3] = UiPixel(290, -60);
    // The size is fixed to the 800 x 600 start-up window, 4 bytes per pixel. Rows arrive bottom
    // first, which matches the coordinates from UiPixel.
    std::vector<unsigned char> buf(size_t(4 * 800 * 600));
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    // Red and blue both have to be high, so the pure red, green and blue of the other objects do
    // not count as text.
    auto white = [&](int x, int y) {
        return buf[size_t(4 * (y * 800 + x))] > 200 && buf[size_t(4 * (y * 800 + x) + 2)] > 200;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            lit += white(x, y);
    for (int y = y2; y <= y3; ++y)
        for (int x = x2; x <= x3; ++x)
            lostLit += white(x, y);
    EXPECT_GT(lit, 100) << "text pixels";
    EXPECT_GT(lostLit, 100) << "unknown font";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ComponentScene, ParticlesAreDrawnAtTheirSize)
{
    TestEntity emitter;
    ParticleEmitter_2* pe = emitter.entity->AddComponent<ParticleEmitter_2>();
    pe->transform->trans_ = Vec3(0, 2, -9);
    pe->settings.Velocity = Vec2(0, 0);
    pe->settings.Lifetime = Vec2(100, 100);
    // The quad should reach 1 unit to either side of its centre. At half the size it would end at
    // 0.5 and miss the probes at 0.8; at twice the size it would reach 2 and cover those at 1.5.
    pe->settings.Scale = Vec2(2, 2);
    pe->settings.Emission_Rate = 10.0f;
    pe->settings.Tint_Color = Vec3(0, 1, 0);
    pe->settings.Tint_Factor = 1.0f;
    pe->Texture = "NoTextureByThisName.dds";
    pe->Start();
    // At 10 particles per second one is due every 0.1 s, so this single step is long enough to
    // emit one.
    pe->Update(0.15f);
    Draw();
    // A quad two units wide: lit 0.8 from its centre, the sky 1.5 from it.
    for (float dx : {-0.8f, 0.8f})
        EXPECT_GT(PixelOfWorld({dx, 2, -9})[1], 240) << dx;
    for (float dx : {-1.5f, 1.5f})
        EXPECT_LT(PixelOfWorld({dx, 2, -9})[1], 200) << dx;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ComponentScene, FreedComponentsLeaveNothingBehindInTheFrame)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    {
        TestEntity character;
        ModelRenderer* mr = character.entity->AddComponent<ModelRenderer>();
        mr->transform->trans_ = Vec3(0, 1.5f, -10);
        mr->SetModel("Player_Animations_Test.lmf");
        mr->Start();
        mr->UpdateAnimation(0.1f);
        mr->Update();
        TestEntity emitter;
        ParticleEmitter_2* pe = emitter.entity->AddComponent<ParticleEmitter_2>();
        pe->Texture = "x.dds";
        pe->Start();
        pe->Update(2.5f);
    } // both components freed before the frame is drawn
    Draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    (void)gs;
}
} // namespace
