// The editor over the running game in a real window: the toggle key, the
// windows drawn over the "Interior" level, input kept from the game while an
// editor widget has it, and a picture of the editor over the game in the
// build folder. Events go through SDL's queue as a keyboard and mouse would.
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/EditorDriver.h"
#include "Editor/StyleFile.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Platform/Window.h"
#include "tests/support/GLContext.h"
#include "tests/support/GameFolder.h"

namespace fs = std::filesystem;

namespace
{
// Each call moves the time on by the same 33,333,333, so the clock's steps do not depend on how
// fast the machine draws. The value is static and keeps rising from one test to the next, never
// jumping back.
std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += 1000000000 / 30;
}

// Runs the real application once per test and steps it by hand. The helpers put events in SDL's
// queue and then run frames, because an event has no effect until a frame has handled it. Anything
// a test checks after input therefore needs at least one frame in between.
class EditorWindow : public ::testing::Test
{
protected:
    // The game folder and the time source have to be in place before the application starts. The
    // three frames give the level time to become current before the checks below rely on it.
    void SetUp() override
    {
        folder.Configure("Interior", GLContext::kWidth, GLContext::kHeight);
        FrameClock::timeSource = &SteppedTime;
        ASSERT_TRUE(GLContext::EnsureApplication());
        EditorDriver::Install();
        app.BeginRun();
        Frames(3);
        ASSERT_NE(app.m_currentLevel, nullptr);
        ASSERT_EQ(app.m_currentLevel->name, "Interior");
        window = GameWindow::Instance().hwnd;
        ASSERT_NE(window, nullptr);
        // Asks for the keyboard focus, which the window system may refuse; tests that depend on it
        // check and skip.
        window->Raise();
        // Taken last, so that records logged while starting up do not count against the test.
        records = ErrorLog::Instance().m_records.size();
    }
    // The time source is removed last, so the run ends and shuts down on the same stepped time it
    // ran on.
    void TearDown() override
    {
        app.EndRun();
        app.Shutdown();
        FrameClock::timeSource = nullptr;
    }

    // Stops early once the application leaves state 1, so fewer than n frames may run; a test that
    // must know whether the game is still running checks m_state itself.
    void Frames(int n)
    {
        for (int i = 0; i < n && app.m_state == 1; ++i)
            app.RunFrame();
    }
    void Push(SDL_Event e)
    {
        // SDL copies the event into its queue, so passing the address of a local is fine.
        SDL_PushEvent(&e);
    }
    // The modifiers come from SDL's own state, which pushed events do not change. To press a key
    // with Ctrl, the caller must call SDL_SetModState first.
    void Key(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.windowID = window->GetId();
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = SDL_GetModState();
        Push(e);
    }
    // Down and up a frame apart: ImGui reads the key state once a frame.
    void Tap(SDL_Scancode code)
    {
        Key(code, true);
        Frames(1);
        Key(code, false);
        Frames(1);
    }
    // The pointer goes there (ImGui reads it from the window system), then a
    // left click as the mouse reports it.
    void ClickAt(ImVec2 at)
    {
        SDL_WarpMouseInWindow(window->GetSDLWindow(), int(at.x), int(at.y));
        // Lets the new pointer position arrive before the button goes down; otherwise the click
        // could land where the pointer was.
        Frames(2);
        for (bool down : {true, false})
        {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.windowID = window->GetId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(at.x);
            e.button.y = int(at.y);
            Push(e);
            Frames(1);
            // Looked at only in the frame after the press, as the release would clear it. The flag
            // stays true once set, so a test has to check for "not seen" before it makes a click
            // that should be seen.
            if (down)
                gameSawLeftButton = gameSawLeftButton || InputManager::Instance().keyStates[0x01] >= 2;
        }
        Frames(1);
    }
    // Joins the messages logged since SetUp. Tests compare the result with an empty string, so a
    // failure prints the messages themselves.
    std::string NewRecords() const
    {
        std::string text;
        const auto& all = ErrorLog::Instance().m_records;
        for (size_t i = records; i < all.size(); ++i)
            text += all[i].m_message + "\n";
        return text;
    }
    // The window's picture, rows top to bottom.
    std::vector<unsigned char> Picture(int& width, int& height) const
    {
        window->GetDrawableSize(&width, &height);
        std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
        // OpenGL pads rows to 4 bytes by default. A row here is exactly width * 3 bytes, so a
        // width of 1366 gives 4098 bytes, which would be padded to 4100 and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<unsigned char> flipped(pixels.size());
        // OpenGL delivers the bottom row first. Row y is copied from row height - 1 - y, so with a
        // height of 720 the top row comes from row 719.
        const size_t row = size_t(width) * 3;
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row), row,
                        flipped.begin() + std::ptrdiff_t(size_t(y) * row));
        return flipped;
    }

    // Declared first and so destroyed last, after the other members. The application and the
    // editor driver are singletons, so what a test changes in them can reach the next test.
    GameFolder folder{"editorcore"};
    Application& app = Application::Instance();
    EditorDriver& driver = EditorDriver::Instance();
    Platform::Window* window = nullptr;
    size_t records = 0;
    bool gameSawLeftButton = false;
};

TEST_F(EditorWindow, TheToggleKeyPutsTheEditorOverTheLevelAndTakesItAwayAgain)
{
    CameraManager& cameras = CameraManager::Instance();
    // Remembered before the editor switches cameras, to check that closing it brings the same one
    // back.
    const std::string gameCamera = cameras.GetActiveName();
    ASSERT_FALSE(driver.IsOpen());

    Tap(SDL_SCANCODE_F1);
    ASSERT_TRUE(driver.IsOpen());
    Editor& editor = Editor::Instance();
    EXPECT_TRUE(editor.IsEditMode());
    EXPECT_EQ(editor.editedLevel, app.m_currentLevel);
    EXPECT_EQ(cameras.GetActiveCamera(), cameras.GetCamera("Editor"));
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_NE(ImGui::FindWindowByName("##MainMenuBar"), nullptr);
    EXPECT_NE(ImGui::FindWindowByName("TopBar"), nullptr);
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* w = editor.Window(slot); w && w->open)
        {
            // The window's title is also its ImGui name. Finding it is not enough, since ImGui
            // keeps windows it no longer draws; Active tells whether it was submitted in the
            // current frame.
            ImGuiWindow* shown = ImGui::FindWindowByName(w->title.c_str());
            EXPECT_TRUE(shown && shown->Active) << w->title << " is open but was not drawn";
        }

    // Every window at once over the running level, with an entity selected.
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* w = editor.Window(slot))
            w->open = true;
    // Takes the first entity of the first scene that has any, so that windows showing the
    // selection have something to draw.
    for (Scene& scene : app.m_currentLevel->scenes)
        if (!scene.entities.empty())
        {
            editor.Select(scene.entities.begin()->second.handle);
            break;
        }
    Frames(3);
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* w = editor.Window(slot))
        {
            ImGuiWindow* shown = ImGui::FindWindowByName(w->title.c_str());
            EXPECT_TRUE(shown && shown->Active) << w->title;
            // Puts back the open state from the window table, since the editor is a singleton and
            // would otherwise carry every window open into later tests.
            w->open = Editor::WindowTable()[size_t(slot)].open;
        }
    EXPECT_EQ(NewRecords(), "");

    Tap(SDL_SCANCODE_F1);
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_FALSE(editor.IsEditMode());
    EXPECT_EQ(cameras.GetActiveName(), gameCamera) << "the game's camera is back";
    // Runs on for a while after closing, so that trouble left behind by the editor has frames in
    // which to show up.
    Frames(10);
    EXPECT_EQ(app.m_state, 1);
    EXPECT_EQ(NewRecords(), "");
}

TEST_F(EditorWindow, InputAnEditorWidgetTakesNeverReachesTheGame)
{
    Tap(SDL_SCANCODE_F1);
    ASSERT_TRUE(driver.IsOpen());
    // Keyboard input depends on the focus, which the test cannot force, so it skips instead of
    // failing.
    if (SDL_GetKeyboardFocus() != window->GetSDLWindow())
        GTEST_SKIP() << "the display gave the keyboard focus elsewhere";
    ImGuiWindow* bar = ImGui::FindWindowByName("TopBar");
    ASSERT_NE(bar, nullptr);

    // A click on the top bar is the editor's.
    ClickAt(ImVec2(bar->Pos.x + bar->Size.x - 20, bar->Pos.y + bar->Size.y * 0.5f));
    // This has to come before the second click, because the flag is never reset.
    EXPECT_FALSE(gameSawLeftButton);
    // One over the game's picture, away from every window, reaches the input
    // manager (the editor camera picks with it; the game's pad stays at rest).
    ClickAt(ImVec2(GLContext::kWidth * 0.5f, GLContext::kHeight * 0.4f));
    EXPECT_TRUE(gameSawLeftButton);

    // Ctrl+click on the snap step (the bar's last field) types into it.
    const ImGuiStyle& style = ImGui::GetStyle();
    // CursorMaxPos is the lower right corner of the bar's content. Going left past the label, the
    // gap and 60 more pixels lands inside the field: with the edge at 1000, a label of 70 and a
    // gap of 4, x is 866. Half a frame height up is the middle of the row.
    const ImVec2 step(bar->DC.CursorMaxPos.x - ImGui::CalcTextSize("Snap step").x - style.ItemInnerSpacing.x - 60.0f,
                      bar->DC.CursorMaxPos.y - ImGui::GetFrameHeight() * 0.5f);
    // Set before the key event so that the event carries Ctrl, and cleared before the release
    // below for the same reason.
    SDL_SetModState(KMOD_LCTRL);
    Key(SDL_SCANCODE_LCTRL, true);
    ClickAt(step);
    SDL_SetModState(KMOD_NONE);
    Key(SDL_SCANCODE_LCTRL, false);
    Frames(1);
    // Without the field taking text, the W check below would prove nothing.
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field did not take the keyboard";
    InputManager& input = InputManager::Instance();
    Key(SDL_SCANCODE_W, true);
    Frames(2);
    EXPECT_LT(input.keyStates['W'], 2) << "W went to the game while typing";
    Key(SDL_SCANCODE_W, false);
    Tap(SDL_SCANCODE_ESCAPE); // leaves the field
    Frames(1);
    // W is pressed again only once ImGui has let go of the keyboard; otherwise the key would still
    // be held back.
    ASSERT_FALSE(ImGui::GetIO().WantCaptureKeyboard);
    Key(SDL_SCANCODE_W, true);
    Frames(1);
    EXPECT_GE(input.keyStates['W'], 2) << "with no field active W reaches the input manager (the editor camera)";
    Key(SDL_SCANCODE_W, false);
    Frames(2);
    EXPECT_EQ(NewRecords(), "");
}

TEST_F(EditorWindow, WhileTheEditorIsOpenTheGameGetsNoKeyboardOrMouse)
{
    if (SDL_GetKeyboardFocus() != window->GetSDLWindow())
        GTEST_SKIP() << "the display gave the keyboard focus elsewhere";
    Entity* player = nullptr;
    // Searches every scene without stopping, so if several hold a "Player" the last one is used.
    for (Scene& scene : app.m_currentLevel->scenes)
        if (Entity* e = scene.FindEntityByName("Player").Get<Entity>())
            player = e;
    ASSERT_NE(player, nullptr);
    Transform* walker = player->GetComponent<Transform>();
    ASSERT_NE(walker, nullptr);
    InputManager& input = InputManager::Instance();
    // A reference to the live state, so each read below sees the values of the latest frame.
    const GamepadState& pad = input.gamepad;
    Tap(SDL_SCANCODE_F1);
    ASSERT_TRUE(driver.IsOpen());
    CameraBase* editorCamera = CameraManager::Instance().GetCamera("Editor");
    ASSERT_EQ(CameraManager::Instance().GetActiveCamera(), editorCamera);

    // The editor camera flies on W; the player stays, the pad the game reads is at rest.
    const Vec3 standing = walker->trans_, flying = editorCamera->position;
    Key(SDL_SCANCODE_W, true);
    // Checked after every frame, so a key that slips through for a single frame is caught as well.
    for (int i = 0; i < 6; ++i)
    {
        Frames(1);
        EXPECT_EQ(pad.buttons[PadButton::LYp], 0) << "frame " << i;
        EXPECT_EQ(pad.analog[PadAnalog::LY], 0.0f) << "frame " << i;
    }
    EXPECT_GE(input.keyStates['W'], ButtonState::Held) << "the editor camera reads W";
    // Shows that W did arrive somewhere; without this, a lost key event would also leave the
    // player standing.
    EXPECT_NE(editorCamera->position, flying) << "the editor camera flew";
    EXPECT_EQ(walker->trans_, standing) << "the player did not walk";
    Key(SDL_SCANCODE_W, false);
    Frames(2);

    // The mouse turns no game camera; Escape pauses nothing.
    for (int x : {700, 900, 1100})
    {
        // Each later position is 200 pixels from the one before, so the pointer really moves and
        // would turn a camera that listened.
        SDL_WarpMouseInWindow(window->GetSDLWindow(), x, 400);
        Frames(1);
        EXPECT_EQ(pad.analog[PadAnalog::RX], 0.0f);
    }
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_FALSE(FrameClock::Instance().m_paused) << "Escape paused the game under the editor";

    // Closed, the editor leaves every key to the game again.
    Tap(SDL_SCANCODE_F1);
    ASSERT_FALSE(driver.IsOpen());
    Key(SDL_SCANCODE_W, true);
    Frames(3);
    // The same key that left the pad at rest under the editor must now press it, which shows that
    // the checks above were not passing for lack of a binding.
    EXPECT_GE(pad.buttons[PadButton::LYp], ButtonState::Pressed);
    Key(SDL_SCANCODE_W, false);
    Frames(2);
    EXPECT_EQ(NewRecords(), "");
}

TEST_F(EditorWindow, TheStyleSavedLastIsReadWhenTheEditorFirstOpens)
{
    ImGuiStyle saved;
    saved.WindowRounding = 7.0f;
    saved.Alpha = 0.75f;
    saved.Colors[ImGuiCol_WindowBg] = ImVec4(0.2f, 0.4f, 0.6f, 1.0f);
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the editor opens and reads it.
    std::ofstream(folder.Path() / "Data/EditorData/EditorStyle.style") << EditorStyleText(saved);
    Tap(SDL_SCANCODE_F1);
    ASSERT_TRUE(driver.IsOpen());
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(style.WindowRounding, 7.0f);
    EXPECT_EQ(style.Alpha, 0.75f);
    // 7 and 0.75 are exact in binary and can be compared directly; 0.6 is not, so the colour gets
    // a small tolerance.
    EXPECT_NEAR(style.Colors[ImGuiCol_WindowBg].z, 0.6f, 1e-5f);
    EXPECT_EQ(NewRecords(), "");
}

TEST_F(EditorWindow, APictureOfTheEditorOverTheGameGoesToTheBuildFolder)
{
    int width = 0, height = 0;
    // Taken before the editor opens, as the picture to compare with.
    const std::vector<unsigned char> game = Picture(width, height);
    Tap(SDL_SCANCODE_F1);
    Frames(2);
    ASSERT_TRUE(driver.IsOpen());
    int w = 0, h = 0;
    const std::vector<unsigned char> edited = Picture(w, h);
    // The pictures are compared byte by byte at the same index below, which needs equal sizes.
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);

    std::error_code ec;
    // On Linux this link leads to the running program, whose folder receives the picture. If it
    // cannot be read, the current folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path dir = (ec ? fs::current_path() : exe.parent_path()) / "editor_core";
    fs::create_directories(dir);
    const fs::path path = dir / "editor_over_interior.ppm";
    {
        // The inner block closes the stream, so everything is written before the file size is
        // read.
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        out.write(reinterpret_cast<const char*>(edited.data()), std::streamsize(edited.size()));
    }
    // The header comes on top of the pixel bytes, so a complete file is larger than the pixels
    // alone.
    EXPECT_GT(fs::file_size(path), edited.size());

    // The menu bar covers the top rows: they differ from the game's own.
    const int barRows = int(ImGui::GetFrameHeight());
    // Counts bytes, not pixels. With a width of 1280 and 19 bar rows, 72,960 bytes are compared
    // and more than 1280 must differ. Picture puts the top row first, so the bar's rows are at the
    // start of the buffer.
    size_t differing = 0;
    for (size_t i = 0; i < size_t(barRows) * size_t(w) * 3; ++i)
        differing += game[i] != edited[i];
    EXPECT_GT(differing, size_t(w)) << "no menu bar over the picture";
}
} // namespace
