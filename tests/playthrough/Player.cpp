/*
 * Drives the real game from inside the test: input is built as SDL events, translated and posted
 * as platform messages, and Application is advanced one frame at a time. Time comes from a stepped
 * source, so the seconds given to the waiting and walking methods are turned into frame counts.
 * Start must succeed before BeginRun, and EndRun closes the run. The walking methods share one
 * remembered stick position, and the loops stop early once the game is no longer running.
 */
#include "tests/playthrough/Player.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "tests/support/GLContext.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Window.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "tests/playthrough/Faults.h"

namespace fs = std::filesystem;

namespace
{
// Whole nanoseconds: 60 frames a second, for example, would give 16666666, the fraction dropped.
constexpr std::int64_t kStepNs = 1000000000 / Player::kFramesPerSecond;
constexpr unsigned kRandomSeed = 20261227;

// Each reading is one step later, whatever the machine's speed.
std::int64_t SteppedTime()
{
    // Kept for the life of the process, so a second player goes on from the last reading and time
    // does not jump back. A second reading within one frame moves time on by a further step.
    static std::int64_t now = 0;
    return now += kStepNs;
}

// A bare X server (no window manager) hands the window's focus about at its
// own times: the game would pause and let go of held keys at moments that
// differ from run to run and with the machine's load. The run keeps its
// focus; the changes are only counted.
int focusChangesKeptAway = 0;

// SDL keeps an event when its filter returns 1 and drops it on 0. Other window events, such as a
// resize, pass through.
int KeepTheFocus(void*, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    const auto what = event->window.event;
    if (what != SDL_WINDOWEVENT_FOCUS_LOST && what != SDL_WINDOWEVENT_FOCUS_GAINED &&
        what != SDL_WINDOWEVENT_TAKE_FOCUS)
        return 1;
    ++focusChangesKeptAway;
    if (std::getenv("PLAYTHROUGH_TRACE"))
        std::fprintf(stderr, "window focus event %d kept away\n", static_cast<int>(what));
    return 0;
}

// The key's scan code as the keyboard reports it: the first one the
// platform layer reads as that virtual key.
SDL_Scancode ScancodeOf(int virtualKey)
{
    // Several scan codes may read as one virtual key; the lowest wins. A key without one gives
    // SDL_SCANCODE_UNKNOWN.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (Platform::VirtualKeyFromScancode(sc) == virtualKey)
            return static_cast<SDL_Scancode>(sc);
    return SDL_SCANCODE_UNKNOWN;
}

// Next to the test executable, in the build folder; a folder per test suite,
// as the playthrough's tests run side by side and each clears its own.
fs::path PictureFolder()
{
    // The link names the running executable on Linux; if it cannot be read, the current directory
    // takes its place. Outside a running test there is no suite name and the folder stays the
    // common one.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = (ec ? fs::current_path() : exe.parent_path()) / "playthrough";
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
        dir /= test->test_suite_name();
    return dir;
}
} // namespace

Player::Player() : folder("playthrough")
{
    folder.EnableDeveloperKeys(); // the stage and stock keys take the later phases' shortcuts
    // The error log opens Log/Error.txt at its first use; the folder makes
    // the file exist, so a clean run can be shown to leave it empty.
    fs::create_directories("Log");
    ErrorLog::Instance();
    // Set here, ahead of Start, so that the game is initialised on stepped time already.
    FrameClock::timeSource = &SteppedTime;
}

Player::~Player()
{
    FrameClock::timeSource = nullptr;
}

bool Player::Start()
{
    // The town's walkers and customers draw on the main thread's generator:
    // one seed gives every run the same town, so a walk cannot be blocked in
    // one run and free in the next.
    ThreadRandomEngine().seed(kRandomSeed);
    GameWindow::Instance().minimiseOnFocusLoss = false; // a bare X server moves the focus about
    if (!Application::Instance().Init())
        return false;
    if (!waitForRefresh)
        GLContext::Unthrottle();
    SDL_SetEventFilter(&KeepTheFocus, nullptr);
    // SDL_SetEventFilter tests events as they arrive; this call runs the same test over what is in
    // the queue now, so a focus change from the window's opening does not slip in.
    SDL_FilterEvents(&KeepTheFocus, nullptr);
    return true;
}

void Player::BeginRun()
{
    Application::Instance().BeginRun();
    Frame();
}

void Player::EndRun()
{
    // What the run cost, for keeping the suite's time in check.
    std::printf("[ playthrough ] %d frames, %d of them in %d key taps, %d pictures\n", framesRun, tapFrames, taps,
                pictures);
    Application& app = Application::Instance();
    app.EndRun();
    app.Shutdown();
    // Removed last, so focus changes during the shutdown are dropped too.
    SDL_SetEventFilter(nullptr, nullptr);
}

void Player::Frame()
{
    // Real time, not the game's stepped clock, which would show the same cost on a slow machine as
    // on a fast one.
    const auto start = std::chrono::steady_clock::now();
    ++framesRun;
    Application::Instance().RunFrame();
    if (frameSeconds)
        frameSeconds->push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void Player::Frames(int n)
{
    for (int i = 0; i < n && Running(); ++i)
        Frame();
}

// The condition is asked before each frame and once more at the end, so one that comes true in the
// last frame still counts. With 0 seconds no frame runs and it is asked once.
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

// Without a window the event carries window id 0. The key symbol is derived from the scan code, so
// the two agree.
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
    Post(event);
}

// One SDL event can become several messages or none; they are posted in the order the translation
// gives. The event does not enter SDL's own queue, so the focus filter does not see it.
void Player::Post(const SDL_Event& event)
{
    Platform::MSG messages[Platform::MAX_MESSAGES_PER_EVENT];
    const int n = Platform::TranslateEvent(event, messages, Platform::MAX_MESSAGES_PER_EVENT);
    for (int i = 0; i < n; ++i)
        Platform::PostMessage(messages[i].hwnd, messages[i].message, messages[i].wParam, messages[i].lParam);
}

// The pointer's position is kept here and summed from the moves: from 100, moves of 20 and -5 give
// 115. MouseButton presses at that same place.
void Player::MouseMove(int dx, int dy)
{
    Platform::Window* window = GameWindow::Instance().hwnd;
    mouseX += dx;
    mouseY += dy;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = window ? window->GetId() : 0;
    event.motion.x = mouseX;
    event.motion.y = mouseY;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Post(event);
}

void Player::MouseButton(bool right, bool down)
{
    Platform::Window* window = GameWindow::Instance().hwnd;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.windowID = window ? window->GetId() : 0;
    event.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = mouseX;
    event.button.y = mouseY;
    Post(event);
}

// Only posts the request; the game acts on it when frames run.
void Player::CloseWindow()
{
    Platform::Window* window = GameWindow::Instance().hwnd;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = window ? window->GetId() : 0;
    Post(event);
}

void Player::KeyDown(int virtualKey)
{
    PostKey(virtualKey, true);
}

void Player::KeyUp(int virtualKey)
{
    PostKey(virtualKey, false);
}

// Two frames down and two up let the game see both the press and the release, so a following tap
// of the same key is a new press.
void Player::Tap(int virtualKey)
{
    const int before = framesRun;
    KeyDown(virtualKey);
    Frames(2);
    KeyUp(virtualKey);
    Frames(2);
    ++taps;
    // Measured rather than taken as 4, as Frames stops early when the game ends.
    tapFrames += framesRun - before;
}

// Sends only what changes: from (1, 0) to (1, 1) it presses up and leaves right held; from 1 to -1
// on x it lets go of right before pressing left. Keys stay down until a later call changes them,
// so a walk has to end with Stick(0, 0). A direction key pressed through KeyDown is not known
// here.
void Player::Stick(int x, int y)
{
    // The shipped bindings: the left stick's right, left, up and down.
    constexpr int right = 'D', left = 'A', up = 'W', down = 'S';
    if (x != stickX)
    {
        if (stickX != 0)
            KeyUp(stickX > 0 ? right : left);
        if (x != 0)
            KeyDown(x > 0 ? right : left);
        stickX = x;
    }
    if (y != stickY)
    {
        if (stickY != 0)
            KeyUp(stickY > 0 ? up : down);
        if (y != 0)
            KeyDown(y > 0 ? up : down);
        stickY = y;
    }
}

// The place on the ground, x and z. Without a player it is (0, 0), which looks the same as
// standing at the origin.
std::pair<float, float> Player::Where() const
{
    Entity* player = GameController::Instance().player;
    const Transform* t = player ? player->GetComponent<Transform>() : nullptr;
    return t ? std::pair{t->trans_.x, t->trans_.z} : std::pair{0.0f, 0.0f};
}

// Sets the stick for the coming frame but runs none itself. False means the stick was let go: the
// goal is within reach, or there is no view to steer by.
bool Player::Steer(float x, float z, float within)
{
    const auto [px, pz] = Where();
    const float dx = x - px;
    const float dz = z - pz;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The view the player's stick follows.
    const PlayerController* controller = nullptr;
    if (Entity* player = GameController::Instance().player)
        if (auto* scripts = player->GetComponent<ScriptComponent>())
            controller = scripts->GetScript<PlayerController>();
    const CameraBase* view =
        controller && controller->cameraComponent ? controller->cameraComponent->camera : nullptr;
    // With `within` at 0 or more this also takes the case of distance 0, by which the search below
    // divides.
    if (distance <= within || !view)
    {
        Stick(0, 0);
        return false;
    }
    // The stick moves along the view's right and front on the ground.
    int bestX = 0;
    int bestY = 0;
    // Below -1, the lowest cosine, so the first direction tried is taken.
    float best = -2.0f;
    for (int sx = -1; sx <= 1; ++sx)
        for (int sy = -1; sy <= 1; ++sy)
        {
            const float mx = view->right.x * static_cast<float>(sx) + view->front.x * static_cast<float>(sy);
            const float mz = view->right.z * static_cast<float>(sx) + view->front.z * static_cast<float>(sy);
            const float length = std::sqrt(mx * mx + mz * mz);
            // The stick at rest has no direction; this skips it.
            if (length < 1e-6f)
                continue;
            // The cosine between the stick's direction and the way to the goal. With right (1, 0)
            // and front (0, 1), a goal 30 across and 40 ahead scores 0.6 for right, 0.8 for front
            // and about 0.99 for both, so the diagonal is held. Dividing by the length keeps a
            // diagonal from winning just by being longer.
            const float along = (mx * dx + mz * dz) / (length * distance);
            if (along > best)
            {
                best = along;
                bestX = sx;
                bestY = sy;
            }
        }
    Stick(bestX, bestY);
    if (std::getenv("PLAYTHROUGH_TRACE"))
        std::fprintf(stderr, "at %.0f %.0f to %.0f %.0f front %.2f %.2f right %.2f %.2f keys %d %d\n", px, pz, x, z,
                     view->front.x, view->front.z, view->right.x, view->right.z, bestX, bestY);
    return true;
}

// On arrival it returns without a further frame, so the released stick takes effect in the next
// one. When time runs out the stick is let go, and the place reached after two frames decides.
bool Player::WalkTo(float x, float z, float within, double seconds)
{
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames && Running(); ++i)
    {
        if (!Steer(x, z, within))
            return true;
        Frame();
    }
    Stick(0, 0);
    Frames(2);
    const auto [px, pz] = Where();
    return std::hypot(x - px, z - pz) <= within;
}

bool Player::WalkUntil(float x, float z, const std::function<bool()>& arrived, double seconds)
{
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames && Running(); ++i)
    {
        if (arrived())
        {
            Stick(0, 0);
            Frames(2);
            return true;
        }
        // A reach of 0 keeps the player pushing on towards the point, as into a door, until the
        // condition holds.
        Steer(x, z, 0.0f);
        Frame();
    }
    Stick(0, 0);
    Frames(2);
    return arrived();
}

// One frame's steering along the points. `points` must not be empty, and `next` belongs to the
// caller, who keeps it between frames.
bool Player::Follow(const std::vector<Point>& points, std::size_t& next, float within)
{
    const auto [px, pz] = Where();
    // Several close points can be passed in one call; the last one stays the goal, as only the
    // caller's condition ends the walk.
    while (next + 1 < points.size() &&
           std::hypot(points[next].first - px, points[next].second - pz) <= within)
        ++next;
    if (asideFrames > 0)
    {
        --asideFrames;
        Stick(asideX, asideY);
        return true;
    }
    const float moved = std::hypot(px - lastSpot.first, pz - lastSpot.second);
    lastSpot = {px, pz};
    // Counts frames in a row with the stick held and less than 1 unit covered; the fifth starts a
    // sidestep.
    stillFrames = moved < 1.0f && (stickX != 0 || stickY != 0) ? stillFrames + 1 : 0;
    if (stillFrames > 4)
    {
        // Blocked: a few steps to one side of the way (the other side the
        // next time), then on again.
        stillFrames = 0;
        const int side = (asideTurns++ % 2 == 0) ? 1 : -1;
        // A quarter turn of the stick: from up (0, 1), side 1 gives left (-1, 0) and side -1 gives
        // right (1, 0).
        asideX = -stickY * side;
        asideY = stickX * side;
        if (asideX == 0 && asideY == 0)
            asideX = side;
        // Half a second's frames, during which the stick stays aside and the blocked check rests.
        asideFrames = kFramesPerSecond / 2;
        Stick(asideX, asideY);
        return true;
    }
    Steer(points[next].first, points[next].second, 0.0f);
    return true;
}

bool Player::WalkPath(const std::vector<Point>& points, const std::function<bool()>& arrived, double seconds,
                      float within)
{
    if (points.empty())
        return arrived();
    std::size_t next = 0;
    // Leftovers of an earlier walk would start this one with a sidestep or a false count of still
    // frames. The turn counter is not reset, so the sides go on alternating from walk to walk.
    stillFrames = 0;
    asideFrames = 0;
    lastSpot = Where();
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames && Running(); ++i)
    {
        if (arrived())
            break;
        Follow(points, next, within);
        Frame();
    }
    Stick(0, 0);
    Frames(2);
    // Asked again after the stick is released, so the condition has to hold with the player at
    // rest.
    return arrived();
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

// One line for failure messages; focus changes are mentioned only when some were kept away.
std::string Player::State() const
{
    const GameController& game = GameController::Instance();
    std::ostringstream s;
    s << "level \"" << LevelName() << "\" (pending \"" << PendingLevelName() << "\"), uiState \"" << game.uiState
      << "\", tutorial step " << game.Progression << ", money " << game.Money << ", hearts " << game.hearts << "/"
      << game.maxHearts << ", " << game.Inventory.size() << " kinds in the inventory, town stage " << game.townLevel
      << ", at (" << Where().first << ", " << Where().second << ")"
      << ", day " << game.DaysPassed << " " << game.hour << ":" << game.minute;
    if (focusChangesKeptAway > 0)
        s << ", " << focusChangesKeptAway << " window focus changes kept away";
    return s.str();
}

// Lets a level change and a fade finish before a picture. It gives up quietly after
// kSettleSeconds.
void Player::Settle()
{
    // A fade held still (the ending keeps its black overlay at a speed of 0)
    // is as far as it goes. Nothing moves while the game is paused.
    const GameController& game = GameController::Instance();
    const auto fadeAlpha = [] {
        const Entity* overlay = GameDetail::Tag("FadeInOut").First();
        const UIRenderer* r = overlay ? overlay->GetComponent<UIRenderer>() : nullptr;
        // -1 stands for no overlay; two such readings are equal, so the wait then ends after one
        // frame once the level is there.
        return r ? r->m_alpha : -1.0f;
    };
    for (int i = 0; i < static_cast<int>(kSettleSeconds * kFramesPerSecond) && Running(); ++i)
    {
        const bool levelThere = PendingLevelName().empty();
        if (FrameClock::Instance().m_paused || (levelThere && !game.fading))
            return;
        const float alpha = fadeAlpha();
        Frame();
        // While a level is pending an unchanged fade is no sign of rest, so the wait goes on.
        if (levelThere && fadeAlpha() == alpha)
            return;
    }
}

bool Player::RunUntilStill(double seconds)
{
    Picture before = Picture::OfWindow();
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames && Running(); ++i)
    {
        Frame();
        Picture now = Picture::OfWindow();
        // Compared with the frame just before, not with the first one: a fifth of a percent may
        // still change, so small movement does not hold the wait up, and a slow enough slide
        // counts as still.
        if (now.ChangedShare(before) <= 0.002)
            return true;
        before = std::move(now);
    }
    return false;
}

fs::path Player::Screenshot(const std::string& name)
{
    Settle();

    lastPicture = Picture::OfWindow();
    // Nothing could be read from the window: no file is written and the count stays as it was.
    if (lastPicture.Empty())
        return {};

    const fs::path dir = PictureFolder();
    if (pictures == 0)
        fs::remove_all(dir); // a run's pictures only
    fs::create_directories(dir);
    ++pictures;
    // Two digits keep the files in the order taken when sorted by name: 7 becomes 07, 12 stays 12.
    const std::string number = (pictures < 10 ? "0" : "") + std::to_string(pictures);
    const fs::path path = dir / (number + "_" + name + ".png");
    if (std::getenv("PLAYTHROUGH_TRACE"))
        std::fprintf(stderr, "picture %s after %d frames\n", path.filename().c_str(), framesRun);
    EXPECT_TRUE(lastPicture.WritePng(path)) << path;
    Faults::ExpectNotFlat(lastPicture, path.filename().string(), name);
    return path;
}

// Returns what was logged since the last call and marks it seen: with 3 seen and 5 logged, records
// 3 and 4 come back. A failure is thus reported by the step that caused it, and a result thrown
// away is not given again. "" means nothing new.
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

// The full count, whatever NewErrorRecords has marked as seen.
std::size_t Player::ErrorRecordCount() const
{
    return ErrorLog::Instance().m_records.size();
}

std::string Player::ErrorFileText()
{
    // Text still in the log's buffer would otherwise be missing from what is read back. A file
    // that cannot be opened reads as "".
    ErrorLog::Instance().m_file.flush();
    std::ifstream in("Log/Error.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
