#pragma once
// Plays the whole program the way a person at the keyboard does: the game
// runs from a copy of the shipped game folder with a frame clock stepped by
// hand, and every input is a key going down and up, turned into the window
// messages a keyboard delivers and posted to the platform's message queue.
// After each step the test reads what a player would see and keeps a picture
// of the window in the build folder. With PLAYTHROUGH_TRACE set in the
// environment it reports each picture and each walking step on stderr.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameFolder.h"
#include "tests/support/Picture.h"

class Player
{
public:
    static constexpr int kFramesPerSecond = 16;

    Player();
    ~Player();

    // Application::Init in the game folder; true when the window and its
    // context were made.
    bool Start();
    // BeginRun and the first frame.
    void BeginRun();
    void EndRun();

    void Frame();
    void Frames(int n);
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
    // Frames until `done` holds, at most `seconds` of game time; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // A key pressed and let go: down, two frames, up, two frames, the
    // fewest that give every press to the game. The input step reads the
    // window's messages at its end, so a key counts in the frame after its
    // message; a pad button goes pressed, held, released and up, and one that
    // skips held or up loses the release (the menus' stick latch) or the
    // next press of the same key.
    void Tap(int virtualKey);
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);

    // The mouse: the keyboard player's right stick (its movement) and
    // triggers (its buttons), posted to the same queue. MouseMove moves the
    // pointer by (dx, dy) pixels, one message.
    void MouseMove(int dx, int dy);
    void MouseButton(bool right, bool down);

    // The window's close button (or Alt+F4): the close request the window
    // system delivers, posted to the same queue.
    void CloseWindow();

    // The movement keys (W, A, S, D) held for a stick at (x, y), each -1, 0
    // or 1; (0, 0) lets them all go.
    void Stick(int x, int y);
    // Walks like a player watching the screen: each frame the W/A/S/D
    // combination whose direction in the current view comes nearest the
    // way to the point. Stops within `within` of it (keys let go) or when
    // the game gives no control for `seconds`; whether it got there.
    bool WalkTo(float x, float z, float within, double seconds);
    // Walks until `arrived` holds, aiming at the point; whether it held.
    bool WalkUntil(float x, float z, const std::function<bool()>& arrived, double seconds);
    // Along the points (x, z) in turn, passing each within `within`, then on
    // towards the last until `arrived` holds. Blocked by something, the player
    // steps aside for a moment and goes on.
    using Point = std::pair<float, float>;
    bool WalkPath(const std::vector<Point>& points, const std::function<bool()>& arrived, double seconds,
                  float within = 80.0f);
    // The player entity's ground position (x, z); {0, 0} without one.
    std::pair<float, float> Where() const;

    // What the player sees.
    std::string LevelName() const;
    std::string PendingLevelName() const;
    bool Running() const;
    // Whether the level is on its way (pending) or already there.
    bool Entering(const std::string& level) const { return PendingLevelName() == level || LevelName() == level; }
    // A one-line account of the game's state for failure messages.
    std::string State() const;

    // Once the fades and the level change under way have ended (at most
    // kSettleSeconds), the window's picture as
    // "<build>/playthrough/<suite>/<NN>_<name>.png"; the path. A picture that
    // is one flat colour fails the test (Faults.h).
    std::filesystem::path Screenshot(const std::string& name);
    // Frames until two in a row show the same picture (within a 0.2 %
    // share of changed pixels): a panel sliding or growing has come to rest.
    // For screens over a still scene; whether it came to rest in `seconds`.
    bool RunUntilStill(double seconds);
    // The last picture Screenshot took.
    const Picture& LastPicture() const { return lastPicture; }
    static constexpr double kSettleSeconds = 5.0;

    // Every error record taken since the last call, one per line.
    std::string NewErrorRecords();
    std::size_t ErrorRecordCount() const;
    static std::string ErrorFileText();

    const GameFolder& Folder() const { return folder; }

    // When set, each frame's real duration in seconds is appended (for a
    // benchmark; the game itself runs on the stepped clock).
    std::vector<double>* frameSeconds = nullptr;
    // Whether a swap waits for the display's refresh, as in the game. Off
    // for the tests, whose clock is stepped; a benchmark of frame rates
    // turns it on before Start.
    bool waitForRefresh = false;

private:
    // Frames until the level change and the fade under way have ended.
    void Settle();
    void PostKey(int virtualKey, bool down);
    // Holds the keys that walk towards (x, z); false when already there.
    bool Steer(float x, float z, float within);
    // The keys for one frame along the points; false once past the last.
    bool Follow(const std::vector<Point>& points, std::size_t& next, float within);

    // Stuck-detection state of the walk.
    Point lastSpot{0.0f, 0.0f};
    int stillFrames = 0;
    int asideFrames = 0;
    int asideX = 0;
    int asideY = 0;
    int asideTurns = 0;

    void Post(const union SDL_Event& event);

    int mouseX = 400;
    int mouseY = 225;
    int stickX = 0;
    int stickY = 0;

    GameFolder folder;
    std::size_t recordsSeen = 0;
    int pictures = 0;
    Picture lastPicture;
    int framesRun = 0;
    int taps = 0;
    int tapFrames = 0;
};
