#pragma once
#include <chrono>

#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Frame/UIDrawItem.h"

// The splash images and the loading animation shown while start-up loads.
// The phase machine is kept apart from drawing so it can run on a fake clock.
class LoadingScreen
{
public:
    static LoadingScreen& Instance();

    using Clock = std::chrono::steady_clock;

    // Reads the sheet description and arms the sprites; false without Loading.xml.
    bool Load(const std::string& folder);
    // One tick at `now`: false when it does nothing (not loaded, or within 0.1 s
    // of the last tick that acted). skipPressed: a skip input is pressed this tick.
    // The items to draw are pushed to the sprite renderer.
    bool Tick(Clock::time_point now, bool skipPressed);

    // Installed by the application: runs the input update (which pumps the
    // messages) and answers true on the quit message; and whether one of the
    // skip inputs is pressed this update. Without them nothing is read.
    struct Input
    {
        bool (*pump)() = nullptr;
        bool (*skipPressed)() = nullptr;
    };
    Input input;

    bool loaded = false;
    Clock::time_point lastTick{};
    unsigned phase = 0;
    int counter = 0;
    SpriteSheetAnimation splash;
    SpriteSheetAnimation flavour;
    UIDrawItem item;
    // Items submitted by the last tick (the sprite renderer takes them when drawing).
    int submitted = 0;

private:
    LoadingScreen() = default;
    void Submit(const UIDrawItem& it);
};
