#pragma once
// Plays the whole program the way a person at the keyboard does: the game
// runs from a copy of the shipped game folder with a frame clock stepped by
// hand, and every input is a key going down and up, turned into the window
// messages a keyboard delivers and posted to the platform's message queue.
// After each step the test reads what a player would see and keeps a picture
// of the window in the build folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameFolder.h"

class Player
{
public:
    static constexpr int kFramesPerSecond = 30;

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

    // A key pressed and let go: down, two frames, up, two frames.
    void Tap(int virtualKey);
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);

    // What the player sees.
    std::string LevelName() const;
    std::string PendingLevelName() const;
    bool Running() const;
    // A one-line account of the game's state for failure messages.
    std::string State() const;

    // The window's picture as "<build>/playthrough/<NN>_<name>.ppm"; the path.
    std::filesystem::path Screenshot(const std::string& name);

    // Every error record taken since the last call, one per line.
    std::string NewErrorRecords();
    std::size_t ErrorRecordCount() const;
    static std::string ErrorFileText();

    const GameFolder& Folder() const { return folder; }

    // When set, each frame's real duration in seconds is appended (for a
    // benchmark; the game itself runs on the stepped clock).
    std::vector<double>* frameSeconds = nullptr;

private:
    void PostKey(int virtualKey, bool down);

    GameFolder folder;
    std::size_t recordsSeen = 0;
    int pictures = 0;
};
