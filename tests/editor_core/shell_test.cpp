// The editor shell (selection, duplication, deletion, the top bar) and the
// driver's event routing and frame, without a window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Editor/Editor.h"
#include "Editor/EditorDriver.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "tests/support/EngineTables.h"
#include "tests/support/ImGuiHeadless.h"

namespace
{
// Hands every test a fresh level with one scene as the edited level. The editor is a single shared
// instance, so whatever a test leaves in it would reach the next test.
class Shell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadEngineTables();
        level = Level::Create("ShellTest");
        scene = level->AddScene("Main");
        Editor::Instance().editedLevel = level;
    }
    void TearDown() override
    {
        // The selection and the edited level go before the level is destroyed, so the shared
        // editor never holds a handle or pointer into a dead level.
        Editor& editor = Editor::Instance();
        editor.selection = {};
        editor.editedLevel = nullptr;
        level->Destroy();
    }

    Handle Make(const std::string& name, Vec3 at = {})
    {
        Handle h = scene->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = scene;
        e->name = name;
        e->AddComponent<Transform>()->trans_ = at;
        return h;
    }
    static void Attach(Handle parent, Handle child)
    {
        // The component is asked for on every call, also for a parent that already has a child, as
        // P2 gets two in the deletion test.
        parent.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(child);
    }
    static bool HasHierarchy(Handle h) { return h.Get<Entity>()->HasComponent<HierarchyComponent>(); }

    Level* level = nullptr;
    Scene* scene = nullptr;
};

TEST_F(Shell, TheWindowsAreBuiltInTableOrderWithTheirTitlesAndOpenFlags)
{
    Editor& editor = Editor::Instance();
    const auto& table = Editor::WindowTable();
    const char* titles[] = {"Style Editor", "Performance Visualizer", "Inspector", "Level Hierarchy",
                            "Archetype Editor", "Tag Manager", "Key Bindings", "Console", "Settings"};
    // Runs parallel to the titles: the performance plot, the inspector, the hierarchy and the
    // console start open, the other five closed.
    const bool open[] = {false, true, true, true, false, false, false, true, false};
    for (int i = 0; i < Editor::WindowCount; ++i)
    {
        EXPECT_STREQ(table[size_t(i)].title, titles[i]);
        EXPECT_EQ(table[size_t(i)].open, open[i]) << titles[i];
        // A slot may have a table row and yet no window object, so the row is checked in any case
        // and the object only where there is one.
        if (EWindow* w = editor.Window(i))
        {
            EXPECT_EQ(w->title, titles[i]);
            EXPECT_EQ(w->owner, &editor);
            EXPECT_EQ(w->widgets, &EditorWidgets::Instance());
        }
    }
    // Both ends of the range: one below the first slot and one past the last give null instead of
    // reading outside the table.
    EXPECT_EQ(editor.Window(-1), nullptr);
    EXPECT_EQ(editor.Window(Editor::WindowCount), nullptr);
    EXPECT_EQ(EditorWidgets::Instance().editor, &editor);
}

TEST_F(Shell, SelectingPutsTheEditorCameraFiveHundredUnitsBehindTheEntity)
{
    CameraBase* camera = CameraManager::Instance().CreateCamera("Editor", 2);
    ASSERT_NE(camera, nullptr);
    camera->yaw = 30.0f;
    camera->pitch = -20.0f;
    // Starts well away from 500, so the distance checked below can only come from Select.
    camera->distance = 20.0f;
    camera->UpdateView();
    // A copy taken before Select, so the expected position rests on the direction the camera had
    // then, whatever Select does to the camera's own matrix.
    const Mat4 view = camera->view;
    Handle crate = Make("Crate", {10, 2, -4});

    Editor& editor = Editor::Instance();
    editor.Select(crate);
    EXPECT_EQ(editor.selection, crate);
    EXPECT_FLOAT_EQ(camera->distance, 500.0f);
    // The third row of a view matrix is the camera's backward axis in world space and has length
    // 1, so 500 times it added to the crate's position lies exactly 500 units behind the crate.
    const Vec3 back(view(2, 0), view(2, 1), view(2, 2));
    EXPECT_NEAR(camera->position.x, 10 + 500 * back.x, 1e-3);
    EXPECT_NEAR(camera->position.y, 2 + 500 * back.y, 1e-3);
    EXPECT_NEAR(camera->position.z, -4 + 500 * back.z, 1e-3);

    // A stale handle keeps the selection.
    Handle stale = Make("Gone");
    stale.generation += 2; // the slot's next tenant
    editor.Select(stale);
    EXPECT_EQ(editor.selection, crate);
}

TEST_F(Shell, DuplicatingWithoutASelectionDoesNothingAndWithOneSelectsTheCopy)
{
    Editor& editor = Editor::Instance();
    // With nothing selected the count must stay as it is. The empty selection comes from the
    // fixture, which clears it after each test.
    const size_t before = scene->EntityCount();
    editor.DuplicateSelected();
    EXPECT_EQ(scene->EntityCount(), before);
    EXPECT_TRUE(editor.selection.IsNull());

    Handle crate = Make("Crate");
    editor.selection = crate;
    editor.DuplicateSelected();
    // These two stop the test on failure, because the name check below goes through the pointer.
    ASSERT_NE(editor.selection, crate);
    ASSERT_NE(editor.selection.Get<Entity>(), nullptr);
    EXPECT_EQ(editor.selection.Get<Entity>()->name, "Crate_1");
}

TEST_F(Shell, DeletingClearsTheSelectionAndPrunesALoneTopLevelParent)
{
    Editor& editor = Editor::Instance();
    // The only child of a top-level parent: the parent drops its hierarchy.
    Handle parent = Make("Parent"), child = Make("Child");
    Attach(parent, child);
    // An entity unrelated to the deletion is selected, which shows that the selection is cleared
    // even when it is not the entity being deleted.
    Handle other = Make("Other");
    editor.selection = other;
    editor.DeleteEntity(child);
    EXPECT_TRUE(editor.selection.IsNull()) << "whichever entity was deleted";
    EXPECT_FALSE(HasHierarchy(parent));

    // A parent with other children, or with a parent of its own, keeps it.
    Handle p2 = Make("P2"), a = Make("A"), b = Make("B");
    Attach(p2, a);
    Attach(p2, b);
    editor.DeleteEntity(a);
    EXPECT_TRUE(HasHierarchy(p2));

    // Once the leaf is gone the middle entity has no children, but its component still carries the
    // link up to the top entity, so dropping it would cut that link.
    Handle top = Make("Top"), middle = Make("Middle"), leaf = Make("Leaf");
    Attach(top, middle);
    Attach(middle, leaf);
    editor.DeleteEntity(leaf);
    EXPECT_TRUE(HasHierarchy(middle));

    // A handle that yields nothing changes nothing.
    editor.selection = other;
    // The empty handle has to be turned away before the selection is cleared, or a failed delete
    // would still lose what was selected.
    editor.DeleteEntity(Handle{});
    EXPECT_EQ(editor.selection, other);
}

// ---- The driver without a window: the test provides the ImGui frames. ----

SDL_Event KeyEvent(SDL_Scancode code, bool down, Uint16 mod = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // SDL_Event is a union whose members all begin with the type, so this writes the same value to
    // the same place. The key's sym stays 0, which means these tests work only while the driver
    // tells keys apart by scancode.
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Button(bool down)
{
    // The event's coordinates stay 0. The tests place the pointer through the headless ImGui mouse
    // instead, before they send the button.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

// Runs the shared driver, application and widget layer against a headless ImGui context. The
// editor starts closed, and a test that needs it open calls Open itself.
class Driver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.m_currentLevel = Level::Create("DriverTest");
        // Runs once per ui.Step. The driver draws first, then the test adds a text field of its
        // own, which is there even with the editor closed. The field's centre is stored anew each
        // frame, so it is known only after the first step.
        ui.draw = [this] {
            driver.DrawFrame();
            ImGui::Begin("Field");
            widgets.InputText("Name", &text);
            field = ImGuiHeadless::LastItemCentre();
            ImGui::End();
        };
    }
    void TearDown() override
    {
        // The driver closes while the level still exists, and only then is the level destroyed and
        // the pointers to it cleared.
        driver.Close();
        app.m_currentLevel->Destroy();
        app.m_currentLevel = nullptr;
        Editor::Instance().editedLevel = nullptr;
    }
    // Clicks into the text field: ImGui then wants the keyboard.
    void FocusField()
    {
        // One frame has to be drawn before the click, since the field has no known position until
        // then.
        ui.Step();
        ui.Click(field);
        // An ASSERT needs a function returning void, and when it fails it leaves this helper only,
        // not the test that called it.
        ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
    }

    Application& app = Application::Instance();
    EditorDriver& driver = EditorDriver::Instance();
    EditorWidgets& widgets = EditorWidgets::Instance();
    // A member, so it is built before SetUp and outlives TearDown, where the driver still closes.
    ImGuiHeadless ui;
    std::string text = "Barrel";
    ImVec2 field;
};

TEST_F(Driver, TheToggleKeyOpensAndClosesTheEditorAndNeverReachesTheGame)
{
    ASSERT_FALSE(driver.IsOpen());
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_F1, true)));
    EXPECT_TRUE(driver.IsOpen());
    EXPECT_TRUE(Editor::Instance().IsEditMode());
    EXPECT_EQ(Editor::Instance().editedLevel, app.m_currentLevel);
    // The release is kept from the game as well but toggles nothing; it takes the second press to
    // close the editor.
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_F1, false)));
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_F1, true)));
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_FALSE(Editor::Instance().IsEditMode());
}

// A release goes where its press went, not to whoever wants the keyboard at that moment. W down
// passes through and A down is held back, so with the field still focused A up returns true and W
// up returns false. Routing by focus alone would leave W stuck down in the game.
TEST_F(Driver, WhileAFieldHasTheKeyboardKeysStayFromTheGameAndReleasesFollowTheirPresses)
{
    driver.Open();
    // W pressed before the field took the keyboard: the game saw it.
    EXPECT_FALSE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_W, true)));
    FocusField();
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_A, true)));
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_A, false))) << "its press never reached the game";
    EXPECT_FALSE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_W, false))) << "the game must see W let go";
    // Typed text has no release to pair with, so focus alone decides it.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    EXPECT_TRUE(driver.HandleEvent(text));
}

TEST_F(Driver, WithTheEditorClosedEveryEventReachesTheGame)
{
    FocusField(); // a field of someone else's context: the editor is closed
    // ImGui wants the keyboard at this point, so the false results can only come from the editor
    // being closed.
    EXPECT_FALSE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_A, true)));
    EXPECT_FALSE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_A, false)));
    EXPECT_FALSE(driver.HandleEvent(Button(true)));
    EXPECT_FALSE(driver.HandleEvent(Button(false)));
}

TEST_F(Driver, ClicksOnAnEditorWindowStayFromTheGame)
{
    driver.Open();
    ui.Step();
    ui.MoveMouse(field);
    // ImGui works out what is under the mouse as a frame begins, from windows drawn earlier, so
    // the new position needs frames before WantCaptureMouse can be relied on.
    ui.Step(2);
    ASSERT_TRUE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_TRUE(driver.HandleEvent(Button(true)));
    EXPECT_TRUE(driver.HandleEvent(Button(false)));
    // Over the game's picture the click is the game's (the middle of the
    // display: the console and the performance plot fill the bottom).
    ui.MoveMouse(ImVec2(640, 300));
    ui.Step(2);
    ASSERT_FALSE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_FALSE(driver.HandleEvent(Button(true)));
    EXPECT_FALSE(driver.HandleEvent(Button(false)));
}

TEST_F(Driver, CtrlZAndCtrlYAreTheEditorsUnlessTextIsBeingTyped)
{
    driver.Open();
    ui.Step();
    // The key only sets a request. Both requests can be pending at once, and each is checked
    // before a frame has had the chance to consume it.
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true, KMOD_LCTRL)));
    EXPECT_TRUE(driver.undoRequested);
    EXPECT_TRUE(driver.HandleEvent(KeyEvent(SDL_SCANCODE_Y, true, KMOD_LCTRL)));
    EXPECT_TRUE(driver.redoRequested);
    ui.Step(); // the frame runs both and forgets the requests
    EXPECT_FALSE(driver.undoRequested);
    EXPECT_FALSE(driver.redoRequested);

    FocusField();
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    // The return value is left unchecked, since what matters here is that no undo of the editor is
    // queued while the field handles the key.
    driver.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true, KMOD_LCTRL));
    EXPECT_FALSE(driver.undoRequested) << "the field's own undo";
}

TEST_F(Driver, CtrlZUndoesTheLastEditInTheNextFrameAndCtrlYRedoesIt)
{
    Scene* scene = app.m_currentLevel->AddScene("Main");
    Handle h = scene->CreateEntity();
    Entity* e = h.Get<Entity>();
    e->scene = scene;
    e->name = "Crate";
    driver.Open();
    UMRManager& undo = UMRManager::Instance();
    // The undo manager is shared too, so it is emptied first; the count of one below then means
    // this test's record.
    undo.Clear();
    e->name = "Barrel";
    // The record is given the old name, because that is what undo puts back; the entity already
    // carries the new one.
    undo.RecordEntityNameAction(h, "Crate", false);
    ASSERT_EQ(undo.undoStack.size(), 1u);

    driver.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true, KMOD_LCTRL));
    EXPECT_EQ(e->name, "Barrel") << "nothing runs before the editor's frame";
    ui.Step();
    EXPECT_EQ(e->name, "Crate");
    // The right Ctrl key is used here and the left one above, so either has to count.
    driver.HandleEvent(KeyEvent(SDL_SCANCODE_Y, true, KMOD_RCTRL));
    ui.Step();
    EXPECT_EQ(e->name, "Barrel");
    EXPECT_EQ(undo.undoStack.size(), 1u);
    EXPECT_TRUE(undo.redoStack.empty());
    // The records hold a handle into the level that TearDown is about to destroy.
    undo.Clear();
}

TEST_F(Driver, AFrameDrawsTheMenuBarTheTopBarBelowItAndEveryOpenWindow)
{
    driver.Open();
    ui.Step(2);
    ImGuiWindow* bar = ImGui::FindWindowByName("TopBar");
    ASSERT_NE(bar, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_FLOAT_EQ(bar->Pos.x, 0.0f);
    // The height of the main menu bar: one line of text plus the frame padding above and below.
    // With ImGui's default font of 13 pixels and padding of 3 that is 19.
    EXPECT_FLOAT_EQ(bar->Pos.y, 2 * style.FramePadding.y + ImGui::GetFontSize());
    EXPECT_FLOAT_EQ(bar->Size.x, ImGuiHeadless::kWidth);
    EXPECT_FLOAT_EQ(bar->Size.y, 40.0f);
    EXPECT_NE(ImGui::FindWindowByName("##MainMenuBar"), nullptr);

    Editor& editor = Editor::Instance();
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* w = editor.Window(slot))
        {
            ImGuiWindow* shown = ImGui::FindWindowByName(w->title.c_str());
            // ImGui has no window at all for a title that was never drawn, and an inactive one for
            // a title it has stopped drawing; both count as not shown.
            EXPECT_EQ(shown != nullptr && shown->Active, w->open) << w->title;
        }
    EXPECT_EQ(widgets.widgetCounter > 0, true);
}

TEST_F(Driver, TheEditedLevelFollowsTheCurrentLevelAndNeverOutlivesIt)
{
    driver.Open();
    ui.Step();
    EXPECT_EQ(Editor::Instance().editedLevel, app.m_currentLevel);
    Level* next = Level::Create("DriverNext");
    // The application's current level is left alone and no frame is drawn in between, so the
    // change can only come from this notification.
    driver.CurrentLevelChanged(next);
    EXPECT_EQ(Editor::Instance().editedLevel, next);
    // The editor is told to let go before the level is destroyed, so it is never left pointing at
    // freed memory.
    driver.CurrentLevelChanged(nullptr);
    EXPECT_EQ(Editor::Instance().editedLevel, nullptr);
    next->Destroy();
    // No current level at all: the frame still draws.
    Level* current = app.m_currentLevel;
    app.m_currentLevel = nullptr;
    ui.Step(2);
    EXPECT_EQ(Editor::Instance().editedLevel, nullptr);
    // Put back because TearDown calls Destroy through this pointer.
    app.m_currentLevel = current;
}
} // namespace

namespace
{
TEST_F(Driver, TheEditorCameraFirstLooksFromWhereTheGameCameraLooks)
{
    // Both kinds of game camera, looking down and to the side: they read
    // pitch with opposite signs.
    struct Case
    {
        int type;
        float yaw, pitch;
    };
    // Type 0 looks down with a negative pitch and type 1 with a positive one, so copying the raw
    // angle across would fail one of them. The level case has no sign to get wrong.
    const Case cases[] = {{0, 30.0f, -35.0f}, {1, -120.0f, 35.0f}, {0, 0.0f, 0.0f}};
    CameraManager& cameras = CameraManager::Instance();
    CameraBase* editorCamera = cameras.CreateCamera("Editor", 2);
    ASSERT_NE(editorCamera, nullptr);
    // Row 2 of the view points backward, so its negation is the viewing direction: an unturned
    // camera has the row (0, 0, 1) and looks along (0, 0, -1).
    auto frontOf = [](const CameraBase& c) { return Vec3(-c.view(2, 0), -c.view(2, 1), -c.view(2, 2)); };
    for (const Case& c : cases)
    {
        // The first and third cases share a name, so the third asks for a camera that already
        // exists; its position and angles are therefore set again below.
        const std::string name = "DriverGame" + std::to_string(c.type);
        CameraBase* game = cameras.CreateCamera(name, c.type);
        game->position = Vec3(370.0f, 400.0f, 700.0f);
        game->yaw = c.yaw;
        game->pitch = c.pitch;
        game->UpdateView();
        // Must come before Open, which takes its starting view from the active camera and is
        // expected to hand that camera back on Close.
        cameras.SetActiveCamera(name);
        editorCamera->input = nullptr; // never used yet
        driver.Open();
        ASSERT_EQ(cameras.GetActiveCamera(), editorCamera);
        // Builds the view from the angles Open has set, so the comparison does not read a matrix
        // left from the pass before.
        editorCamera->UpdateView();
        const Vec3 want = frontOf(*game), got = frontOf(*editorCamera);
        // Guards the test data itself: at 35 degrees down the y part is about -0.57, while a wrong
        // sign in the table would make it positive.
        if (c.pitch != 0.0f)
            EXPECT_LT(want.y, -0.5f) << "the case looks down";
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(got[i], want[i], 1e-4f) << "type " << c.type << " axis " << i;
            EXPECT_NEAR(editorCamera->position[i], game->position[i], 1e-2f) << "type " << c.type << " axis " << i;
        }
        driver.Close();
        EXPECT_EQ(cameras.GetActiveCamera(), game);
    }
}
} // namespace
