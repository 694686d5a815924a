/*
 * Checks the arithmetic and state rules of the graphics code: letterboxing, camera views, light
 * roles, shadow and sky matrices, water movement, sprite sheet playback, loading screen phases and
 * screen projection. Expected values are mostly worked out by hand and compared with a tolerance
 * where floats are rounded. Many tests go through singletons such as the input manager, camera
 * manager, light registry and window, so they clear or restore the state they touch. Time is
 * passed in as an argument, so nothing here sleeps.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/LoadingScreen.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/Skybox.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/Water.h"
#include "Engine/Input/InputManager.h"
#include "tests/support/TempFolder.h"

TEST(Letterbox, SixteenByNineInsideAnyClientSize)
{
    // The larger 16:9 rectangle that fits is centred and the rest becomes bars. For 1920x1200 the
    // height is 1920 * 9 / 16 = 1080 and y is (1200 - 1080) / 2 = 60. For 2560x1080 the width is
    // 1080 * 16 / 9 = 1920 and x is 320. Fractions are cut: 1366 gives 768.375, so 768, and a 1x1
    // client gives a height of 0.
    struct Case
    {
        int w, h, outW, outH, x, y;
    } cases[] = {
        {1600, 900, 1600, 900, 0, 0}, {1920, 1200, 1920, 1080, 0, 60}, {2560, 1080, 1920, 1080, 320, 0},
        {800, 600, 800, 450, 0, 75},  {1366, 768, 1366, 768, 0, 0},    {1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        auto lb = GraphicsSystem::ComputeLetterbox(c.w, c.h);
        EXPECT_EQ(lb.width, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(lb.height, c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(lb.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(lb.y, c.y) << c.w << "x" << c.h;
    }
    // The aspect comes from the whole-pixel size, 1366 / 768 = 1.77865, not from the ideal 16 / 9
    // = 1.77778, which would miss this tolerance.
    EXPECT_NEAR(GraphicsSystem::ComputeLetterbox(1366, 768).aspect, 1.7786f, 1e-4f);
}

// Forward direction = minus the third row of the view matrix.
static Vec3 Forward(const Mat4& v)
{
    // The rows of the rotation part are the camera's axes in world space, and the camera looks
    // down its own negative z.
    return Vec3(-v(2, 0), -v(2, 1), -v(2, 2));
}

TEST(Cameras, OrientationOfBothKinds)
{
    struct Case
    {
        // Selects FPSCamera instead of CameraBase. Both turn the same way with yaw, but the same
        // pitch tilts them in opposite directions: 30 degrees gives y = +0.5 for the base camera
        // and -0.5 for the other.
        bool fps;
        float yaw, pitch;
        Vec3 forward;
    } cases[] = {
        {false, 0, 0, {0, 0, -1}},
        {false, 90, 0, {1, 0, 0}},
        {true, 90, 0, {1, 0, 0}},
        {false, 0, 30, {0, 0.5f, -0.8660254f}}, // looks up
        {true, 0, 30, {0, -0.5f, -0.8660254f}}, // looks down
        {true, 180, 0, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CameraBase> cam(c.fps ? new FPSCamera() : new CameraBase());
        cam->yaw = c.yaw;
        cam->pitch = c.pitch;
        cam->position = Vec3(5, 6, 7);
        cam->UpdateView();
        Vec3 f = Forward(cam->view);
        EXPECT_NEAR(f.x, c.forward.x, 1e-5f) << c.fps << " " << c.yaw << " " << c.pitch;
        EXPECT_NEAR(f.y, c.forward.y, 1e-5f) << c.fps << " " << c.yaw << " " << c.pitch;
        EXPECT_NEAR(f.z, c.forward.z, 1e-5f) << c.fps << " " << c.yaw << " " << c.pitch;
        // The eye maps to the origin of view space.
        Vec4 eye = cam->view * Vec4(cam->position, 1);
        EXPECT_NEAR(eye.XYZ().Length(), 0.0f, 1e-4f);
    }
}

TEST(Cameras, FpsMovesAlongItsViewAndZoomClamps)
{
    Application::InstallCallbacks(); // cameras read the input manager through it
    FPSCamera cam;
    cam.yaw = 90; // looking along +x
    cam.UpdateView();
    InputManager& in = InputManager::Instance();
    in.keyStates[0x57] = 2; // pressed this frame: not yet held
    cam.dt = 1.0f / 60;
    cam.Update();
    EXPECT_EQ(cam.position, Vec3());
    in.keyStates[0x57] = 3;
    // Sixty updates of 1/60 s make one second of held movement. With yaw at 90 all of it goes
    // along +x, so z must stay near zero.
    for (int i = 0; i < 60; ++i)
    {
        cam.Update();
        cam.UpdateView();
    }
    in.keyStates[0x57] = 0;
    EXPECT_NEAR(cam.position.x, 500.5f, 0.01f);
    EXPECT_NEAR(cam.position.z, 0.0f, 1e-3f);

    // The wheel value is subtracted from the field of view and the result is held within 1 to 180:
    // 60 - 2 = 58, 2 - 5 = -3 becomes 1, 179 + 3 = 182 becomes 180, and 200 - 1 = 199 becomes 180
    // too.
    struct Case
    {
        float fov, wheel, expected;
    } cases[] = {{60, 2, 58}, {2, 5, 1}, {179, -3, 180}, {200, 1, 180}};
    for (const Case& c : cases)
    {
        cam.fov = c.fov;
        in.mouseWheel = c.wheel;
        cam.Zoom();
        EXPECT_FLOAT_EQ(cam.fov, c.expected) << c.fov << " " << c.wheel;
    }
    // The input manager outlives this test, so a leftover wheel value would zoom cameras in later
    // ones.
    in.mouseWheel = 0;
}

TEST(Cameras, ReflectedViewMirrorsThePosition)
{
    CameraBase cam;
    cam.position = Vec3(1, 10, 2);
    cam.yaw = 30;
    cam.pitch = 25;
    // A plane at height 4 puts the mirrored eye at 2 * 4 - 10 = -2; x and z do not change.
    Mat4 r = cam.ReflectedView(4.0f);
    Vec4 mirroredEye = r * Vec4(1, -2, 2, 1); // y' = 2h - y
    EXPECT_NEAR(mirroredEye.XYZ().Length(), 0.0f, 1e-4f);
    // It looks up as far as the camera looks down.
    EXPECT_EQ(r, CameraBase::FPSView(30, -25, Vec3(1, -2, 2)));
}

TEST(Cameras, ManagerSharesNamesAndKeepsTheActiveCameraForUnknownNames)
{
    CameraManager& m = CameraManager::Instance();
    m.Clear();
    CameraBase* a = m.CreateCamera("PlayerCamera", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m.CreateCamera("PlayerCamera", 1), a); // type ignored for an existing name
    // A refused type must not leave an entry behind, hence the lookup of the same name afterwards.
    EXPECT_EQ(m.CreateCamera("Bad", 3), nullptr);
    EXPECT_EQ(m.GetCamera("Bad"), nullptr);
    EXPECT_NE(dynamic_cast<FPSCamera*>(m.CreateCamera("FPS", 1)), nullptr);
    m.SetActiveCamera("FPS");
    CameraBase* fps = m.GetActiveCamera();
    // Counted just before the failing call, so the difference is the one record that this call
    // adds, whatever earlier tests logged.
    size_t before = ErrorLog::Instance().m_records.size();
    m.SetActiveCamera("NoSuchCamera");
    EXPECT_EQ(m.GetActiveCamera(), fps);
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1);
    m.SetActiveCamera("PlayerCamera");
    EXPECT_EQ(m.GetActiveCamera(), a);
    m.Clear();
}

// Gives each test an empty, initialised light registry. The registry hands back the very addresses
// it was given, and those lights are locals of the test body, so TearDown makes it forget them
// before another test runs.
class LightRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LightRegistry::Instance().Clear();
        LightRegistry::Instance().Init();
    }
    void TearDown() override { LightRegistry::Instance().Clear(); }
    LightData Light(int type, bool active = true)
    {
        LightData l;
        l.type = type;
        l.isActive = active;
        return l;
    }
};

TEST_F(LightRules, OneDirectionalLight)
{
    LightRegistry& r = LightRegistry::Instance();
    LightData a = Light(0), b = Light(0), c = Light(1, false);
    // The comma operator finishes CreateLight before a.id is read. The order of the three lights
    // matters too: the first directional light takes the role, and a later one is changed to type
    // 3.
    r.CreateLight(&a), r.ValidateLightType(a.id);
    r.CreateLight(&b), r.ValidateLightType(b.id);
    r.CreateLight(&c), r.ValidateLightType(c.id);
    EXPECT_EQ(b.type, 3); // the second directional light lights nothing
    ASSERT_TRUE(r.HasDirectionalLight());
    EXPECT_EQ(r.GetDirectionalLight(), &a);

    // The sun turned into a point light no longer drives the shadows.
    a.type = 1;
    // After a light's type is edited by hand, its id is validated again before the role is
    // queried.
    r.ValidateLightType(a.id);
    EXPECT_FALSE(r.HasDirectionalLight());
    // ...and another light can take the role.
    b.type = 0;
    r.ValidateLightType(b.id);
    ASSERT_TRUE(r.HasDirectionalLight());
    EXPECT_EQ(r.GetDirectionalLight(), &b);

    r.RemoveLight(b.id);
    EXPECT_FALSE(r.HasDirectionalLight());
    // A level change forgets all; the new level's first sun takes the role.
    r.Clear();
    LightData d = Light(0);
    r.CreateLight(&d), r.ValidateLightType(d.id);
    EXPECT_TRUE(r.HasDirectionalLight());
    EXPECT_EQ(r.GetDirectionalLight(), &d);
}

TEST_F(LightRules, ActiveListPrefixesAndCap)
{
    LightRegistry& r = LightRegistry::Instance();
    // Sized once up front because the registry keeps pointers to the elements; growing the vector
    // later could move them.
    std::vector<LightData> lights(130);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        // Indices 0, 10, ... 120 are inactive, which leaves 117 active lights to compete for the
        // capped list. The assignment replaces the whole struct, so it must come before
        // CreateLight.
        lights[i] = Light(1, i % 10 != 0); // 13 inactive
        r.CreateLight(&lights[i]);
    }
    r.Upload();
    ASSERT_EQ(r.ActiveLights().size(), size_t(LightRegistry::kMaxActiveLights));
    for (size_t i = 0; i < r.ActiveLights().size(); ++i)
    {
        EXPECT_TRUE(r.ActiveLights()[i]->isActive);
        EXPECT_EQ(r.ActiveLights()[i]->prefix, "u_lights[" + std::to_string(i) + "].");
    }
}

TEST(ShadowView, StaysValidForAnySunDirection)
{
    const Vec3 centre(0, 450, 0);
    // Covers the awkward inputs: no direction at all, straight down and straight up, where a
    // look-at built on a vertical up vector degenerates, a vector that is not unit length, and an
    // ordinary slanted sun.
    const Vec3 dirs[] = {{0, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, -5, 0}, {1, -1, 0.3f}};
    for (const Vec3& d : dirs)
    {
        Mat4 m = ShadowMap::ComputeLightSpace(centre, d, 1500, 1500);
        for (float v : m.m)
            ASSERT_TRUE(std::isfinite(v));
        // Points beside the centre land on different texels; a collapsed matrix maps all to one.
        Vec4 a = m * Vec4(centre + Vec3(100, 0, 0), 1), b = m * Vec4(centre + Vec3(0, 0, 100), 1);
        Vec4 c = m * Vec4(centre, 1);
        EXPECT_GT(std::hypot(a.x - c.x, a.y - c.y), 0.01f) << d.x << "," << d.y << "," << d.z;
        EXPECT_GT(std::hypot(b.x - c.x, b.y - c.y), 0.01f) << d.x << "," << d.y << "," << d.z;
        // Something below the centre along the light lies inside the depth range.
        Vec3 dn = Normalize(d).LengthSquared() > 0 ? Normalize(d) : Vec3(0, -1, 0);
        Vec4 p = m * Vec4(centre + dn * 400.0f, 1);
        EXPECT_GT(p.z, -1.0f);
        EXPECT_LT(p.z, 1.0f);
    }
}

TEST(Skybox, SkyViewDropsTranslationAndScale)
{
    CameraBase cam;
    cam.yaw = 40;
    cam.pitch = 10;
    cam.position = Vec3(100, -50, 3);
    cam.UpdateView();
    // Scaling on the right doubles the first three columns of the view. SkyView has to bring them
    // back to unit length to match cam.view again, and clear the fourth column so that the sky
    // does not shift as the camera moves.
    Mat4 scaled = cam.view * Mat4::Scale(2, 2, 2);
    Mat4 sky = Skybox::SkyView(scaled);
    EXPECT_EQ(sky(0, 3), 0.0f);
    EXPECT_EQ(sky(1, 3), 0.0f);
    EXPECT_EQ(sky(2, 3), 0.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sky(r, c), cam.view(r, c), 1e-5f);
}

TEST(Water, MoveFactorWrapsAtOne)
{
    float f = 0.0f;
    int steps = 0;
    // Each step adds 0.064 * 0.03 = 0.00192, so step 521 is the first to pass 1 (1 / 0.00192 =
    // 520.8). The factor then restarts at exactly 0 instead of keeping the excess, which is what
    // ends the loop; the step limit stops it if that never happens.
    do
    {
        f = Water::AdvanceMoveFactor(f, 0.064f);
        ++steps;
    } while (f != 0.0f && steps < 10000);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(steps, int(std::ceil(1.0 / (0.064 * 0.03)))); // about 33 s of real time
    EXPECT_FLOAT_EQ(Water::AdvanceMoveFactor(0.5f, 0.0f), 0.5f);
}

namespace
{
// A sheet description of frames named `names` (x = 32 * i), 128 x 128.
void WriteSheet(const std::filesystem::path& file, const std::vector<std::string>& names)
{
    std::ofstream out(file);
    out << "<Sheet width=\"128\" height=\"128\">\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << "<F n=\"" << names[i] << "\" x=\"" << 32 * i << "\" y=\"0\" w=\"32\" h=\"64\"/>\n";
    out << "</Sheet>\n";
}

std::vector<int> Frames(SpriteSheetAnimation& p, int updates)
{
    // The frame shown now, then after each update (each long enough for one step).
    std::vector<int> shown{int(std::lround(p.uvOrigin.x / 0.25f))};
    for (int i = 0; i < updates; ++i)
    {
        p.Update(0.05f);
        shown.push_back(int(std::lround(p.uvOrigin.x / 0.25f)));
    }
    return shown;
}
} // namespace

TEST(SpriteSheets, AnimationsFramesAndPlayback)
{
    TempFolder dir("sheet");
    SpriteSheetLibrary& lib = SpriteSheetLibrary::Instance();
    lib.folder = dir.Path().string();
    // Names are split at the percent sign into animation and frame. SeqA%9 comes after SeqB, so it
    // starts a second run of a name already taken.
    WriteSheet(dir / "Test.xml", {"SeqA%0", "SeqA%1", "SeqB%0", "SeqA%9", "SeqC%0", "SeqC%1", "SeqC%2", "SeqD%0",
                                  "SeqD%1", "SeqD%2", "SeqD%3"});
    lib.LoadSheet("Test.dds", 7);
    const SpriteSheetRecord* a = lib.Find("SeqA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frameCount, 2); // the second run of SeqA is refused, not crashed on
    EXPECT_EQ(lib.Find("SeqB")->frameCount, 1);
    // SeqB is the third entry, so x is 64 / 128. The v origin is measured from the bottom edge: 1
    // - (0 + 64) / 128 = 0.5. The last two values are the size, 32 / 128 and 64 / 128.
    const Vec4 f = lib.Find("SeqB")->frames[0];
    EXPECT_FLOAT_EQ(f.x, 64.0f / 128);
    EXPECT_FLOAT_EQ(f.y, 0.5f);
    EXPECT_FLOAT_EQ(f.z, 0.25f);
    EXPECT_FLOAT_EQ(f.w, 0.5f);

    SpriteSheetAnimation p;
    p.SetAnimation("SeqC");
    EXPECT_EQ(p.texture, 7u);
    EXPECT_FALSE(p.playing);
    // SetAnimation leaves playback off, so the flags are set after it.
    p.playing = true;
    EXPECT_EQ(Frames(p, 5), (std::vector<int>{4, 4, 5, 6, 4, 5})); // frame 0 twice at the start

    p.SetAnimation("SeqC");
    p.playing = p.playOnce = true;
    // The third update ends playback and shows the first frame again, so 6 is not in the list.
    EXPECT_EQ(Frames(p, 3), (std::vector<int>{4, 4, 5, 4}));
    EXPECT_FALSE(p.playing);

    p.SetAnimation("SeqC");
    p.playing = p.reversed = true;
    EXPECT_EQ(Frames(p, 3), (std::vector<int>{4, 4, 6, 5})); // wraps to the last frame

    p.SetAnimation("SeqD");
    // Stepping back from frame 0 wraps to the last of four frames, while a frame number past the
    // end leaves the index there.
    p.Step(-1);
    EXPECT_EQ(p.frameIndex, 3);
    p.SetFrame(99);
    EXPECT_EQ(p.frameIndex, 3);

    // With a frame time of zero the animation stays on its first frame, position 7, however often
    // it is updated.
    p.frameTime = 0.0f;
    p.SetAnimation("SeqD");
    p.playing = true;
    EXPECT_EQ(Frames(p, 2), (std::vector<int>{7, 7, 7}));

    SpriteSheetAnimation none;
    none.SetAnimation("NoSuchAnimation");
    none.playing = true;
    none.Update(1.0f), none.Step(1), none.SetFrame(2); // all safe without an animation
    EXPECT_EQ(none.animation, nullptr);
}

TEST(LoadingScreenTicks, PhasesFadesAndSkip)
{
    TempFolder dir("loading");
    WriteSheet(dir / "Loading.xml", {"Splash_Logo%0", "Splash_Logo%1", "Splash_Logo%2", "LoadingScreen%0",
                                     "LoadingScreen%1", "LoadingScreenFlavour%0"});
    LoadingScreen& ls = LoadingScreen::Instance();
    ASSERT_TRUE(ls.Load(dir.Path().string() + "/"));
    using C = LoadingScreen::Clock;
    C::time_point t = C::now();
    ASSERT_TRUE(ls.Tick(t, false));
    EXPECT_FLOAT_EQ(ls.item.colour.w, 0.1f);
    EXPECT_FALSE(ls.Tick(t + std::chrono::milliseconds(50), false)); // within 0.1 s: nothing
    // Steps of 101 ms just clear the 0.1 s limit, so each one counts. With the first call this
    // makes 50 ticks: opacity grows from 0.1 to full, has dropped back to half by tick 45, and the
    // phase changes at tick 50.
    for (int i = 2; i <= 50; ++i)
    {
        t += std::chrono::milliseconds(101);
        ASSERT_TRUE(ls.Tick(t, false));
        if (i == 20)
        {
            EXPECT_FLOAT_EQ(ls.item.colour.w, 1.0f);
        }
        if (i == 45)
        {
            EXPECT_NEAR(ls.item.colour.w, 0.5f, 1e-5f);
        }
    }
    EXPECT_EQ(ls.phase, 1u); // the second splash after 50 ticks
    EXPECT_FLOAT_EQ(ls.item.frameRect.x, SpriteSheetLibrary::Instance().Find("Splash_Logo")->frames[1].x);
    t += std::chrono::milliseconds(101);
    ASSERT_TRUE(ls.Tick(t, true)); // skip: straight through phase 3 to the animation
    EXPECT_EQ(ls.phase, 4u);
    t += std::chrono::milliseconds(101);
    ASSERT_TRUE(ls.Tick(t, false));
    EXPECT_EQ(ls.submitted, 2); // animation and flavour
    UIDrawItem it;
    // The ticks pushed items into the shared sprite list; emptying it keeps them out of later
    // tests.
    while (SpriteRenderer::Instance().PopItem(it))
    {}
}

TEST(ScreenPoints, WorldToScreenAndBackOnTheNearPlane)
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    GameWindow& w = GameWindow::Instance();
    // The window and its size are shared state, so they are saved here and put back at the end.
    // The size of 1600x900 matches the 16:9 projection below.
    GameWindow* saved = gs.window;
    const int sw = w.width, sh = w.height;
    gs.window = &w;
    w.width = 1600;
    w.height = 900;
    CameraBase cam;
    cam.position = Vec3(3, 4, 10);
    cam.yaw = 20;
    cam.pitch = -10;
    cam.UpdateView();
    gs.view = cam.view;
    gs.projection = GraphicsSystem::Perspective(60, 16.0f / 9.0f);
    const Vec3 points[] = {{0, 0, 0}, {5, 2, -3}, {-4, 8, 1}};
    for (const Vec3& p : points)
    {
        // A screen point has no depth, so the way back cannot return p itself. Only the directions
        // from the eye are compared; a dot product above 0.9999 means they differ by less than
        // about 0.8 degrees.
        Vec2 s = gs.WorldToScreen(p);
        Vec3 near = gs.ScreenToWorld(s);
        // The unprojected point lies on the ray from the eye through p (to the pixel's precision).
        Vec3 a = Normalize(p - cam.position), b = Normalize(near - cam.position);
        EXPECT_GT(a.Dot(b), 0.9999f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR((cam.view * Vec4(near, 1)).z, -1.0f, 1e-3f); // on the near plane
    }
    // A point straight ahead must land in the middle of the window, 1600 / 2 and 900 / 2, whatever
    // its distance.
    Vec2 centre = gs.WorldToScreen(cam.position + cam.front * 50.0f);
    EXPECT_NEAR(centre.x, 800, 1);
    EXPECT_NEAR(centre.y, 450, 1);
    gs.window = saved;
    w.width = sw;
    w.height = sh;
}
