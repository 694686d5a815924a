#pragma once
// The whole program started at one window size on one level, stepped frame
// by frame on a clock of its own, and what its interface draws: every UI
// sprite and text that is on screen, with its rectangle in the window's
// pixels (origin in the middle, y up), its panel and the top-level entity it
// belongs to. Pictures go to "<build>/tests/screens/<W>x<H>/<name>.png".
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/GameFolder.h"

class Entity;

struct Box
{
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    bool Inside(const Box& outer, float slack) const
    {
        return left >= outer.left - slack && right <= outer.right + slack && bottom >= outer.bottom - slack &&
               top <= outer.top + slack;
    }
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

struct Drawn
{
    Entity* entity = nullptr;
    std::string name;   // the entity's name
    std::string root;   // the name of its top-level ancestor (itself when it has none)
    bool text = false;  // a FontComponent's text, else a UIRenderer's sprite
    std::string what;   // the texture (or animation) name, or the text shown
    Box box;            // sprites: the quad; texts: the glyphs' ink
    float depth = 0.0f;
    float letterHeight = 0.0f; // texts: the height of a capital letter, in pixels
    const Drawn* panel = nullptr; // the nearest drawn sprite among its ancestors
};

class ScreenRun
{
public:
    ScreenRun(const std::string& level, int width, int height);
    ~ScreenRun();
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

    bool Started() const { return started; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The window's own rectangle in its pixels.
    Box Screen() const;
    // The reference layout's pixel at this size (1 at 1600 x 900).
    float Scale() const { return float(height) / 900.0f; }

    void Frame();
    void Frames(int n);
    void Seconds(double s) { Frames(int(s * kFramesPerSecond + 0.5)); }
    static constexpr int kFramesPerSecond = 30;

    // A key down for two frames, then up for two: what a keyboard player does.
    void Tap(int virtualKey);

    // The entity of that name in the level on screen, or null.
    Entity* Named(const std::string& name) const;

    // What the interface draws now (visible: not fully transparent, with a
    // texture or letters), in the order of the level's entities.
    std::vector<Drawn> DrawnNow() const;

    // Writes the window's picture; the path written (empty on failure).
    std::filesystem::path Picture(const std::string& name) const;

private:
    GameFolder folder;
    int width;
    int height;
    bool started = false;
};

// The window sizes every screen must hold at.
struct ScreenSize
{
    int width;
    int height;
};
const std::vector<ScreenSize>& ScreenSizes();
std::string SizeName(const ScreenSize& size); // "1600x900"
inline void PrintTo(const ScreenSize& size, std::ostream* out)
{
    *out << SizeName(size);
}

// One screen state as the tests judge it: the top-level entities that make
// the screen on top (`open`), those that may stay on screen beside or behind
// it (`behind`: backgrounds, the HUD), and the smallest capital letter a text
// of the screen may have at 1600 x 900 (0: any).
struct ScreenState
{
    std::vector<std::string> open;
    std::vector<std::string> behind;
    float minLetter = 14.0f;
};

// Failure text (empty when the screen holds) for every way what is drawn
// breaks the layout rules at the run's size: an item off the window or out
// of its panel; a text smaller than the state's letter; two texts over each
// other, or a text under a sprite drawn in front of it; an item behind the
// screen that is drawn in front of it where they meet; and an item of any
// other top-level entity that is not hidden under a sprite of the screen.
std::string LayoutFaults(const ScreenRun& run, const std::vector<Drawn>& drawn, const ScreenState& state);
