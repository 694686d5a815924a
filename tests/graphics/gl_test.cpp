#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Core/FrameClock.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/DebugDraw.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/LoadingScreen.h"
#include "Engine/Graphics/Frame/ParticleRenderer.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/Skybox.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/Water.h"
#include "Engine/Platform/Window.h"
#include "tests/support/GLContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestModels.h"

#define REQUIRE_GL()                                                                                                   \
    if (!GLContext::EnsureGraphics())                                                                                  \
        GTEST_SKIP() << "no GL 3.3 context (run under xvfb-run)";

struct ProgramCase
{
    const char* name;
    const char* vert;
    const char* frag;
    std::vector<const char*> uniforms; // every uniform the engine sets that the program must use
};

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShaderPrograms : public ::testing::TestWithParam<ProgramCase>
{};

TEST_P(ShaderPrograms, CompileLinkAndDeclareTheirUniforms)
{
    if (!GLContext::EnsureWindow())
        GTEST_SKIP() << "no GL context";
    const ProgramCase& c = GetParam();
    testing::internal::CaptureStdout();
    Shader s(c.vert, c.frag);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << c.name;
    GLint linked = 0;
    glGetProgramiv(s.id, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE) << c.name;
    for (const char* u : c.uniforms)
        EXPECT_NE(glGetUniformLocation(s.id, u), -1) << c.name << ": " << u;
    glDeleteProgram(s.id);
}

INSTANTIATE_TEST_SUITE_P(
    All, ShaderPrograms,
    ::testing::Values(
        ProgramCase{"toon",
                    "animated.vert",
                    "toon.frag",
                    {"gBones[0]",
                     "gBones[99]",
                     "u_animated",
                     "model",
                     "normalMatrix",
                     "u_tileRepeat",
                     "u_tintColor",
                     "u_tintFactor",
                     "u_alpha",
                     "u_emiFactor",
                     "cast_shadow",
                     "rim_enabled",
                     "rim_color",
                     "u_emissive",
                     "viewPosition",
                     "view",
                     "projection",
                     "lightSpaceMatrix",
                     "u_lights[0].type",
                     "u_lights[0].direction",
                     "u_lights[0].diffuse",
                     "u_lights[0].linearFactor",
                     "u_lights[0].quadFactor",
                     "u_lights[0].position",
                     "u_lights[0].innerCone",
                     "u_lights[99].outerCone",
                     "activeLightCount",
                     "u_shadowmap",
                     "u_material.texture_diffuse",
                     "u_material.texture_specular",
                     "u_hasSpecular",
                     "u_shadowBiasUnit",
                     "u_clipPlane"}},
        ProgramCase{"depth",
                    "animated.vert",
                    "depth.frag",
                    {"model", "view", "projection", "u_animated", "gBones[0]", "u_clipPlane"}},
        ProgramCase{"outline",
                    "outline.vert",
                    "outline.frag",
                    {"projection", "view", "model", "thickness", "line_color", "gBones[0]", "u_animated"}},
        ProgramCase{"shadow", "shadow.vert", "shadow.frag", {"lightSpaceMatrix", "model", "u_animated", "gBones[0]"}},
        ProgramCase{"screen", "screen.vert", "screen.frag", {"debug", "screenTexture"}},
        ProgramCase{"points", "points.vert", "points.frag", {"viewProjection"}},
        ProgramCase{
            "skybox", "skybox.vert", "skybox.frag", {"view", "projection", "tintColor", "tintFactor", "skybox"}},
        ProgramCase{"water",
                    "water.vert",
                    "water.frag",
                    {"viewPosition", "lightDir", "lightColor", "moveFactor", "view", "projection", "reflectionTex",
                     "dudvMap", "normalMap", "model"}},
        ProgramCase{"instance",
                    "instance.vert",
                    "instance.frag",
                    {"projection", "view", "tintFactor", "customblend", "blendratio"}},
        ProgramCase{"billboard",
                    "billboard.vert",
                    "billboard.frag",
                    {"projection", "modelView", "uvOrigin", "uvOffset", "u_scale", "tintColor", "tintFactor"}},
        ProgramCase{"ui",
                    "sprite.vert",
                    "sprite.frag",
                    {"projection", "model", "uvOrigin", "uvOffset", "depth", "tintColor", "tintFactor"}},
        ProgramCase{"font", "font.vert", "font.frag", {"projection", "depth", "textColor"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& i) { return std::string(i.param.name); });

TEST(Shaders, MissingFileIsReportedAndStartUpGoesOn)
{
    if (!GLContext::EnsureWindow())
        GTEST_SKIP() << "no GL context";
    testing::internal::CaptureStdout();
    Shader s("screen.vert", "no_such_file.frag");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR READING SHADER FILE"), std::string::npos);
    EXPECT_NE(out.find("SHADER COMPILATION ERROR FRAGMENT"), std::string::npos);
    EXPECT_NE(out.find("PROGRAM LINKING ERROR PROGRAM"), std::string::npos);
    EXPECT_NE(s.id, 0u);
    testing::internal::CaptureStdout();
    s.SetInt("undeclared", 3); // no effect, nothing reported
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    while (glGetError() != GL_NO_ERROR)
    {} // using an unlinked program is a GL error
    Shader::ForgetCurrentProgram();
}

TEST(Shaders, FirstRegistrationOfANameStays)
{
    REQUIRE_GL();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    GLuint screenId = gs.FindShader("screen")->id;
    EXPECT_EQ(gs.AddShader("screen", "points.vert", "points.frag").id, screenId);
    EXPECT_EQ(gs.FindShader("no such program"), nullptr);
}

TEST(RenderTargets, CompleteAndShadowBindClearsOnlyDepth)
{
    REQUIRE_GL();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ShadowMap::Instance().EnsureTarget();
    Water::Instance().EnsureTarget();
    EXPECT_TRUE(gs.sceneTarget->IsComplete());
    EXPECT_TRUE(ShadowMap::Instance().target->IsComplete());
    EXPECT_TRUE(Water::Instance().reflection->IsComplete());
    EXPECT_EQ(gs.sceneTarget->texWidth, GLContext::kWidth);  // start-up size, before the letterbox
    EXPECT_EQ(Water::Instance().reflection->texHeight, 450); // the letterboxed size
    ShadowMap::Instance().target->Bind();
    ShadowMap::Instance().cache.Forget(); // cleared past the shadow pass
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Targets are sampled with a filter that reads level 0 only, so they have no
// smaller levels (for the shadow map a chain is a third more memory).
TEST(RenderTargets, OnlyTheLevelTheirFilterReads)
{
    REQUIRE_GL();
    EXPECT_FALSE(RenderBuffer::UsesMipmaps(GL_LINEAR));
    EXPECT_FALSE(RenderBuffer::UsesMipmaps(GL_NEAREST));
    EXPECT_TRUE(RenderBuffer::UsesMipmaps(GL_LINEAR_MIPMAP_LINEAR));
    ShadowMap::Instance().EnsureTarget();
    Water::Instance().EnsureTarget();
    for (const RenderBuffer* target : {ShadowMap::Instance().target.get(), Water::Instance().reflection.get(),
                                       GraphicsSystem::Instance().sceneTarget.get()})
    {
        glBindTexture(GL_TEXTURE_2D, target->texture);
        GLint base = 0, second = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &base);
        EXPECT_EQ(base, target->texWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &second);
        EXPECT_EQ(second, 0) << "texture " << target->texture << " has a second level";
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Textures, EveryGeneratedTextureLoadsByName)
{
    REQUIRE_GL();
    TextureManager& tm = TextureManager::Instance();
    for (const char* name :
         {"water_dudv.dds", "water_normals.dds", "TestChecker.dds", "TestGradient.dds", "TestAlpha.dds"})
    {
        GLuint* id = tm.FindTexture(name);
        ASSERT_NE(id, nullptr) << name;
        EXPECT_NE(*id, 0u) << name;
        GLint w = 0;
        glBindTexture(GL_TEXTURE_2D, *id);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        EXPECT_GT(w, 0) << name;
    }
    EXPECT_EQ(tm.FindTexture("not_loaded.dds"), nullptr);
    GLuint* a = tm.GetOrLoad("Loading.dds", "Assets/LoadingScreen/");
    GLuint first = *a;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(*tm.GetOrLoad("Loading.dds", "Assets/LoadingScreen/"), first); // read once
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A small texture stored decoded keeps every level's texels; a larger one
// stays compressed.
TEST(Textures, StoredDecodedKeepsEveryLevelsTexels)
{
    REQUIRE_GL();
    auto levels = [](GLuint id) {
        std::vector<std::vector<std::uint8_t>> texels;
        glBindTexture(GL_TEXTURE_2D, id);
        for (GLint level = 0;; ++level)
        {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0)
                return texels;
            texels.emplace_back(std::size_t(w) * std::size_t(h) * 4);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.back().data());
        }
    };
    for (const char* name : {"TestChecker.dds", "TestAlpha.dds", "water_dudv.dds"})
    {
        const GLuint id = LoadDDS(std::string("Assets/Textures/") + name);
        ASSERT_NE(id, 0u) << name;
        const auto before = levels(id);
        ASSERT_GT(before.size(), 1u) << name;
        GLint side = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
        EXPECT_FALSE(StoreDecoded(side - 1)) << name;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_NE(format, GL_RGBA8) << name << ": larger than allowed, left compressed";
        EXPECT_TRUE(StoreDecoded(side)) << name;
        for (GLint level = 0; level < GLint(before.size()); ++level)
        {
            // One level left compressed makes the texture incomplete: it samples black.
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &format);
            EXPECT_EQ(format, GL_RGBA8) << name << ", level " << level;
        }
        EXPECT_TRUE(levels(id) == before) << name << ": every level, texel for texel";
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &id);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace
{
using TestModels::Cube;
using TestModels::Ground;
using TestModels::Item;

std::array<int, 3> PixelAt(int glX, int glY)
{
    unsigned char p[4] = {};
    glReadPixels(glX, glY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// A drawing-area point of WorldToScreen (top-left origin) in framebuffer pixels.
std::array<int, 3> PixelOfWorld(const Vec3& p)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    Vec2 s = gs.WorldToScreen(p);
    return PixelAt(int(gs.letterboxX) + int(s.x), int(gs.letterboxY) + gs.window->height - 1 - int(s.y));
}

int Brightness(const std::array<int, 3>& c)
{
    return c[0] + c[1] + c[2];
}

std::string Rgb(const std::array<int, 3>& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}
} // namespace

// A ground plane under a sun from the side and a box that throws its shadow
// on it, seen by the FPS camera in an 800 x 600 window.
class FixtureScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLContext::EnsureGraphics())
            GTEST_SKIP() << "no GL 3.3 context (run under xvfb-run)";
        cube = Cube();
        ground = Ground();
        sun.type = 0;
        sun.isActive = true;
        sun.intensity = 1.0f;
        sun.color = Vec3(1, 1, 1);
        sun.direction = Vec3(1, -1, 0);
        LightRegistry& lights = LightRegistry::Instance();
        lights.Clear();
        lights.CreateLight(&sun);
        lights.ValidateLightType(sun.id);
        lights.Upload();
        ShadowMap& sm = ShadowMap::Instance();
        sm.cache.Forget(); // each test starts from a map drawn whole
        sm.centre = Vec3(-20, 20, -10); // the light looks from up-left over the scene
        sm.halfWidth = sm.halfHeight = 20.0f;
        CameraManager::Instance().SetActiveCamera("FPS");
        CameraBase* cam = CameraManager::Instance().GetActiveCamera();
        cam->position = Vec3(0, 6, 4);
        cam->yaw = 0;
        cam->pitch = 25; // looking down at the ground
        cam->fov = 60;
        cam->UpdateView();
        GraphicsSystem::Instance().clearColor = Vec4(0, 0, 0, 1);
    }
    void TearDown() override
    {
        LightRegistry::Instance().Clear();
        for (auto* m : {cube.get(), ground.get()})
            if (m)
                for (Mesh& mesh : m->meshes)
                    mesh.ReleaseBuffers();
    }
    void Draw()
    {
        GraphicsSystem& gs = GraphicsSystem::Instance();
        gs.PushModel(Item(ground.get(), {0, -0.5f, -10}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1}));
        gs.PushModel(Item(cube.get(), {0, 2, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1}));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gs.Render();
        glFinish();
    }
    std::unique_ptr<Model> cube, ground;
    LightData sun;
};

// Drawn through a scene target of the start-up size, scaled into the drawing
// area, and straight into the window when the target has the area's size.
TEST_F(FixtureScene, SkyLitAndShadowedGroundAndLetterboxBars)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ASSERT_EQ(gs.letterboxY, 75u);
    ASSERT_EQ(gs.window->height, 450);
    std::unique_ptr<RenderBuffer> startUp = std::move(gs.sceneTarget);
    for (const auto& [w, h] :
         {std::pair{startUp->texWidth, startUp->texHeight}, std::pair{gs.window->width, gs.window->height}})
    {
        const std::string size = std::to_string(w) + " x " + std::to_string(h);
        gs.sceneTarget = std::make_unique<RenderBuffer>(w, h, RenderBufferDesc{});
        ShadowMap::Instance().cache.Forget();
        Draw();
        // The copy, or none where the scene is drawn in the window.
        EXPECT_EQ(RenderStats::last[RenderStats::Screen].draws, h == gs.window->height ? 0 : 1) << size;

        // Bars above and below the 16:9 area stay in the clear colour (black).
        for (int y : {5, 70, 530, 595})
            EXPECT_LT(Brightness(PixelAt(400, y)), 10) << "bar row " << y << ", " << size;

        // Sky at the top of the drawing area: blue above the horizon.
        auto sky = PixelAt(400, 75 + 450 - 3);
        EXPECT_GT(sky[2], 170) << size;
        EXPECT_GT(sky[2], sky[0] + 50) << size;

        // Ground: lit on the side away from the sun, dark in the box's shadow.
        auto lit = PixelOfWorld({-5, 0, -10});
        auto shadow = PixelOfWorld({2.5f, 0, -10});
        EXPECT_GT(Brightness(lit), 500) << Rgb(lit) << ", " << size;
        EXPECT_LT(Brightness(shadow), 300) << Rgb(shadow) << ", " << size;
        // The box face towards the camera (edge-on to the sun) is a dark red.
        auto box = PixelOfWorld({0, 2, -9});
        EXPECT_GT(box[0], 2 * box[1] + 10) << Rgb(box) << ", " << size;
    }
    gs.sceneTarget = std::move(startUp);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Faces the sun reaches, at a slant or nearly edge-on, nothing between: each
// is evenly lit, never speckled by its own depth in the shadow map.
TEST_F(FixtureScene, SlantedFacesInTheSunAreEvenlyLit)
{
    for (const Vec3 dir : {Vec3(1, -1, 0), Vec3(1, -0.35f, 0.2f)})
    {
        sun.direction = dir;
        LightRegistry::Instance().Upload();
        Draw();
        // The box's top face, seen from above and in front.
        std::map<std::string, int> colours;
        for (float x = -0.8f; x <= 0.8f; x += 0.1f)
            for (float z = -10.8f; z <= -9.2f; z += 0.1f)
                ++colours[Rgb(PixelOfWorld({x, 3.0f, z}))];
        EXPECT_EQ(colours.size(), 1u) << "sun " << dir.x << "," << dir.y << "," << dir.z << ": "
                                      << colours.begin()->first << " and " << colours.size() - 1 << " more";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A face in full sun: under the kitchen's sun (1) its colour is drawn at
// ambient plus sun, as it always was; under the outdoor day's sun (2) it is
// brighter still but stays inside the colour's range, with its hue, instead
// of burning out to white; a dim light is left as it is.
TEST_F(FixtureScene, TheDaysSunBrightensColoursWithoutBurningThemOut)
{
    const Vec4 denim(74 / 255.0f, 102 / 255.0f, 144 / 255.0f, 1.0f);
    struct Case
    {
        float intensity;
        float lowest, highest; // the drawn colour over the colour's own, per channel
    } cases[] = {
        {0.5f, 0.74f, 0.76f}, // the night's sun: 0.25 + 0.5, untouched
        {1.0f, 1.23f, 1.27f}, // the kitchen's: 0.25 + 1, untouched
        {2.0f, 1.40f, 1.55f}, // the day's: 0.25 + 2 would be 2.25
    };
    GraphicsSystem& gs = GraphicsSystem::Instance();
    for (const Case& c : cases)
    {
        sun.intensity = c.intensity;
        LightRegistry::Instance().Upload();
        gs.PushModel(Item(ground.get(), {0, -0.5f, -10}, {40, 1, 40}, denim));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gs.Render();
        glFinish();
        const auto lit = PixelOfWorld({-5, 0, -10});
        SCOPED_TRACE("sun " + std::to_string(c.intensity) + ": " + Rgb(lit));
        for (int i = 0; i < 3; ++i)
        {
            const float ratio = float(lit[i]) / (denim[i] * 255.0f);
            EXPECT_GE(ratio, c.lowest) << "channel " << i;
            EXPECT_LE(ratio, c.highest) << "channel " << i;
        }
        EXPECT_LT(lit[2], 235) << "the blue burns out";
        EXPECT_GT(lit[2], lit[1]);
        EXPECT_GT(lit[1], lit[0]);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FixtureScene, OutlineRingsTheModelOnly)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ModelDrawItem it = Item(cube.get(), {0, 2, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1});
    it.outlined = true;
    it.outlineThickness = 0.5f;
    it.outlineColor = Vec4(0, 1, 0, 1);
    gs.PushModel(it);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gs.Render();
    glFinish();
    auto centre = PixelOfWorld({0, 2, -9});
    EXPECT_GT(centre[0], centre[1]) << "the outline must not cover the model";
    // Just outside the box's right edge (world x 1.0) the ring shows green.
    auto ring = PixelOfWorld({1.1f, 2, -9});
    EXPECT_GT(ring[1], 200) << ring[0] << "," << ring[1] << "," << ring[2];
    EXPECT_LT(ring[0], 60);
}

TEST_F(FixtureScene, NoActiveCameraNeverReachesTheDraw)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    CameraManager& cams = CameraManager::Instance();
    cams.SetActiveCamera("NotRegistered"); // keeps the current camera
    ASSERT_NE(cams.GetActiveCamera(), nullptr);

    // With no camera at all the frame's items are dropped and nothing is drawn.
    cams.Clear();
    ASSERT_EQ(cams.GetActiveCamera(), nullptr);
    gs.PushModel(Item(cube.get(), {0, 2, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1}));
    UIDrawItem sprite;
    SpriteRenderer::Instance().Push(sprite);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gs.Render();
    glFinish();
    EXPECT_EQ(gs.modelList.size(), 0u);
    UIDrawItem left;
    EXPECT_FALSE(SpriteRenderer::Instance().PopItem(left));
    for (int y : {100, 300, 500})
    {
        const auto p = PixelAt(400, y);
        EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 255) << "drawn at row " << y;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    cams.CreateCamera("FPS", 1);
    cams.CreateCamera("Editor", 2);
    cams.SetActiveCamera("FPS");
    ASSERT_NE(cams.GetActiveCamera(), nullptr);
}

TEST_F(FixtureScene, DebugPointsAreDrawnAndEmptied)
{
    DebugDraw& dd = DebugDraw::Instance();
    for (int i = 0; i < 150; ++i)
        dd.AddPoint(Vec3(0, 2, -8.5f)); // more than one buffer's worth
    Draw();
    EXPECT_TRUE(dd.Empty());
    auto p = PixelOfWorld({0, 2, -8.5f});
    EXPECT_GT(p[0], 200);
    EXPECT_GT(p[2], 180); // magenta over the red box
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FixtureScene, BillboardsParticlesAndSpritesAfterTheModels)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    BillboardDrawItem bb;
    bb.model = Mat4::Translation(-3, 2, -9) * Mat4::Scale(1, 1, 1);
    bb.scale = Vec3(1, 1, 1);
    bb.colour = Vec4(1, 0, 0, 1);
    bb.tintFactor = 1;
    BillboardRenderer::Instance().Push(bb);

    ParticleDrawItem green;
    green.matrices = {Mat4::Translation(3, 2, -9)};
    green.colours = {Vec4(0, 1, 0, 1)};
    green.scales = {Vec2(1, 1)};
    green.count = 1;
    green.tintFactor = 1;
    ParticleDrawItem custom = green;
    custom.matrices = {Mat4::Translation(3, 4, -9)};
    custom.customBlend = true;
    custom.blendRatio = 1;
    custom.count = 5; // more than its lists hold: only what exists is drawn
    ParticleRenderer::Instance().Push(green);
    ParticleRenderer::Instance().Push(custom);

    // UI: depths 0.5, -0.5, 0.2 at one place draw as 0.5, 0.2, -0.5; two equal
    // depths beside them keep the order in which they were taken.
    auto sprite = [](Vec2 at, Vec4 colour, float depth) {
        UIDrawItem u;
        u.model = Mat4::Translation(at.x, at.y, 0) * Mat4::Scale(60, 60, 1);
        u.colour = colour;
        u.tintFactor = 1;
        u.depth = depth;
        SpriteRenderer::Instance().Push(u);
    };
    sprite({-200, 150}, {1, 0, 0, 1}, 0.5f);
    sprite({-200, 150}, {0, 1, 0, 1}, -0.5f);
    sprite({-200, 150}, {0, 0, 1, 1}, 0.2f);
    sprite({200, 150}, {0, 0, 1, 1}, 0.0f);
    sprite({200, 150}, {1, 1, 0, 1}, 0.0f);

    Draw();
    auto b = PixelOfWorld({-3, 2, -9});
    EXPECT_GT(b[0], 200);
    EXPECT_LT(b[1], 40);
    auto p = PixelOfWorld({3, 2, -9});
    EXPECT_GT(p[1], 200);
    EXPECT_LT(p[0], 40);
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA); // restored after the custom-blend emitter

    // Sprite pixels: the projection is the 800 x 600 start-up window, centred,
    // shown in the 800 x 450 drawing area.
    auto ui = [&](float x, float y) {
        int px = int(gs.letterboxX) + int((x / 800.0f + 0.5f) * gs.window->width);
        int py = int(gs.letterboxY) + int((y / 600.0f + 0.5f) * gs.window->height);
        return PixelAt(px, py);
    };
    auto stack = ui(-200, 150);
    EXPECT_GT(stack[1], 200) << "depth -0.5 on top";
    EXPECT_LT(stack[0] + stack[2], 60);
    auto tie = ui(200, 150);
    EXPECT_GT(tie[0], 200) << "the later of two equal depths on top";
    EXPECT_GT(tie[1], 200);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FixtureScene, WaterReflectsAndMoves)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    Water& water = Water::Instance();
    const float before = water.moveFactor;
    FrameClock::Instance().m_dt = 0.016;
    ModelDrawItem pool = Item(ground.get(), {0, 0.1f, -4}, {6, 1, 4}, {0.1f, 0.3f, 0.6f, 1});
    pool.modelMatrix = Mat4::Translation(0, 0.1f - 0.5f, -4) * Mat4::Scale(6, 1, 4);
    water.Submit(pool, 0.1f);
    water.Submit(pool, 50.0f); // a second surface: only the first one counts
    // A red box hangs over the pool; the water mirrors it and the blue sky.
    gs.PushModel(Item(cube.get(), {0, 1.5f, -4}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}));
    Draw();
    EXPECT_GT(water.moveFactor, before);
    EXPECT_FALSE(water.hasWater); // cleared with the frame
    EXPECT_TRUE(water.items.empty());
    // The box is seen from below in the water: its dark underside, red over
    // green. A black reflection would leave only the water's own blue.
    auto mirrored = PixelOfWorld({0, 0.1f - 1.4f, -4});
    auto sky = PixelOfWorld({2.5f, 0.1f, -2.5f});
    EXPECT_GT(sky[2], 120) << "the sky's reflection " << Rgb(sky);
    EXPECT_GT(sky[2], sky[0] + 40) << "the sky's reflection " << Rgb(sky);
    EXPECT_GT(mirrored[0], mirrored[1] + 15) << "the box's reflection " << Rgb(mirrored);
    EXPECT_LT(mirrored[2] + 60, sky[2]) << "the box's reflection " << Rgb(mirrored);
    EXPECT_LT(Brightness(sky), 700) << "water, not the white ground";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    FrameClock::Instance().m_dt = 0;
    (void)gs;
}

TEST_F(FixtureScene, ModelsThatCannotReachAPassAreLeftOutOfIt)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    Draw();
    const RenderStats::Counts shadow = RenderStats::last[RenderStats::Shadow];
    const RenderStats::Counts scene = RenderStats::last[RenderStats::Scene];
    ASSERT_GT(shadow.draws, 0);

    // Behind the camera, and so far along z that its shadow falls on nothing
    // the camera sees: in no pass at all.
    gs.PushModel(Item(cube.get(), {0, 2, 60}, {2, 2, 2}, {0.1f, 0.9f, 0.1f, 1}));
    // High above the picture, but the sun throws its shadow onto the ground
    // in view: only in the shadow pass.
    gs.PushModel(Item(cube.get(), {-15, 15, -10}, {2, 2, 2}, {0.1f, 0.9f, 0.1f, 1}));
    Draw();
    EXPECT_EQ(RenderStats::last[RenderStats::Scene].draws, scene.draws);
    EXPECT_EQ(RenderStats::last[RenderStats::Shadow].draws, shadow.draws + 1);

    // An outline reaches past its model: a model just out of the picture
    // whose ring shows is drawn, ring and all. It is moved out along the left
    // edge of the view until it is just out of it.
    const Visibility::Planes view = Visibility::FrustumPlanes(gs.projection * gs.view);
    const Vec3 eye = CameraManager::Instance().GetActiveCamera()->position;
    Vec3 at = eye + (gs.ScreenToWorld(Vec2(0.0f, 225.0f)) - eye) * 10.0f;
    ModelDrawItem ringed = Item(cube.get(), at, {1, 1, 1}, {0.8f, 0.2f, 0.2f, 1});
    while (!Visibility::Outside(view, Visibility::ItemBox(ringed)))
    {
        at.x -= 0.02f;
        ringed.modelMatrix = Mat4::Translation(at);
    }
    ringed.outlined = true;
    ringed.outlineThickness = 0.5f;
    ringed.outlineColor = Vec4(0, 1, 0, 1);
    gs.PushModel(ringed);
    Draw();
    EXPECT_EQ(RenderStats::last[RenderStats::Scene].draws, scene.draws + 2) << "the model and its ring";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Opaque models write their depth before anything is lit; what shows must not
// change: the nearer model over the farther one, and the farther one's ring
// only around it, never over the model in front.
TEST_F(FixtureScene, OpaqueModelsGoFirstAndHideWhatTheyHidBefore)
{
    TextureRecord opaque;
    opaque.id = *TextureManager::Instance().FindTexture("TestChecker.dds");
    cube->meshes[0].diffuse = &opaque;
    ground->meshes[0].diffuse = &opaque;
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ModelDrawItem far = Item(cube.get(), {-1, 2, -12}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    far.outlined = true;
    far.outlineThickness = 0.3f;
    far.outlineColor = Vec4(0, 1, 0, 1);
    ASSERT_TRUE(GraphicsSystem::Opaque(far));
    gs.PushModel(far);
    gs.PushModel(Item(cube.get(), {0, 2, -9}, {2, 2, 2}, {0.1f, 0.1f, 0.9f, 1}));
    Draw(); // adds the ground and the red box
    cube->meshes[0].diffuse = nullptr;
    ground->meshes[0].diffuse = nullptr;

    // Sky, the depth of the ground and three boxes, the four lit, one ring.
    EXPECT_EQ(RenderStats::last[RenderStats::Scene].draws, 1 + 4 + 4 + 1);
    // Faces towards the camera are edge-on to the sun: ambient light only.
    const auto behind = PixelOfWorld({-0.5f, 2, -11}); // the far box's face, behind the near box
    EXPECT_GT(behind[2], behind[0] + 30) << "the near box in front " << Rgb(behind);
    EXPECT_LT(behind[1], 60) << "no ring over the near box " << Rgb(behind);
    const auto seen = PixelOfWorld({-1.9f, 2, -11}); // the far box's face, in the open
    EXPECT_GT(seen[0], seen[2] + 30) << Rgb(seen);
    const auto ring = PixelOfWorld({-2.15f, 2, -11});
    EXPECT_GT(ring[1], 200) << Rgb(ring);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The sky is shaded only where no opaque model stands (it counts the samples
// it adds, against a frame without it); and it still shows through water
// that lies over an opaque ground, as over a see-through one.
TEST_F(FixtureScene, TheSkyIsShadedOnlyWhereNothingOpaqueStandsAndShowsUnderWater)
{
    TextureRecord opaque;
    opaque.id = *TextureManager::Instance().FindTexture("TestChecker.dds");
    GraphicsSystem& gs = GraphicsSystem::Instance();
    GLuint query = 0;
    glGenQueries(1, &query);
    auto samples = [&] {
        glBeginQuery(GL_SAMPLES_PASSED, query);
        Draw();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint n = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
        return std::int64_t(n);
    };
    ground->meshes[0].diffuse = &opaque;
    cube->meshes[0].diffuse = &opaque;
    Draw(); // the shadow map settles: the frames below draw alike
    auto picture = [&] {
        std::vector<std::uint8_t> rgba(std::size_t(gs.window->width) * std::size_t(gs.window->height) * 4);
        glReadPixels(0, GLint(gs.letterboxY), gs.window->width, gs.window->height, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        return rgba;
    };
    const std::int64_t withSky = samples();
    const auto sky = picture();

    Skybox* skybox = gs.skybox;
    gs.skybox = nullptr;
    const std::int64_t withoutSky = samples();
    const auto noSky = picture();

    gs.skybox = skybox;
    // Where the sky shows, the picture without it has the clear colour.
    std::int64_t skyShown = 0;
    for (std::size_t i = 0; i < sky.size(); i += 4)
        skyShown += !std::equal(&sky[i], &sky[i] + 3, &noSky[i]);
    // The scene target (the window's start-up size) is scaled into the drawing area.
    const double shown = double(skyShown) / (double(gs.window->width) * gs.window->height);
    const double shaded =
        double(withSky - withoutSky) / (double(gs.sceneTarget->texWidth) * gs.sceneTarget->texHeight);
    ASSERT_GT(shown, 0.05); // the top of the picture
    EXPECT_NEAR(shaded, shown, 0.01);

    FrameClock::Instance().m_dt = 0;
    auto water = [&](TextureRecord* groundTexture) {
        ground->meshes[0].diffuse = groundTexture;
        ModelDrawItem pool = Item(ground.get(), {0, 0.1f, -4}, {6, 1, 4}, {0.1f, 0.3f, 0.6f, 1});
        pool.modelMatrix = Mat4::Translation(0, 0.1f - 0.5f, -4) * Mat4::Scale(6, 1, 4);
        pool.alpha = 0.6f;
        Water::Instance().Submit(pool, 0.1f);
        Draw();
        return Rgb(PixelOfWorld({2.5f, 0.1f, -2.5f}));
    };
    const std::string overSeeThrough = water(nullptr);
    EXPECT_EQ(water(&opaque), overSeeThrough);
    ground->meshes[0].diffuse = nullptr;
    cube->meshes[0].diffuse = nullptr;
    glDeleteQueries(1, &query);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A long see-through box is drawn before an opaque one inside it (its far end
// is farther): the opaque box stays hidden behind the see-through front, and
// what lies behind both must show through exactly as without it.
TEST_F(FixtureScene, AnOpaqueModelHiddenBehindASeeThroughOneChangesNothing)
{
    TextureRecord opaque;
    opaque.id = *TextureManager::Instance().FindTexture("TestChecker.dds");
    GraphicsSystem& gs = GraphicsSystem::Instance();
    ModelDrawItem glass = Item(ground.get(), {0, 2, -18}, {2, 2, 24}, {0.2f, 0.9f, 0.9f, 1});
    glass.model = cube.get();
    glass.alpha = 0.5f;
    glass.castShadow = false;
    ModelDrawItem inside = Item(cube.get(), {0, 2, -20}, {1, 1, 1}, {0.9f, 0.1f, 0.9f, 1});
    inside.castShadow = false;
    const Vec3 face(0, 2, -19.5f);

    gs.PushModel(glass);
    Draw();
    const auto without = PixelOfWorld(face);
    cube->meshes[0].diffuse = &opaque;
    gs.PushModel(glass);
    gs.PushModel(inside);
    ASSERT_TRUE(GraphicsSystem::Opaque(inside));
    ASSERT_FALSE(GraphicsSystem::Opaque(glass));
    Draw();
    cube->meshes[0].diffuse = nullptr;
    EXPECT_EQ(Rgb(PixelOfWorld(face)), Rgb(without));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A picture faded out all the way is left out of the 2-D pass (its program
// would discard every fragment: the picture is the same); one at the least
// alpha the program shows is drawn.
TEST_F(FixtureScene, AFadedOutPictureIsLeftOut)
{
    const GLuint checker = *TextureManager::Instance().FindTexture("TestChecker.dds");
    auto picture = [&](float opacity) {
        UIDrawItem u;
        u.model = Mat4::Scale(800, 600, 1);
        u.colour = Vec4(0, 1, 0, opacity);
        u.tintFactor = 1;
        u.texture = checker;
        u.depth = 0.5f;
        SpriteRenderer::Instance().Push(u);
    };
    Draw();
    const std::int64_t alone = RenderStats::last[RenderStats::Screen].draws;
    const auto sky = PixelAt(400, 500), ground = PixelAt(400, 100);
    picture(0.0f);
    picture(SpriteRenderer::kLeastShownAlpha * 0.5f);
    Draw();
    EXPECT_EQ(RenderStats::last[RenderStats::Screen].draws, alone);
    EXPECT_EQ(Rgb(PixelAt(400, 500)), Rgb(sky));
    EXPECT_EQ(Rgb(PixelAt(400, 100)), Rgb(ground));
    picture(SpriteRenderer::kLeastShownAlpha);
    picture(0.5f);
    Draw();
    EXPECT_EQ(RenderStats::last[RenderStats::Screen].draws, alone + 2);
    EXPECT_NE(Rgb(PixelAt(400, 100)), Rgb(ground)) << "half green over the ground";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FixtureScene, OnlyAnOpaquePictureOverTheWholeAreaHidesThe3DPasses)
{
    TextureManager& tm = TextureManager::Instance();
    const GLuint checker = *tm.FindTexture("TestChecker.dds");
    const GLuint alpha = *tm.FindTexture("TestAlpha.dds");
    ASSERT_TRUE(TextureIsOpaque(checker));
    ASSERT_FALSE(TextureIsOpaque(alpha));
    // The sprite projection spans the 800 x 600 start-up window.
    auto cover = [](GLuint texture, float opacity, float width) {
        UIDrawItem u;
        u.model = Mat4::Scale(width, 600, 1);
        u.colour = Vec4(0, 1, 0, opacity);
        u.tintFactor = 1;
        u.texture = texture;
        u.depth = 0.5f;
        SpriteRenderer::Instance().Push(u);
    };
    struct Case
    {
        const char* what;
        GLuint texture;
        float opacity, width;
        bool hides;
    };
    for (const Case& c :
         {Case{"opaque, whole area", checker, 1.0f, 800.0f, true}, Case{"see-through", checker, 0.99f, 800.0f, false},
          Case{"texture with holes", alpha, 1.0f, 800.0f, false}, Case{"a column short", checker, 1.0f, 798.0f, false}})
    {
        cover(c.texture, c.opacity, c.width);
        Draw();
        const bool hidden =
            RenderStats::last[RenderStats::Shadow].draws == 0 && RenderStats::last[RenderStats::Scene].draws == 0;
        EXPECT_EQ(hidden, c.hides) << c.what;
        EXPECT_EQ(RenderStats::last[RenderStats::Screen].draws, 2) << c.what << ": the picture and the copy";
    }
    // What shows is the picture (tinted green), over the sky and the box alike.
    cover(checker, 1.0f, 800.0f);
    Draw();
    for (const auto& [x, y] : {std::pair{400, 80}, std::pair{400, 300}, std::pair{100, 500}, std::pair{700, 200}})
    {
        const auto c = PixelAt(x, y);
        EXPECT_GT(c[1], 200) << Rgb(c);
        EXPECT_LT(c[0] + c[2], 40) << Rgb(c);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The scene target reaches the window inside the letterbox bars, copied
// texel for texel when it has the drawing area's size, scaled otherwise.
TEST_F(FixtureScene, TheCopyToTheWindowFillsTheDrawingAreaOnly)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    std::unique_ptr<RenderBuffer> startUp = std::move(gs.sceneTarget);
    for (const auto& [w, h] :
         {std::pair{gs.window->width, gs.window->height}, std::pair{startUp->texWidth, startUp->texHeight}})
    {
        gs.sceneTarget = std::make_unique<RenderBuffer>(w, h, RenderBufferDesc{});
        gs.sceneTarget->Bind();
        glClearColor(0.2f, 0.8f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        gs.DrawScreenQuad();
        glFinish();
        const int top = int(gs.letterboxY) + gs.window->height;
        for (int y : {int(gs.letterboxY), top / 2, top - 1})
            EXPECT_EQ(Rgb(PixelAt(400, y)), "51,204,102") << w << " x " << h << ", row " << y;
        for (int y : {int(gs.letterboxY) - 1, top})
            EXPECT_EQ(Rgb(PixelAt(400, y)), "0,0,0") << w << " x " << h << ", bar row " << y;
    }
    gs.sceneTarget = std::move(startUp);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The shadow map keeps the depths of the casters that stay put: after a model
// moved, the picture is the one a map drawn whole gives, its old shadow gone.
TEST_F(FixtureScene, AMendedShadowMapShowsWhatAWholeOneShows)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    const int width = gs.window->width + 2 * int(gs.letterboxX), height = gs.window->height + 2 * int(gs.letterboxY);
    auto frame = [&](float cubeX) {
        gs.PushModel(Item(ground.get(), {0, -0.5f, -10}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1}));
        gs.PushModel(Item(cube.get(), {cubeX, 2, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1}));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gs.Render();
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const auto first = frame(0);
    EXPECT_TRUE(gs.Plan().shadowUpdate.everything);
    EXPECT_EQ(frame(0), first);
    EXPECT_EQ(RenderStats::last[RenderStats::Shadow].draws, 0) << "nothing moved, nothing drawn again";

    const auto mended = frame(-3);
    EXPECT_FALSE(gs.Plan().shadowUpdate.everything);
    EXPECT_NE(mended, first) << "the cube and its shadow moved";
    ShadowMap::Instance().cache.Forget();
    const auto whole = frame(-3);
    EXPECT_TRUE(gs.Plan().shadowUpdate.everything);
    EXPECT_EQ(mended, whole);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FixtureScene, TheShadowMapAndTheReflectionExistOnlyWhileUsed)
{
    ShadowMap& shadow = ShadowMap::Instance();
    Water& water = Water::Instance();
    Draw(); // a sun, no water
    EXPECT_NE(shadow.target, nullptr);
    EXPECT_EQ(water.reflection, nullptr);

    ModelDrawItem pool = Item(ground.get(), {0, 0.1f, -4}, {6, 1, 4}, {0.1f, 0.3f, 0.6f, 1});
    water.Submit(pool, 0.1f);
    Draw();
    ASSERT_NE(water.reflection, nullptr);
    EXPECT_EQ(water.reflection->texWidth, GraphicsSystem::Instance().window->width) << "the start-up drawing size";

    LightRegistry::Instance().Clear(); // a level without a sun
    Draw();
    EXPECT_EQ(shadow.target, nullptr);
    EXPECT_EQ(water.reflection, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The lit program with the frame's lights written in (one call per light of
// its kind, the specular read left out when no mesh has a map) shades every
// pixel as the program's own loop over the lights does, whatever the set.
TEST_F(FixtureScene, LightsWrittenIntoTheProgramShadeAsItsLoopDoes)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    auto picture = [&](bool writtenIn) {
        gs.writeLightsIn = writtenIn;
        Draw();
        gs.writeLightsIn = true;
        std::vector<std::uint8_t> rgba(std::size_t(gs.window->width) * std::size_t(gs.window->height) * 4);
        glReadPixels(0, GLint(gs.letterboxY), gs.window->width, gs.window->height, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        return rgba;
    };
    // Pixels apart by more than a level in a channel: two frames of the same
    // scene and program already differ by one in a pixel or two.
    auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::int64_t n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            n += std::abs(a[i] - b[i]) > 1 || std::abs(a[i + 1] - b[i + 1]) > 1 || std::abs(a[i + 2] - b[i + 2]) > 1;
        return n;
    };
    auto lamp = [](int type, Vec3 position, Vec3 colour) {
        LightData l;
        l.type = type;
        l.isActive = true;
        l.position = position;
        l.color = colour;
        l.intensity = 1.5f;
        l.linear = 0.05f;
        l.quadratic = 0.01f;
        l.direction = Vec3(0.3f, -1, 0.1f);
        l.innerCone = 25;
        l.outerCone = 35;
        return l;
    };
    LightData point = lamp(1, {2.5f, 2, -8}, {1, 0.5f, 0.2f});
    LightData spot = lamp(2, {-3, 5, -8}, {0.2f, 0.4f, 1});
    LightData secondSun = lamp(0, {}, {1, 1, 1}); // the registry makes it a light of no kind
    std::vector<LightData> many(10, lamp(1, {}, {0.3f, 0.3f, 0.3f}));
    for (size_t i = 0; i < many.size(); ++i)
        many[i].position = Vec3(-6.0f + 1.3f * float(i), 1.5f, -6.0f - float(i % 3));
    LightData dim = lamp(1, {-2, 1.5f, -7}, {0.5f, 0.4f, 0.3f});
    dim.intensity = 0.5f;
    LightData growing = dim; // its attenuation rises above 1 a few units away
    growing.linear = -0.19f;
    struct Case
    {
        const char* name;
        std::vector<LightData*> lights;
        bool writtenIn; // false: too many lights, the loop runs
        bool underKnee; // no sum of the lights reaches the light curve's knee
        float sunIntensity = 1.0f;
    };
    const Case cases[] = {
        {"the sun alone", {&sun}, true, true},
        {"a point and a spot before the sun", {&point, &spot, &sun}, true, false},
        {"lamps without a sun", {&spot, &point}, true, false},
        {"a second sun", {&sun, &secondSun, &point}, true, false},
        {"a dim lamp and a dim sun", {&dim, &sun}, true, true, 0.4f},
        {"a lamp that brightens with distance", {&growing, &sun}, true, false, 0.4f},
        {"ten lamps and the sun", {&sun, &many[0], &many[1], &many[2], &many[3], &many[4], &many[5], &many[6],
                                   &many[7], &many[8], &many[9]},
         false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sun.intensity = c.sunIntensity;
        LightRegistry& lights = LightRegistry::Instance();
        lights.Clear();
        for (LightData* l : c.lights)
        {
            l->type = l == &secondSun ? 0 : l->type;
            lights.CreateLight(l);
            lights.ValidateLightType(l->id);
        }
        lights.Upload();
        const auto looped = picture(false);
        const auto written = picture(true);
        // The loop alone reads the count of lights.
        EXPECT_EQ(glGetUniformLocation(gs.lit->id, "activeLightCount") == -1, c.writtenIn);
        EXPECT_EQ(LitProgramDefines(lights.ActiveLights(), false).find("UNDER_KNEE") != std::string::npos,
                  c.underKnee);
        EXPECT_EQ(differing(looped, written), 0);
    }

    // A specular map on the ground, the sun mirrored into the camera off it:
    // the written-in program keeps the highlight.
    LightRegistry& lights = LightRegistry::Instance();
    lights.Clear();
    sun.intensity = 1.0f;
    sun.direction = Vec3(-4, -6, 10);
    lights.CreateLight(&sun);
    lights.ValidateLightType(sun.id);
    lights.Upload();
    const auto plain = picture(true);
    TextureRecord shiny;
    shiny.id = *TextureManager::Instance().FindTexture("TestChecker.dds");
    ground->meshes[0].specular = &shiny;
    const auto looped = picture(false);
    const auto written = picture(true);
    ground->meshes[0].specular = nullptr;
    EXPECT_GT(differing(plain, looped), 20) << "no highlight to keep";
    EXPECT_EQ(differing(looped, written), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The programs for models without bones leave the skinning out; a model with
// bones is still drawn where its bones put it, its depth first included.
TEST_F(FixtureScene, AModelWithBonesStandsWhereItsBonesPutIt)
{
    for (ModelVertex& v : cube->meshes[0].vertices)
        v.boneIds[0] = 0, v.weights[0] = 1.0f;
    cube->meshes[0].ReleaseBuffers();
    cube->meshes[0].SetupBuffers();
    TextureRecord opaque; // so its depth goes first
    opaque.id = *TextureManager::Instance().FindTexture("TestChecker.dds");
    cube->meshes[0].diffuse = &opaque;
    GraphicsSystem& gs = GraphicsSystem::Instance();
    const std::vector<Mat4> lifted = {Mat4::Translation(0, 1.5f, 0)}; // 3 units up at the item's scale
    for (const bool writtenIn : {true, false})
    {
        SCOPED_TRACE(writtenIn ? "written-in lights" : "the loop");
        gs.writeLightsIn = writtenIn;
        ModelDrawItem ground = Item(this->ground.get(), {0, -0.5f, -10}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1});
        ModelDrawItem still = Item(cube.get(), {3, 1, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1});
        ModelDrawItem skinned = Item(cube.get(), {-3, 1, -10}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1});
        skinned.animated = true;
        skinned.bones = &lifted;
        for (const ModelDrawItem& item : {ground, still, skinned})
            gs.PushModel(item);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gs.Render();
        glFinish();
        gs.writeLightsIn = true;
        const auto red = [](const std::array<int, 3>& c) { return c[0] > 2 * c[1] + 10; };
        // The front faces' middles: the cube without bones where it stands,
        // the one with bones 3 units higher, and nothing where it stood.
        EXPECT_TRUE(red(PixelOfWorld({3, 1, -9}))) << Rgb(PixelOfWorld({3, 1, -9}));
        EXPECT_TRUE(red(PixelOfWorld({-3, 4, -9}))) << Rgb(PixelOfWorld({-3, 4, -9}));
        // There the ground shows: no depth was left where the cube is not.
        const auto left = PixelOfWorld({-3, 0.5f, -9});
        EXPECT_FALSE(red(left)) << Rgb(left);
        EXPECT_GT(Brightness(left), 100) << Rgb(left);
    }
    cube->meshes[0].diffuse = nullptr;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TexturesFolder, NamesAreFilteredAndListed)
{
    REQUIRE_GL();
    TempFolder dir("texfolder");
    std::filesystem::copy_file("Assets/Textures/TestChecker.dds", dir / "a.dds.bak");
    std::ofstream(dir / "icon.png") << "not a dds";
    std::ofstream(dir / "notes.txt") << "ignored";
    std::ofstream(dir / ".hidden.dds") << "ignored";
    TextureManager& tm = TextureManager::Instance();
    const std::string saved = tm.folder;
    tm.folder = dir.Path().string() + "/";
    tm.LoadFolder();
    tm.folder = saved;
    ASSERT_NE(tm.FindTexture("a.dds.bak"), nullptr);
    EXPECT_NE(*tm.FindTexture("a.dds.bak"), 0u);
    ASSERT_NE(tm.FindTexture("icon.png"), nullptr); // listed, never loads
    EXPECT_EQ(*tm.FindTexture("icon.png"), 0u);
    EXPECT_EQ(tm.FindTexture("notes.txt"), nullptr);
    EXPECT_EQ(tm.FindTexture(".hidden.dds"), nullptr);
    const auto& names = tm.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "icon.png"), names.end());
    EXPECT_NE(tm.JoinedNames().find(std::string("a.dds.bak") + '\0'), std::string::npos);
}

TEST(LoadingScreenDraw, TicksDrawAndSwap)
{
    REQUIRE_GL();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    gs.LoadLoadingScreen();
    LoadingScreen& ls = LoadingScreen::Instance();
    ASSERT_TRUE(ls.loaded);
    // The tick timing is covered with a fake clock; here only the draw and
    // the swap, whenever the last tick was.
    GameWindow& w = GameWindow::Instance();
    ASSERT_NE(w.hwnd, nullptr);
    ls.lastTick = {};
    const std::uint64_t swaps = w.hwnd->SwapCount();
    UIDrawItem left;
    while (SpriteRenderer::Instance().PopItem(left))
    {}
    gs.DrawLoadingScreen();
    EXPECT_NE(ls.lastTick, LoadingScreen::Clock::time_point{}) << "no tick";
    EXPECT_EQ(w.hwnd->SwapCount(), swaps + 1);
    EXPECT_FALSE(SpriteRenderer::Instance().PopItem(left)) << "the frame's items were drawn";
    // Within 0.1 s of the last tick that acted: nothing. The tick time is set
    // ahead so that a slow machine cannot let the interval pass meanwhile.
    ls.lastTick = LoadingScreen::Clock::now() + std::chrono::hours(1);
    gs.DrawLoadingScreen();
    EXPECT_EQ(w.hwnd->SwapCount(), swaps + 1);
    ls.lastTick = {};
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
