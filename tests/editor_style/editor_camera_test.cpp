/*
 * Runs an EditorCamera one fixed frame at a time and checks where it stands, where it looks, which
 * mode is latched and what a click selects. A test sets the scripted cursor, interface flags and
 * key states, calls Frame(), then reads the camera or the shared EditorCamera::State(). Modifier
 * keys go through the global SetKeyHeld, while other keys and the mouse buttons go into the
 * fixture's own input manager. The mode state, interface queries and frame time are shared, so the
 * fixture resets them around each test. At yaw 0 the camera faces -Z.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Editor/Editor.h"
#include "Editor/EditorCamera.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Window.h"

namespace
{

using namespace Platform;

struct FakeUi
{
    // Static, so that the lambdas handed to the camera can read and write them without a capture.
    static inline bool hasMouse = false, itemActive = false, gizmoOver = false, gizmoUsing = false;
    static inline int cursorX = 0, cursorY = 0;
};

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f)
{
    // Each axis is compared on its own. A NaN fails, because every comparison with it is false.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// An editor camera with its own input manager, a cursor and interface moved
// by hand, and a fixed frame time of 0.1 s.
class EditorCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset comes first because it also puts the real interface queries back; after the
        // assignment below it would drop the scripted ones.
        EditorCamera::Reset();
        FakeUi::hasMouse = FakeUi::itemActive = FakeUi::gizmoOver = FakeUi::gizmoUsing = false;
        EditorCamera::Interface() = {[] { return FakeUi::hasMouse; }, [] { return FakeUi::itemActive; },
                                     [] { return FakeUi::gizmoOver; }, [] { return FakeUi::gizmoUsing; }};
        FakeUi::cursorX = FakeUi::cursorY = 0;
        // The setter matters as much as the getter: the camera puts the cursor back during a drag,
        // and the tests read the new place from these two values.
        SetCursorFunctions({[](int* x, int* y) {
                                *x = FakeUi::cursorX;
                                *y = FakeUi::cursorY;
                            },
                            [](int x, int y) {
                                FakeUi::cursorX = x;
                                FakeUi::cursorY = y;
                            }});
        savedDt = FrameClock::Instance().m_dt;
        // A walking speed of 500 gives 500 x 0.1 = 50 units a frame, or 150 with Shift, which is
        // where the expected positions come from.
        FrameClock::Instance().m_dt = 0.1;
        ClearKeyStates();
        // The input is handed over directly, without an Init call. UpdateView then works out the
        // basis vectors from the starting yaw and pitch before any frame runs.
        cam.input = &input;
        cam.UpdateView();
    }
    void TearDown() override
    {
        ClearKeyStates();
        SetCursorFunctions({});
        // The mode state and the interface queries are static, so without this they would outlive
        // the fixture.
        EditorCamera::Reset();
        FrameClock::Instance().m_dt = savedDt;
    }

    // Pressed turns into Held after one Frame(), so a single call starts a drag. Hold skips the
    // press edge, which is enough for the walking keys.
    void Press(int vk) { input.keyStates[std::size_t(vk)] = ButtonState::Pressed; }
    void Hold(int vk) { input.keyStates[std::size_t(vk)] = ButtonState::Held; }
    void Release(int vk) { input.keyStates[std::size_t(vk)] = ButtonState::Released; }
    void Up(int vk) { input.keyStates[std::size_t(vk)] = ButtonState::Up; }
    void MoveCursor(int x, int y)
    {
        FakeUi::cursorX = x;
        FakeUi::cursorY = y;
    }
    // One frame; states the test pressed or released age as the input manager
    // would age them.
    void Frame(float wheel = 0.0f)
    {
        // Written on every call, so a notch counts for one frame and a plain Frame() clears it.
        input.mouseWheel = wheel;
        cam.Update();
        // Ageing comes after the update, so the camera sees Pressed and Released for one frame
        // each. Ageing first would hide both from it.
        for (auto& s : input.keyStates)
        {
            if (s == ButtonState::Pressed)
                s = ButtonState::Held;
            else if (s == ButtonState::Released)
                s = ButtonState::Up;
        }
    }

    InputManager input;
    EditorCamera cam;
    double savedDt = 0.0;
};

} // namespace

TEST_F(EditorCameraTest, KeysWalkOnTheGroundAndLatchUntilReleased)
{
    cam.pitch = 30; // looking down: walking still keeps the height
    cam.UpdateView();
    Hold('W');
    Frame();
    EXPECT_TRUE(Near(cam.position, {0, 0, -50})); // 500 x 0.1 along the ground
    Hold('S');                                    // the forward mode is latched
    Frame();
    EXPECT_TRUE(Near(cam.position, {0, 0, -100}));
    Release('W');
    Frame();
    EXPECT_TRUE(Near(cam.position, {0, 0, -150})); // released after this frame's step
    Frame();                                       // S is still held: backwards now
    EXPECT_TRUE(Near(cam.position, {0, 0, -100}));
    // The first frame drops the mode, the second runs with no key down. The place is not checked
    // here, so the next part measures from wherever the camera stopped.
    Release('S');
    Frame();
    Frame();
    EXPECT_EQ(EditorCamera::State().moveMode, 0);

    const Vec3 before = cam.position;
    SetKeyHeld(VK_RSHIFT, true);
    Hold(VK_RIGHT);
    Frame();
    EXPECT_TRUE(Near(cam.position, before + Vec3(150, 0, 0))); // three times with Shift
    Release(VK_RIGHT);
    Frame();
    SetKeyHeld(VK_RSHIFT, false);
    EXPECT_EQ(EditorCamera::State().strafeMode, 0);
}

TEST_F(EditorCameraTest, LookingWithTheRightButtonFliesAlongTheView)
{
    // A frame with no button down lets the camera see the cursor here before the press, which then
    // anchors the drag at (300, 200).
    MoveCursor(300, 200);
    Frame();
    Press(VK_RBUTTON);
    Frame();
    // Turning is 0.05 degrees a pixel, so 600 px give 30. Screen y grows downwards and positive
    // pitch looks down, hence front.y = -sin 30 = -0.5 and front.z = -cos 30 = -0.866.
    MoveCursor(300, 200 + 600); // 600 px down: 30 degrees down
    Hold(VK_RBUTTON);
    Frame();
    EXPECT_NEAR(cam.pitch, 30.0f, 1e-4f);
    EXPECT_NEAR(cam.yaw, 0.0f, 1e-6f);
    EXPECT_EQ(FakeUi::cursorY, 200); // back at the anchor
    EXPECT_TRUE(Near(cam.front, {0, -0.5f, -0.8660254f}));
    EXPECT_TRUE(Near(cam.position, {0, 0, 0})); // turning in place

    // While the look is on, W follows front and not the ground. The cursor is already back at the
    // anchor, so this frame adds no turn and the pitch stays at 30.
    Hold('W');
    Frame();
    EXPECT_TRUE(Near(cam.position, Vec3(0, -0.5f, -0.8660254f) * 50.0f));
    Release(VK_RBUTTON);
    Release('W');
    Frame();
    EXPECT_EQ(EditorCamera::State().dragMode, 0);
}

TEST_F(EditorCameraTest, AltLeftDragOrbitsAboutThePointInFront)
{
    Frame(); // capture the back vector the orbit target comes from
    SetKeyHeld(VK_LMENU, true);
    MoveCursor(100, 100);
    Frame();
    Press(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(Near(EditorCamera::State().orbitTarget, {0, 0, -500}));
    // 1800 px x 0.05 = 90 degrees. The camera keeps its 500 units from the target (0, 0, -500) and
    // now faces +X, so it stands at (0, 0, -500) - 500 x (1, 0, 0) = (-500, 0, -500). The wider
    // tolerance allows for rounding at that radius.
    MoveCursor(100 + 1800, 100); // 90 degrees to the right
    Hold(VK_LBUTTON);
    Frame();
    EXPECT_NEAR(cam.yaw, 90.0f, 1e-3f);
    EXPECT_TRUE(Near(cam.position, {-500, 0, -500}, 0.05f));
    EXPECT_TRUE(Near(cam.front, {1, 0, 0})); // still facing the target
    // The button goes up while Alt is still down, so the orbit is over before the plain left drag
    // below begins.
    Release(VK_LBUTTON);
    Frame();
    SetKeyHeld(VK_LMENU, false);

    // Without Alt a left drag neither turns nor moves the camera.
    const Vec3 before = cam.position;
    Press(VK_LBUTTON);
    Frame();
    MoveCursor(500, 300);
    Hold(VK_LBUTTON);
    Frame();
    EXPECT_NEAR(cam.yaw, 90.0f, 1e-3f);
    EXPECT_TRUE(Near(cam.position, before));
}

TEST_F(EditorCameraTest, MiddleButtonPansOneUnitPerPixelUnlessCtrlIsDown)
{
    MoveCursor(100, 100);
    Frame();
    Press(VK_MBUTTON);
    Frame();
    // The scene follows the hand: 10 px to the right move the camera 10 to the left, and 5 px up,
    // where screen y shrinks, move it 5 down.
    MoveCursor(110, 95);
    Hold(VK_MBUTTON);
    Frame();
    EXPECT_TRUE(Near(cam.position, {-10, -5, 0}));
    EXPECT_EQ(FakeUi::cursorX, 100);
    EXPECT_EQ(FakeUi::cursorY, 100);

    // The middle button is still held, so the coming cursor move would pan if Ctrl did not stop
    // it.
    SetKeyHeld(VK_LCONTROL, true);
    MoveCursor(150, 150);
    Hold('W');
    Frame();
    EXPECT_TRUE(Near(cam.position, {-10, -5, 0})); // neither pan nor keys with Ctrl
    Frame(1.0f);                                   // the wheel still works
    EXPECT_TRUE(Near(cam.position, {-10, -5, -100}));
    SetKeyHeld(VK_LCONTROL, false);
}

TEST_F(EditorCameraTest, WheelDolliesAndMovesThePivotOnlyWhenNear)
{
    // A notch moves the camera 100, or 300 with Shift. From 800, one notch takes 100 off the
    // distance too, so the point in front stays put; from 550 the distance is kept and that point
    // moves along. With Shift, 800 is already too near and 900 is not. The row of -3 notches adds
    // 3 x 100 to the distance but moves the camera only 300.
    const struct
    {
        float distance;
        float wheel;
        bool shift;
        float distanceAfter;
        float z;
    } cases[] = {
        {550, 1, false, 550, -100}, {800, 1, false, 700, -100}, {800, 1, true, 800, -300}, {900, 1, true, 800, -300},
        {550, -1, false, 650, 100}, {550, -3, true, 850, 300},  {550, 0, false, 550, 0},
    };
    for (const auto& c : cases)
    {
        // Each row starts from the origin again, so z shows the step of that row alone.
        cam.position = Vec3();
        cam.distance = c.distance;
        SetKeyHeld(VK_LSHIFT, c.shift);
        Frame(c.wheel);
        EXPECT_FLOAT_EQ(cam.distance, c.distanceAfter) << c.distance << " " << c.wheel << " " << c.shift;
        EXPECT_TRUE(Near(cam.position, {0, 0, c.z})) << c.distance << " " << c.wheel << " " << c.shift;
    }
    SetKeyHeld(VK_LSHIFT, false);

    cam.position = Vec3();
    FakeUi::itemActive = true; // an active item alone leaves the wheel alone
    Frame(1);
    EXPECT_TRUE(Near(cam.position, {0, 0, -100}));
    // The hover is what stops this notch, since the active item alone let the one before through.
    FakeUi::hasMouse = true;
    Frame(1);
    EXPECT_TRUE(Near(cam.position, {0, 0, -100}));
}

TEST_F(EditorCameraTest, BusyInterfaceOrGizmoDragBlocksModes)
{
    // Mode 0 is none, 3 is walking forward in moveMode and 2 is a look in dragMode. The gizmo rows
    // show the split: dragging a gizmo stops a new look while the keys go on working.
    const struct
    {
        const char* what;
        bool hasMouse, itemActive, gizmoUsing;
        int key;
        int mode;
    } cases[] = {
        {"hovered window blocks keys", true, false, false, 'W', 0},
        {"active item blocks keys", false, true, false, 'A', 0},
        {"gizmo drag leaves keys", false, false, true, 'W', 3},
        {"gizmo drag blocks a look", false, false, true, VK_RBUTTON, 0},
        {"hovered window blocks a pan", true, false, false, VK_MBUTTON, 0},
        {"free interface lets a look start", false, false, false, VK_RBUTTON, 2},
    };
    for (const auto& c : cases)
    {
        // Modes latch, so one left over from the row before could pass for the result of this one.
        EditorCamera::State() = EditorCameraState();
        input.keyStates = {};
        FakeUi::hasMouse = c.hasMouse;
        FakeUi::itemActive = c.itemActive;
        FakeUi::gizmoUsing = c.gizmoUsing;
        if (c.key == VK_RBUTTON || c.key == VK_MBUTTON)
            Press(c.key);
        else
            Hold(c.key);
        // Called without a whole frame: only the choice of mode is checked, and the key states do
        // not age.
        cam.UpdateDragModes();
        const EditorCameraState& s = EditorCamera::State();
        const int mode = c.key == 'A' ? s.strafeMode : (c.key == 'W' ? s.moveMode : s.dragMode);
        EXPECT_EQ(mode, c.mode) << c.what;
    }
}

TEST_F(EditorCameraTest, ViewBasisFollowsYawAndPitch)
{
    const struct
    {
        // The last row pitches past 90 degrees, where the cosine is negative and front tips over
        // to the other side. The formulas must hold there too.
        float yaw, pitch;
    } cases[] = {{0, 0}, {90, 0}, {-45, 20}, {30, -60}, {200, 100}};
    for (const auto& c : cases)
    {
        cam.yaw = c.yaw;
        cam.pitch = c.pitch;
        cam.position = Vec3(3, -4, 5);
        cam.UpdateView();
        const float y = c.yaw * Math::DegToRad, p = c.pitch * Math::DegToRad;
        // Yaw 90 with pitch 0 gives (1, 0, 0), so positive yaw turns right from -Z.
        EXPECT_TRUE(Near(cam.front, {std::sin(y) * std::cos(p), -std::sin(p), -std::cos(y) * std::cos(p)}))
            << c.yaw << " " << c.pitch;
        EXPECT_TRUE(Near(cam.right, Normalize(Cross(cam.front, cam.up)))) << c.yaw << " " << c.pitch;
        // The stored matrix must match the shared builder for the same angles and place. The
        // position is off the origin so that the translation is compared as well.
        const Mat4 fps = CameraBase::FPSView(c.yaw, c.pitch, cam.position);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(cam.view[i], fps[i], 1e-4f) << i;
    }
}

TEST_F(EditorCameraTest, UpdatingWithoutInitTakesTheInputItself)
{
    const CameraInputSource saved = CameraBase::inputSource;
    // Static because the lambda below reads it without a capture.
    static InputManager* source = nullptr;
    source = &input;

    // Nobody initialised it and no input is installed: it stays still.
    EditorCamera lonely;
    CameraBase::inputSource = {};
    input.keyStates['W'] = ButtonState::Held;
    lonely.Update();
    EXPECT_EQ(lonely.input, nullptr);
    EXPECT_TRUE(Near(lonely.position, {0, 0, 0}));

    CameraBase::inputSource = {[] { return source; }, nullptr, nullptr};
    // The missing input is fetched during the update, and the same call already walks its 50
    // units.
    lonely.Update();
    EXPECT_EQ(lonely.input, &input);
    EXPECT_TRUE(Near(lonely.position, {0, 0, -50}));
    // Put back before the ASSERT below, which leaves the test at once if it fails.
    CameraBase::inputSource = saved;

    // The real interface queries without an ImGui context: nothing is busy.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    // Drops the fake queries. W is still Held, since only Frame() ages the keys, so this update
    // walks another 50 units to -100.
    EditorCamera::Reset();
    lonely.Update();
    EXPECT_TRUE(Near(lonely.position, {0, 0, -100}));

    // The renderer's "Editor" camera is this type.
    CameraManager& cams = CameraManager::Instance();
    const bool had = cams.GetCamera("Editor") != nullptr;
    CameraBase* made = cams.CreateCamera(had ? "Editor" : "EditorCameraTest", 2);
    // dynamic_cast gives null for a null pointer too, so one check covers a failed creation and a
    // wrong type.
    EXPECT_NE(dynamic_cast<EditorCamera*>(made), nullptr);
}

TEST_F(EditorCameraTest, LeftClickSelectsTheNearestEntityUnlessSomethingElseHasIt)
{
    Level* level = Level::Create("EditorCameraPicking");
    Scene* first = level->AddScene("First");
    Scene* second = level->AddScene("Second");
    auto make = [](Scene* scene, Vec3 at) {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->AddComponent<Transform>()->trans_ = at;
        return e->GetHandle();
    };
    // The far entity is made first and in the first scene, so picking the first listed instead of
    // the nearest would show.
    const Handle far = make(first, {0, 0, -20});
    const Handle near = make(second, {0, 0, -10});
    const Handle twin = make(second, {0, 0, -10}); // same distance, listed later
    // Stands well off the centre ray. It is selected before the first click, so that the click has
    // something to change.
    const Handle aside = make(first, {40, 0, -10});

    Editor& editor = Editor::Instance();
    const unsigned savedMode = editor.mode;
    Level* savedLevel = editor.editedLevel;
    editor.mode = Editor::EditModeBit;
    editor.editedLevel = level;
    GameWindow& window = GameWindow::Instance();
    const int savedW = window.width, savedH = window.height;
    // 200 by 100 matches the aspect of 2.0 given to Perspective and makes (100, 50) the centre
    // pixel.
    window.width = 200;
    window.height = 100;
    GraphicsSystem& gs = GraphicsSystem::Instance();
    GameWindow* savedWindow = gs.window;
    const Mat4 savedView = gs.view, savedProjection = gs.projection;
    gs.window = &window;
    // The test camera sits at the origin facing -Z, so the centre pixel looks straight down the
    // line of near, twin and far.
    gs.view = cam.view;
    gs.projection = GraphicsSystem::Perspective(60, 2.0f);

    auto click = [&](int x, int y) {
        MoveCursor(x, y);
        Press(VK_LBUTTON);
        Frame();
        // The release gets a frame of its own, after which the button is Up and the next click
        // starts with a fresh press.
        Release(VK_LBUTTON);
        Frame();
    };
    // Of two hits at the same distance the first listed wins.
    Handle firstTwin;
    // The physics query itself tells which of the two equals comes first, so the test assumes
    // nothing about the order of entities.
    for (const EntityRaycastHit& hit : PhysicsWorld::Instance().RaycastAll({0, 0, 0}, {0, 0, -1}, 100))
    {
        if (firstTwin.IsNull() && (hit.entity == near || hit.entity == twin))
            firstTwin = hit.entity;
    }
    ASSERT_FALSE(firstTwin.IsNull());
    editor.selection = aside;
    click(100, 50); // the centre: straight ahead
    EXPECT_EQ(editor.selection, firstTwin);
    EXPECT_TRUE(Near(cam.position, {0, 0, 0})); // picking never moves the camera

    // A row uses either a modifier key or an interface flag; 0 and null mean not used.
    const struct
    {
        const char* what;
        int modifier;
        bool* flag;
    } blocked[] = {
        {"Shift", VK_LSHIFT, nullptr},
        {"Ctrl", VK_RCONTROL, nullptr},
        {"Alt", VK_LMENU, nullptr},
        {"gizmo hovered", 0, &FakeUi::gizmoOver},
        {"window hovered", 0, &FakeUi::hasMouse},
        {"item active", 0, &FakeUi::itemActive},
    };
    for (const auto& b : blocked)
    {
        if (b.modifier)
            SetKeyHeld(b.modifier, true);
        if (b.flag)
            *b.flag = true;
        // Nothing lies under the corner, so a click that got through would clear the selection, as
        // the last click below does. An unchanged selection proves the block.
        click(0, 0);
        EXPECT_EQ(editor.selection, firstTwin) << b.what;
        if (b.modifier)
            SetKeyHeld(b.modifier, false);
        if (b.flag)
            *b.flag = false;
    }

    click(0, 0); // the corner: nothing there
    EXPECT_EQ(editor.selection, Handle());
    (void)far;

    gs.window = savedWindow;
    gs.view = savedView;
    gs.projection = savedProjection;
    window.width = savedW;
    window.height = savedH;
    editor.mode = savedMode;
    editor.editedLevel = savedLevel;
    editor.selection = Handle();
    // Destroyed last, once the editor no longer points to the level or has one of its entities
    // selected.
    level->Destroy();
}
