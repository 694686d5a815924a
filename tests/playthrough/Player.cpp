#include "tests/playthrough/Player.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Window.h"
#include "Game/GameController.h"

namespace fs = std::filesystem;

namespace
{
constexpr std::int64_t kStepNs = 1000000000 / Player::kFramesPerSecond;

// Each reading is one step later, whatever the machine's speed.
std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += kStepNs;
}

// The key's scan code as the keyboard reports it: the first one the
// platform layer reads as that virtual key.
SDL_Scancode ScancodeOf(int virtualKey)
{
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (Platform::VirtualKeyFromScancode(sc) == virtualKey)
            return static_cast<SDL_Scancode>(sc);
    return SDL_SCANCODE_UNKNOWN;
}

// Next to the test executable, in the build folder.
fs::path PictureFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : exe.parent_path()) / "playthrough";
}
} // namespace

Player::Player() : folder("playthrough")
{
    // The error log opens Log/Error.txt at its first use; the folder makes
    // the file exist, so a clean run can be shown to leave it empty.
    fs::create_directories("Log");
    ErrorLog::Instance();
    FrameClock::timeSource = &SteppedTime;
}

Player::~Player()
{
    FrameClock::timeSource = nullptr;
}

bool Player::Start()
{
    GameWindow::Instance().minimiseOnFocusLoss = false; // a bare X server moves the focus about
    return Application::Instance().Init();
}

void Player::BeginRun()
{
    Application::Instance().BeginRun();
    Frame();
}

void Player::EndRun()
{
    Application& app = Application::Instance();
    app.EndRun();
    app.Shutdown();
}

void Player::Frame()
{
    const auto start = std::chrono::steady_clock::now();
    Application::Instance().RunFrame();
    if (frameSeconds)
        frameSeconds->push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void Player::Frames(int n)
{
    for (int i = 0; i < n && Running(); ++i)
        Frame();
}

bool Player::RunUntil(const std::function<bool()>& done, double seconds)
{
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames && Running(); ++i)
    {
        if (done())
            return true;
        Frame();
    }
    return done();
}

void Player::PostKey(int virtualKey, bool down)
{
    Platform::Window* window = GameWindow::Instance().hwnd;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.windowID = window ? window->GetId() : 0;
    event.key.keysym.scancode = ScancodeOf(virtualKey);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    Platform::MSG messages[Platform::MAX_MESSAGES_PER_EVENT];
    const int n = Platform::TranslateEvent(event, messages, Platform::MAX_MESSAGES_PER_EVENT);
    for (int i = 0; i < n; ++i)
        Platform::PostMessage(messages[i].hwnd, messages[i].message, messages[i].wParam, messages[i].lParam);
}

void Player::KeyDown(int virtualKey)
{
    PostKey(virtualKey, true);
}

void Player::KeyUp(int virtualKey)
{
    PostKey(virtualKey, false);
}

void Player::Tap(int virtualKey)
{
    KeyDown(virtualKey);
    Frames(2);
    KeyUp(virtualKey);
    Frames(2);
}

std::string Player::LevelName() const
{
    const Level* level = Application::Instance().m_currentLevel;
    return level ? level->name : "";
}

std::string Player::PendingLevelName() const
{
    const Level* level = Application::Instance().m_pendingLevel;
    return level ? level->name : "";
}

bool Player::Running() const
{
    return Application::Instance().m_state == 1;
}

std::string Player::State() const
{
    const GameController& game = GameController::Instance();
    std::ostringstream s;
    s << "level \"" << LevelName() << "\" (pending \"" << PendingLevelName() << "\"), uiState \"" << game.uiState
      << "\", tutorial step " << game.Progression << ", money " << game.Money << ", hearts " << game.hearts << "/"
      << game.maxHearts << ", " << game.Inventory.size() << " kinds in the inventory, town stage " << game.townLevel
      << ", day " << game.DaysPassed << " " << game.hour << ":" << game.minute;
    return s.str();
}

fs::path Player::Screenshot(const std::string& name)
{
    int width = 0;
    int height = 0;
    if (Platform::Window* window = GameWindow::Instance().hwnd)
        window->GetDrawableSize(&width, &height);
    if (width <= 0 || height <= 0)
        return {};
    // The frame was presented at the end of RunFrame; the software
    // renderer's swap copies it and leaves the back buffer holding it.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    const fs::path dir = PictureFolder();
    if (pictures == 0)
        fs::remove_all(dir); // a run's pictures only
    fs::create_directories(dir);
    ++pictures;
    const std::string number = (pictures < 10 ? "0" : "") + std::to_string(pictures);
    const fs::path path = dir / (number + "_" + name + ".ppm");
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    // GL rows run bottom to top, the file's top to bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(pixels.data() + row * static_cast<std::size_t>(y)),
                  static_cast<std::streamsize>(row));
    return out ? path : fs::path{};
}

std::string Player::NewErrorRecords()
{
    const auto& records = ErrorLog::Instance().m_records;
    std::string text;
    for (std::size_t i = recordsSeen; i < records.size(); ++i)
        text += "\n  " + records[i].m_sourcePath + ":" + std::to_string(records[i].m_line) + ": " +
                records[i].m_message;
    recordsSeen = records.size();
    return text;
}

std::size_t Player::ErrorRecordCount() const
{
    return ErrorLog::Instance().m_records.size();
}

std::string Player::ErrorFileText()
{
    ErrorLog::Instance().m_file.flush();
    std::ifstream in("Log/Error.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
