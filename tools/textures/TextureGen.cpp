// Draws the interface pictures and the interface sprite sheet from the text
// tables beside this file (Pictures.txt, Sheets.txt) into an Assets folder.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "Paint.h"

using namespace paint;
namespace fs = std::filesystem;

namespace
{
constexpr float kPi = 3.14159265f;
const Colour kWhite{255, 250, 240, 255};
const Colour kPlate{244, 240, 232, 255};
const Colour kPage{74, 56, 42, 255}; // the recipe shelf's dark pages

struct Row
{
    std::vector<std::string> f; // trimmed fields
    int line = 0;
};

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool ReadTable(const std::string& path, size_t fields, std::vector<Row>& rows)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
    {
        if (Trim(line).empty() || Trim(line)[0] == '#')
            continue;
        Row r;
        r.line = n;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');)
            r.f.push_back(Trim(part));
        if (r.f.size() != fields)
        {
            std::fprintf(stderr, "%s:%d: expected %zu fields\n", path.c_str(), n, fields);
            return false;
        }
        rows.push_back(std::move(r));
    }
    return true;
}

// The dishes as a player reads them, by recipe name: the food database's
// DisplayName, the game's line break ('`') written as the tables' ('\\').
bool ReadDishNames(const std::string& path, std::map<std::string, std::string>& names)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        return false;
    for (pugi::xml_node r : doc.child("FoodSystemDatabase").child("Recipes").children("Recipe"))
    {
        std::string shown = r.child("DisplayName").attribute("Value").as_string();
        std::replace(shown.begin(), shown.end(), '`', '\\');
        names[r.child("Name").attribute("Value").as_string()] = shown;
    }
    return true;
}

bool ParseSize(const std::string& s, int& w, int& h)
{
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2;
}

class Painter
{
public:
    explicit Painter(const Text& text) : t(text) {}

    void Button(Image& img, Colour c, const std::string& words, bool grey)
    {
        Colour fill = grey ? Grey(c) : c;
        float m = 3, r = std::min(img.width, img.height) * 0.22f;
        OutlinedRoundRect(img, m, m, img.width - 2 * m, img.height - 2 * m, r, std::max(3.0f, img.height / 28.0f),
                          fill);
        Colour ink = grey ? Colour{215, 215, 210, 255} : kWhite;
        float pad = img.height * 0.12f;
        t.Draw(img, pad, pad, img.width - 2 * pad, img.height - 2 * pad, words, ink,
               std::max(2.0f, img.height / 40.0f));
    }

    // A closed padlock on a disc: a lock a player reads at any size, where
    // the word would be a speck.
    void Lock(Image& img, Colour c)
    {
        const float s = float(img.width);
        OutlinedDisc(img, s / 2, s / 2, s / 2 - 2, s / 24, c);
        const Colour metal{232, 214, 160, 255};
        // The shackle: a thick arch over the body, from its left post to its right.
        const float cx = s / 2, cy = s * 0.44f, r = s * 0.16f, thick = s * 0.075f;
        for (int i = 0; i < 24; ++i)
        {
            const float a0 = kPi * float(i) / 24, a1 = kPi * float(i + 1) / 24;
            Line(img, cx - r * std::cos(a0), cy - r * std::sin(a0), cx - r * std::cos(a1), cy - r * std::sin(a1),
                 thick, metal);
        }
        Line(img, cx - r, cy, cx - r, cy + s * 0.08f, thick, metal);
        Line(img, cx + r, cy, cx + r, cy + s * 0.08f, thick, metal);
        OutlinedRoundRect(img, s * 0.27f, s * 0.46f, s * 0.46f, s * 0.3f, s * 0.05f, s / 40, metal);
        Disc(img, cx, s * 0.58f, s * 0.045f, kOutline);
        Line(img, cx, s * 0.58f, cx, s * 0.68f, s * 0.04f, kOutline);
    }

    void Label(Image& img, Colour c, const std::string& words)
    {
        t.Draw(img, 0, 0, float(img.width), float(img.height), words, c, std::max(3.0f, img.height / 18.0f));
    }

    void Badge(Image& img, Colour c, const std::string& words, bool grey)
    {
        Colour fill = grey ? Grey(c) : c;
        float s = float(img.width);
        OutlinedDisc(img, s / 2, s / 2, s / 2 - 2, s / 24, fill);
        t.Draw(img, s * 0.12f, s * 0.3f, s * 0.76f, s * 0.4f, words, grey ? Colour{215, 215, 210, 255} : kWhite, 2);
    }

    void Heart(Image& img, Colour c, bool half)
    {
        float s = float(img.width);
        if (half)
        {
            t.Draw(img, 0, 0, s, s, "♥", Colour{90, 70, 70, 200}, s / 16); // the empty half
            t.Draw(img, 0, 0, s, s, "♥", c, 0, kOutline, s / 2);
        }
        else
        {
            t.Draw(img, 0, 0, s, s, "♥", c, s / 16);
        }
    }

    void Stars(Image& img, Colour c, int lit, int total)
    {
        float cell = float(img.width) / total;
        for (int i = 0; i < total; ++i)
            t.Draw(img, i * cell, 0, cell, float(img.height), "★", i < lit ? c : Colour{110, 100, 95, 255},
                   std::max(2.0f, img.height / 32.0f));
    }

    // The top-left HUD frame: a panel with a portrait ring and a row of heart slots.
    void Frame(Image& img, Colour c, int hearts)
    {
        float h = float(img.height), w = float(img.width);
        OutlinedRoundRect(img, h * 0.4f, h * 0.18f, w - h * 0.45f, h * 0.64f, h * 0.2f, 4, c);
        OutlinedDisc(img, h / 2, h / 2, h / 2 - 3, 5, Shade(c, 1.4f));
        float slot = (w - h * 1.2f) / 5;
        for (int i = 0; i < hearts; ++i)
            Disc(img, h * 1.05f + slot * (i + 0.5f), h / 2, std::min(slot, h * 0.5f) * 0.4f, Shade(c, 0.55f));
    }

    void Scene(Image& img, Colour sky, const std::string& words)
    {
        int W = img.width, H = img.height;
        for (int y = 0; y < H; ++y)
        {
            Colour c = Mix(Shade(sky, 0.8f), Shade(sky, 1.5f), float(y) / H);
            for (int x = 0; x < W; ++x)
                img.Set(x, y, c.r, c.g, c.b);
        }
        Disc(img, W * 0.78f, H * 0.22f, H * 0.09f, Colour{255, 236, 170, 255});
        const Colour hills[2] = {{112, 150, 90, 255}, {80, 120, 64, 255}};
        for (int k = 0; k < 2; ++k)
            for (int x = 0; x < W; ++x)
            {
                float top = H * (0.55f + 0.08f * k) + H * 0.05f * std::sin(x * (0.006f + 0.004f * k) + k * 2.0f);
                for (int y = int(top); y < H; ++y)
                    Blend(img, x, y, y < top + 3 ? kOutline : hills[k], 1);
            }
        // a small house on the hill: the restaurant everything is about
        float hx = W * 0.3f, hy = H * 0.5f, hw = H * 0.22f;
        OutlinedRoundRect(img, hx, hy, hw, hw * 0.7f, 3, 3, Colour{214, 180, 130, 255});
        for (int i = 0; i < int(hw * 0.45f); ++i)
            Line(img, hx - 6 + i * 0.95f, hy, hx + hw / 2, hy - hw * 0.45f + i * 0.1f, 3, Colour{170, 70, 50, 255});
        Line(img, hx - 6, hy, hx + hw / 2, hy - hw * 0.45f, 4, kOutline);
        Line(img, hx + hw + 6, hy, hx + hw / 2, hy - hw * 0.45f, 4, kOutline);
        RoundRect(img, 0, H * 0.78f, float(W), H * 0.22f, 0, Colour{30, 22, 16, 190});
        t.Draw(img, W * 0.05f, H * 0.79f, W * 0.9f, H * 0.2f, words, kWhite, 3);
        Border(img);
    }

    // A menu panel: a plain sheet with its title across the top and, after the
    // first '\\', a line of detail under it; the rest is left for the buttons the
    // level lays on it. A page fills the rest with the detail instead (credits,
    // controls, a message).
    void Sheet(Image& img, Colour c, const std::string& words, bool page)
    {
        const float W = float(img.width), H = float(img.height);
        OutlinedRoundRect(img, 3, 3, W - 6, H - 6, std::min(W, H) * 0.07f, std::max(4.0f, H / 64.0f), c);
        const size_t cut = words.find('\\');
        const std::string title = words.substr(0, cut), detail = cut == std::string::npos ? "" : words.substr(cut + 1);
        const float band = page ? 0.2f : std::min(0.24f, 90.0f / H);
        t.Draw(img, W * 0.06f, H * 0.03f, W * 0.88f, H * band, title, kWhite, 3);
        Line(img, W * 0.06f, H * (band + 0.04f), W * 0.94f, H * (band + 0.04f), 3, Shade(c, 0.6f));
        if (detail.empty())
            return;
        if (page)
            t.Draw(img, W * 0.07f, H * (band + 0.08f), W * 0.86f, H * (0.88f - band), detail, kWhite, 2);
        else
            t.Draw(img, W * 0.07f, H * (band + 0.06f), W * 0.86f, H * 0.14f, detail, kWhite, 2);
    }

    // A page of the kitchen's panels: a title across the top (the first 13%,
    // the panel's rows start below), the keys along the foot.
    void Book(Image& img, Colour c, const std::string& title, const std::string& foot)
    {
        const float W = float(img.width), H = float(img.height);
        // Light pages take dark words (the texts the code writes on them are dark too).
        const bool light = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 160.0f;
        const Colour ink = light ? Colour{70, 48, 30, 255} : kWhite;
        OutlinedRoundRect(img, 3, 3, W - 6, H - 6, std::min(W, H) * 0.05f, 5, c);
        t.Draw(img, W * 0.05f, H * 0.015f, W * 0.9f, H * 0.12f, title, ink, light ? 0 : 2);
        Line(img, W * 0.05f, H * 0.15f, W * 0.95f, H * 0.15f, 3, Shade(c, 0.6f));
        t.Draw(img, W * 0.05f, H * 0.925f, W * 0.9f, H * 0.055f, foot, light ? ink : Colour{240, 220, 180, 255},
               light ? 0 : 1);
    }

    // Three labelled tracks (sweet, salty, spicy) the code's markers run
    // along: rows' middles at `rows` of the height from the top, the labels
    // (`labelHeight` of the height) between `labelLeft` and `trackLeft`, the
    // tracks from there to `trackRight` (fractions of the width).
    void Tastes(Image& img, const float rows[3], float labelLeft, float trackLeft, float trackRight, Colour ink,
                float labelHeight)
    {
        const float W = float(img.width), H = float(img.height);
        const char* labels[] = {"Sweet", "Salty", "Spicy"};
        for (int i = 0; i < 3; ++i)
        {
            t.Draw(img, W * labelLeft, H * (rows[i] - labelHeight / 2), W * (trackLeft - labelLeft - 0.01f),
                   H * labelHeight, labels[i], ink, 0);
            Line(img, W * trackLeft, H * rows[i], W * trackRight, H * rows[i], std::max(2.0f, H * 0.02f), Shade(ink, 1.6f));
        }
    }

    // A slot of the restaurant's menu board (and an entry of its picker), a
    // light card: the name's two lines along the top, the dish and its stars
    // below on the left, the three tastes on the right at the rows the code's
    // markers take (0.47, 0.65, 0.83 down; 0.63 to 0.96 across). A locked
    // slot's card is grey, with no tracks.
    void MenuSlot(Image& img, Colour c, bool locked)
    {
        const float W = float(img.width), H = float(img.height);
        const Colour ink{70, 48, 30, 255};
        OutlinedRoundRect(img, 3, 3, W - 6, H - 6, std::min(W, H) * 0.12f, 4, locked ? Grey(Shade(c, 0.8f)) : c);
        if (locked)
            return;
        const float rows[] = {0.47f, 0.65f, 0.83f};
        Tastes(img, rows, 0.35f, 0.63f, 0.96f, ink, 0.16f);
    }

    // The shop's panel of what the player holds of a meat: see the "shop" rows.
    void Holdings(Image& img, Colour c, const std::string& meat)
    {
        const float W = float(img.width), H = float(img.height);
        const Colour paper{244, 234, 208, 255}, ink{70, 48, 30, 255};
        OutlinedRoundRect(img, 3, 3, W - 6, H - 6, 30, 5, paper);
        Food(img, c, "", W * 0.15f, H * 0.08f, H * 0.055f);
        t.Draw(img, W * 0.3f, H * 0.02f, W * 0.65f, H * 0.1f, meat, ink, 0);
        t.Draw(img, W * 0.06f, H * 0.15f, W * 0.88f, H * 0.06f, "You have", ink, 0);
        const float rows[] = {0.283f, 0.383f, 0.483f, 0.583f, 0.683f};
        for (int i = 0; i < 5; ++i)
            for (int s = 0; s <= i; ++s)
                t.Draw(img, W * (0.08f + 0.11f * s), H * (rows[i] - 0.04f), W * 0.1f, H * 0.07f, "★",
                       Colour{240, 192, 48, 255}, 2);
        Line(img, W * 0.06f, H * 0.75f, W * 0.94f, H * 0.75f, 2, ink);
        t.Draw(img, W * 0.08f, H * 0.78f, W * 0.5f, H * 0.07f, "Total", ink, 0);
        t.Draw(img, W * 0.05f, H * 0.925f, W * 0.9f, H * 0.055f, "3: choose", ink, 0);
    }

    // The panel of a dish's result (1000 x 600): its title across the top
    // and, on the right, the labels the rating's figures stand beside.
    void ResultPanel(Image& img, const std::string& title)
    {
        const float W = float(img.width), H = float(img.height);
        OutlinedRoundRect(img, 3, 3, W - 6, H - 6, 36, 6, Colour{58, 82, 118, 255});
        t.Draw(img, W * 0.05f, H * 0.02f, W * 0.9f, H * 0.13f, title, kWhite, 3);
        Line(img, W * 0.05f, H * 0.16f, W * 0.95f, H * 0.16f, 3, Colour{36, 52, 76, 255});
        const char* labels[] = {"Time", "Sweet", "Salty", "Spicy"};
        const float rows[] = {0.327f, 0.42f, 0.497f, 0.573f}; // the figures' baselines, less a little
        for (int i = 0; i < 4; ++i)
            t.Draw(img, W * 0.41f, H * (rows[i] - 0.055f), W * 0.18f, H * 0.06f, labels[i], Colour{240, 220, 180, 255}, 1);
    }

    // The frame of a minigame's bar: its words (which key, when) across the
    // top and the track the code's fill or marker runs along in the lower
    // half, whose middle lies at 0.73 of the height from the top.
    void Gauge(Image& img, Colour c, const std::string& words)
    {
        const float W = float(img.width), H = float(img.height);
        OutlinedRoundRect(img, 2, 2, W - 4, H - 4, H * 0.2f, 3, c);
        OutlinedRoundRect(img, H * 0.12f, H * 0.5f, W - H * 0.24f, H * 0.46f, H * 0.1f, 2, Shade(c, 0.45f));
        t.Draw(img, H * 0.2f, H * 0.04f, W - H * 0.4f, H * 0.44f, words, kWhite, 2);
    }

    // Soft clouds on a clear ground that tile on all four sides, for a thin
    // layer that scrolls over a background; `count` clouds from a fixed
    // sequence, each a cluster of flat puffs merged into one outline.
    void Clouds(Image& img, Colour c, int count)
    {
        const int W = img.width, H = img.height;
        std::vector<float> cover(size_t(W) * H, 0.0f);
        unsigned seed = 12345u;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return float((seed >> 8) & 0xffff) / 65535.0f;
        };
        for (int i = 0; i < count; ++i)
        {
            const float cx = next() * W, cy = next() * H, size = H * (0.045f + 0.035f * next());
            for (int puff = 0; puff < 5; ++puff)
            {
                const float px = cx + (puff - 2) * size * 0.9f, py = cy - (puff == 1 || puff == 3 ? 0.3f : 0.0f) * size;
                const float rx = size * (puff == 2 ? 1.3f : 0.9f), ry = rx * 0.6f;
                for (int y = int(py - ry) - 2; y <= int(py + ry) + 2; ++y)
                    for (int x = int(px - rx) - 2; x <= int(px + rx) + 2; ++x)
                    {
                        const float dx = (x + 0.5f - px) / rx, dy = (y + 0.5f - py) / ry;
                        const float d = std::sqrt(dx * dx + dy * dy);
                        const float v = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f); // a soft rim
                        float& at = cover[size_t((y % H + H) % H) * W + size_t((x % W + W) % W)]; // tiles
                        at = std::max(at, v);
                    }
            }
        }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                img.Set(x, y, c.r, c.g, c.b, int(cover[size_t(y) * W + x] * 90.0f)); // thin: the sky shows through
    }

    void Plan(Image& img, Colour paper, const std::string& words)
    {
        int W = img.width, H = img.height;
        OutlinedRoundRect(img, 2, 2, W - 4.0f, H - 4.0f, 12, 6, paper);
        const Colour ink{52, 86, 150, 255};
        for (int g = 40; g < W - 20; g += 32)
            Line(img, float(g), 110, float(g), H - 60.0f, 1, Colour{52, 86, 150, 60});
        for (int g = 110; g < H - 60; g += 32)
            Line(img, 20, float(g), W - 20.0f, float(g), 1, Colour{52, 86, 150, 60});
        float bx = W * 0.22f, by = H * 0.45f, bw = W * 0.56f, bh = H * 0.4f;
        Line(img, bx, by, bx + bw, by, 4, ink);
        Line(img, bx, by + bh, bx + bw, by + bh, 4, ink);
        Line(img, bx, by, bx, by + bh, 4, ink);
        Line(img, bx + bw, by, bx + bw, by + bh, 4, ink);
        Line(img, bx - 10, by, bx + bw / 2, by - H * 0.15f, 4, ink);
        Line(img, bx + bw + 10, by, bx + bw / 2, by - H * 0.15f, 4, ink);
        Line(img, bx + bw * 0.42f, by + bh, bx + bw * 0.42f, by + bh * 0.5f, 3, ink);
        Line(img, bx + bw * 0.58f, by + bh, bx + bw * 0.58f, by + bh * 0.5f, 3, ink);
        Line(img, bx + bw * 0.42f, by + bh * 0.5f, bx + bw * 0.58f, by + bh * 0.5f, 3, ink);
        t.Draw(img, 24, 16, W - 48.0f, 90, words, ink, 0);
        t.Draw(img, 24, H - 52.0f, W - 48.0f, 36, "4: close", ink, 0); // the phone's key that puts it away
    }

    // A dish on a plate (a bare plate unless `served`); `caption` (may be
    // empty) goes below it.
    void Food(Image& img, Colour c, const std::string& caption, float cx, float cy, float r, bool served = true)
    {
        OutlinedDisc(img, cx, cy, r, r * 0.06f, kPlate);
        Disc(img, cx, cy, r * 0.72f, Colour{225, 220, 210, 255});
        const float blobs[5][3] = {
            {0, 0, 0.34f}, {-0.3f, -0.18f, 0.2f}, {0.28f, -0.2f, 0.22f}, {0.2f, 0.28f, 0.2f}, {-0.26f, 0.24f, 0.18f}};
        for (int i = 0; i < (served ? 5 : 0); ++i)
            OutlinedDisc(img, cx + blobs[i][0] * r, cy + blobs[i][1] * r, blobs[i][2] * r, std::max(1.5f, r * 0.03f),
                         Shade(c, 0.85f + 0.08f * i));
        if (!caption.empty())
            t.Draw(img, 4, cy + r + 2, img.width - 8.0f, img.height - (cy + r + 4), caption, kWhite, 2);
    }

    void Border(Image& img)
    {
        for (int i = 0; i < 4; ++i)
        {
            Line(img, 0, i + 0.5f, float(img.width), i + 0.5f, 1, kOutline);
            Line(img, 0, img.height - i - 0.5f, float(img.width), img.height - i - 0.5f, 1, kOutline);
            Line(img, i + 0.5f, 0, i + 0.5f, float(img.height), 1, kOutline);
            Line(img, img.width - i - 0.5f, 0, img.width - i - 0.5f, float(img.height), 1, kOutline);
        }
    }

    const Text& t;
};

struct Output
{
    std::string folder;
    int failures = 0;
    size_t bytes = 0;
    void Write(const std::string& name, const Image& img)
    {
        const std::string path = folder + name;
        // Pictures with soft edges keep smooth alpha; fully opaque ones need none.
        bool opaque = true;
        for (size_t i = 3; i < img.rgba.size() && opaque; i += 4)
            opaque = img.rgba[i] == 255;
        if (!content::WriteDds(path, img, opaque ? content::DxtFormat::DXT1 : content::DxtFormat::DXT5, true, true))
        {
            std::fprintf(stderr, "textures: cannot write %s\n", path.c_str());
            ++failures;
            return;
        }
        bytes += fs::file_size(path);
    }
};

bool Picture(Painter& p, Output& out, const Row& r)
{
    const std::string& style = r.f[0];
    const std::string& name = r.f[1];
    const Colour c = FromHex(r.f[3]);
    const std::string& words = r.f[4];
    if (style == "recipe")
    {
        const std::string title = words; // '\\' breaks the name's lines
        const bool served = name != "Empty"; // the empty menu slot's recipe is a bare plate
        // The card (the recipe's icon): the name across the top, the dish on
        // the left, room for the ingredient rows on the right, the keys along
        // the foot.
        Image page(1000, 700);
        p.Book(page, kPage, title, "W S: choose   A D: quality   3: cook   4: back");
        p.Food(page, c, "", 120, 290, 100, served);
        out.Write("Recipe_" + name + ".dds", page);
        for (int v = 0; v < 4; ++v)
        { // list button, its greyed twin, the cooking strip, the selected button
            // A margin above and below: the list's buttons lie 3/4 of their height apart.
            Image shelf(512, 176);
            const bool lit = v != 1, chosen = v == 3;
            Colour panel = lit ? Shade(c, chosen ? 0.8f : 0.65f) : Grey(Shade(c, 0.6f));
            OutlinedRoundRect(shelf, 3, 27, 506, 122, 26, chosen ? 8 : 4, panel);
            p.Food(shelf, lit ? c : Grey(c), "", 64, 88, 48, served);
            p.t.Draw(shelf, 124, 38, chosen ? 320 : 372, 100, words, lit ? kWhite : Colour{215, 215, 210, 255}, 2);
            if (chosen)
                p.t.Draw(shelf, 444, 48, 56, 80, "▶", kWhite, 3);
            static const char* const kTwin[] = {"", "_GREY", "_RIGHT", "_DONE"};
            out.Write("Shelf_" + name + kTwin[v] + ".dds", shelf);
        }
        Image board(256, 256); // the menu board's slot picture
        OutlinedRoundRect(board, 4, 4, 248, 248, 30, 5, Colour{52, 58, 54, 255});
        p.Food(board, c, "", 128, 128, 96, served);
        out.Write("MS_" + name + ".dds", board);
        // The dish's result panel: the name across the top, the dish on the
        // left, the labels of the figures the rating writes on the right.
        Image result(1000, 600);
        p.ResultPanel(result, title);
        p.Food(result, c, "", 220, 348, 150, served);
        out.Write("Result_" + name + ".dds", result);
        return true;
    }
    if (style == "shop")
    {
        for (int level = 1; level <= 5; ++level)
            for (int sel = 0; sel < 2; ++sel)
            {
                Image item(512, 128);
                OutlinedRoundRect(item, 3, 3, 506, 122, 26, sel ? 7 : 4, sel ? Shade(c, 1.3f) : Shade(c, 0.75f));
                p.Food(item, c, "", 64, 64, 50);
                p.t.Draw(item, 124, 10, 200, 108, words + "\\Grade " + std::to_string(level), kWhite, 2);
                float cell = 34;
                for (int s = 0; s < 5; ++s)
                    p.t.Draw(item, 330 + s * cell, 40, cell, 48, "★",
                             s < level ? Colour{240, 192, 48, 255} : Colour{110, 100, 95, 255}, 2);
                out.Write("ShopItem_" + name + std::to_string(level) + (sel ? "_Selected" : "") + ".dds", item);
            }
        // What the player holds of this meat (440 x 600 on screen): its name
        // and dish on top, one row per quality (the counts stand at the
        // right, 0.864 across), the total, the key along the foot.
        Image panel(512, 700);
        p.Holdings(panel, c, words);
        out.Write("ShopPanel_" + name + ".dds", panel);
        return true;
    }
    int w, h;
    if (!ParseSize(r.f[2], w, h))
        return false;
    Image img(w, h);
    if (style == "button" || style == "dim")
        p.Button(img, c, words, style == "dim");
    else if (style == "label")
        p.Label(img, c, words);
    else if (style == "panel")
        p.Button(img, c, "", false); // a plain backdrop; the words column is ignored
    else if (style == "badge")
        p.Badge(img, c, words, false);
    else if (style == "lock")
        p.Lock(img, c);
    else if (style == "heart")
        p.Heart(img, c, words == "half");
    else if (style == "frame")
        p.Frame(img, c, std::stoi(words));
    else if (style == "stars")
    {
        int lit = 0, total = 5;
        if (std::sscanf(words.c_str(), "%d/%d", &lit, &total) != 2 || total <= 0)
            return false;
        p.Stars(img, c, lit, total);
    }
    else if (style == "picture")
        p.Scene(img, c, words);
    else if (style == "book")
    {
        const size_t cut = words.find('\\');
        p.Book(img, c, words.substr(0, cut), cut == std::string::npos ? "" : words.substr(cut + 1));
    }
    else if (style == "purchase")
    { // the shop's purchasing panel: a page with the total's label
        const size_t cut = words.find('\\');
        p.Book(img, c, words.substr(0, cut), cut == std::string::npos ? "" : words.substr(cut + 1));
        p.t.Draw(img, w * 0.1f, h * 0.62f, w * 0.8f, h * 0.06f, "Total", Colour{70, 48, 30, 255}, 0);
    }
    else if (style == "fill")
        RoundRect(img, 0, 0, float(w), float(h), 0, c);
    else if (style == "backdrop")
    { // a full-screen ground with its keys along the foot
        RoundRect(img, 0, 0, float(w), float(h), 0, c);
        p.t.Draw(img, w * 0.2f, h * 0.86f, w * 0.6f, h * 0.09f, words, Colour{240, 220, 180, 255}, 2);
    }
    else if (style == "result")
        p.ResultPanel(img, words);
    else if (style == "gauge")
        p.Gauge(img, c, words);
    else if (style == "clouds")
        p.Clouds(img, c, std::stoi(words));
    else if (style == "sheet" || style == "page")
        p.Sheet(img, c, words, style == "page");
    else if (style == "plan")
        p.Plan(img, c, words);
    else if (style == "menuslot")
        p.MenuSlot(img, c, words == "locked");
    else if (style == "food")
    {
        p.Food(img, c, "", w / 2.0f, h / 2.0f, w * 0.45f);
    }
    else
        return false;
    // The greyed twins of badges are drawn as badges; the table lists them as "dim".
    if (style == "dim" && name.rfind("RightEQ_", 0) == 0)
    {
        img = Image(w, h);
        p.Badge(img, c, words, true);
    }
    out.Write(name, img);
    return true;
}

struct Frame
{
    std::string name;
    Image img;
};

void SheetFrames(Painter& p, const Row& r, std::vector<Frame>& frames)
{
    const std::string& style = r.f[0];
    const std::string& anim = r.f[1];
    const int count = std::stoi(r.f[2]);
    int w, h;
    ParseSize(r.f[3], w, h);
    const Colour c = FromHex(r.f[4]);
    const std::string& words = r.f[5];
    std::vector<std::string> captions;
    for (std::stringstream ss(words); std::getline(ss, captions.emplace_back(), ';');)
    {}
    captions.pop_back();
    for (int i = 0; i < count; ++i)
    {
        Image img(w, h);
        const float phase = float(i) / count;
        if (style == "blink")
        {
            // The backdrop pulses; the words stay whole so every frame reads.
            Colour fill = c;
            fill.a = int(255 * (0.35f + 0.65f * (0.5f + 0.5f * std::cos(2 * kPi * phase))));
            OutlinedRoundRect(img, 2, 2, w - 4.0f, h - 4.0f, h * 0.2f, 3, fill);
            p.t.Draw(img, 2, 2, w - 4.0f, h - 4.0f, words, kWhite, 2);
        }
        else if (style == "banner")
        {
            // The card slides in over the first two frames with its words at
            // their final size (cut at its edge), then holds for the rest.
            float slide = std::max(0.0f, 1.0f - float(i) / 2.0f) * w * 0.6f;
            OutlinedRoundRect(img, 3 + slide, 3, w - 6.0f - slide, h - 6.0f, h * 0.2f, 4, c);
            p.t.Draw(img, 8 + slide, 8, w - 16.0f, h - 16.0f, words, kWhite, 3, kOutline, w - 4.0f);
        }
        else if (style == "emote")
        {
            float bounce = (i % 3) * h * 0.06f;
            OutlinedDisc(img, w / 2.0f, h * 0.45f - bounce, w * 0.4f, 3, kPlate);
            Line(img, w * 0.4f, h * 0.8f - bounce, w * 0.3f, h * 0.97f, 4, kOutline);
            p.t.Draw(img, w * 0.2f, h * 0.15f - bounce, w * 0.6f, h * 0.6f, words, c, 2);
        }
        else if (style == "bar")
        {
            const int segments = std::stoi(words);
            float seg = (w - 8.0f) / segments;
            for (int s = 0; s < segments; ++s)
            {
                float sh = h * (0.35f + 0.6f * (s + 1) / segments);
                OutlinedRoundRect(img, 4 + s * seg + 2, h - 2 - sh, seg - 4, sh, 4, 2,
                                  s <= i ? c : Colour{90, 90, 96, 255});
            }
        }
        else if (style == "portrait")
        {
            // Words: the caption (the speaker's name, not drawn: the dialogue box
            // writes it beside the face, large enough to read), then ';'-separated
            // looks: skin=RRGGBB, hair=RRGGBB, long, moustache, hat=RRGGBB, or sign
            // (a talking notice board, no face).
            std::vector<std::string> look;
            std::stringstream ss(words);
            for (std::string part; std::getline(ss, part, ';');)
                look.push_back(Trim(part));
            Colour skin{238, 196, 160, 255}, hair{0, 0, 0, 0}, hat{0, 0, 0, 0};
            bool longHair = false, moustache = false, sign = false;
            for (const std::string& l : look)
            {
                if (l.rfind("skin=", 0) == 0)
                    skin = FromHex(l.substr(5));
                else if (l.rfind("hair=", 0) == 0)
                    hair = FromHex(l.substr(5));
                else if (l.rfind("hat=", 0) == 0)
                    hat = FromHex(l.substr(4));
                longHair |= l == "long";
                moustache |= l == "moustache";
                sign |= l == "sign";
            }
            OutlinedRoundRect(img, 2, 2, w - 4.0f, h - 4.0f, 16, 3, Shade(c, 0.6f));
            const float cx = w / 2.0f, cy = h * 0.46f, r = w * 0.33f;
            const float open[4] = {0.015f, 0.05f, 0.08f, 0.04f};
            if (sign)
            { // a board on a post whose lines of writing come and go as it "speaks"
                RoundRect(img, cx - w * 0.04f, cy, w * 0.08f, h * 0.34f, 3, Shade(c, 0.7f));
                OutlinedRoundRect(img, w * 0.16f, h * 0.16f, w * 0.68f, h * 0.42f, 8, 3, Shade(c, 1.25f));
                for (int line = 0; line < 1 + (i % 4 == 0 ? 0 : i % 4); ++line)
                    RoundRect(img, w * 0.24f, h * (0.24f + 0.08f * line), w * (0.52f - 0.1f * (line % 2)), h * 0.035f,
                              2, kOutline);
            }
            else
            {
                if (longHair && hair.a)
                    RoundRect(img, cx - r * 1.12f, cy - r * 0.6f, r * 2.24f, r * 1.9f, r * 0.5f, hair);
                OutlinedDisc(img, cx, cy, r, 3, skin);
                if (hair.a)
                {
                    // Above the eyes, which sit at a fifth of the radius over the centre.
                    Disc(img, cx, cy - r * 0.85f, r * 0.5f, hair);
                    Disc(img, cx - r * 0.5f, cy - r * 0.72f, r * 0.36f, hair);
                    Disc(img, cx + r * 0.5f, cy - r * 0.72f, r * 0.36f, hair);
                    Disc(img, cx - r * 0.82f, cy - r * 0.4f, r * 0.28f, hair);
                    Disc(img, cx + r * 0.82f, cy - r * 0.4f, r * 0.28f, hair);
                }
                if (hat.a)
                {
                    RoundRect(img, cx - r * 1.15f, cy - r * 0.72f, r * 2.3f, r * 0.22f, 4, hat);
                    RoundRect(img, cx - r * 0.75f, cy - r * 1.25f, r * 1.5f, r * 0.6f, 8, hat);
                    Disc(img, cx, cy - r * 0.98f, r * 0.14f, Colour{240, 200, 60, 255});
                }
                Disc(img, w * 0.38f, h * 0.4f, w * 0.04f, kOutline);
                Disc(img, w * 0.62f, h * 0.4f, w * 0.04f, kOutline);
                RoundRect(img, w * 0.42f, h * 0.56f, w * 0.16f, h * (0.02f + open[i % 4]), 4, Colour{120, 40, 36, 255});
                if (moustache)
                    RoundRect(img, w * 0.36f, h * 0.5f, w * 0.28f, h * 0.05f, 6, hair.a ? hair : kOutline);
            }
        }
        else if (style == "tastes")
        { // a customer's tastes: the caption on top, the tracks below (0.52,
          // 0.7, 0.88 down; 0.27 to 0.97 across, where the markers run)
            OutlinedRoundRect(img, 3, 3, w - 6.0f, h - 6.0f, 18, 4, Shade(c, 0.8f + 0.1f * i));
            p.t.Draw(img, w * 0.05f, h * 0.05f, w * 0.9f, h * 0.26f, captions.empty() ? words : captions[size_t(i) % captions.size()],
                     kWhite, 2);
            const float rows[] = {0.52f, 0.7f, 0.88f};
            p.Tastes(img, rows, 0.03f, 0.27f, 0.97f, Colour{240, 220, 180, 255}, 0.13f);
        }
        else if (style == "panel")
        {
            OutlinedRoundRect(img, 3, 3, w - 6.0f, h - 6.0f, 18, 4, Shade(c, 0.8f + 0.1f * i));
            p.t.Draw(img, 12, 12, w - 24.0f, h - 24.0f,
                     captions.empty() ? words : captions[size_t(i) % captions.size()], kWhite, 3);
        }
        frames.push_back({anim + "%" + std::to_string(i), std::move(img)});
    }
}

bool WriteSheet(Output& out, const std::string& folder, const std::string& base, std::vector<Frame>& frames)
{
    // Shelf packing into a fixed width; the height rounds up to whole blocks.
    const int W = 1024;
    std::vector<std::array<int, 2>> at;
    int x = 0, y = 0, rowH = 0;
    for (const Frame& f : frames)
    {
        if (x + f.img.width > W)
            x = 0, y += rowH, rowH = 0;
        at.push_back({x, y});
        x += f.img.width;
        rowH = std::max(rowH, f.img.height);
    }
    const int H = (y + rowH + 3) / 4 * 4;
    Image sheet(W, H);
    std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas width=\"" + std::to_string(W) + "\" height=\"" +
                      std::to_string(H) + "\">\n";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Image& f = frames[i].img;
        for (int py = 0; py < f.height; ++py)
            for (int px = 0; px < f.width; ++px)
            {
                const uint8_t* s = f.At(px, py);
                sheet.Set(at[i][0] + px, at[i][1] + py, s[0], s[1], s[2], s[3]);
            }
        xml += "  <sprite n=\"" + frames[i].name + "\" x=\"" + std::to_string(at[i][0]) + "\" y=\"" +
               std::to_string(at[i][1]) + "\" w=\"" + std::to_string(f.width) + "\" h=\"" + std::to_string(f.height) +
               "\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    // Mip levels would blend neighbouring frames; interface sprites draw at their own size.
    const std::string dds = folder + base + ".dds";
    if (!content::WriteDds(dds, sheet, content::DxtFormat::DXT5, false, true))
        return false;
    out.bytes += fs::file_size(dds);
    std::ofstream o(folder + base + ".xml", std::ios::trunc);
    o << xml;
    return bool(o);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s <tables folder> <font file> <food database> <Assets folder>\n", argv[0]);
        return 2;
    }
    const std::string tables = std::string(argv[1]) + "/", assets = std::string(argv[4]) + "/";
    Text text(argv[2]);
    if (!text.Ok())
    {
        std::fprintf(stderr, "textures: cannot open the font %s\n", argv[2]);
        return 1;
    }
    std::vector<Row> pictures, sheets;
    if (!ReadTable(tables + "Pictures.txt", 5, pictures) || !ReadTable(tables + "Sheets.txt", 6, sheets))
    {
        std::fprintf(stderr, "textures: cannot read the tables in %s\n", tables.c_str());
        return 1;
    }
    std::map<std::string, std::string> dishes;
    if (!ReadDishNames(argv[3], dishes))
    {
        std::fprintf(stderr, "textures: cannot read the food database %s\n", argv[3]);
        return 1;
    }
    for (Row& r : pictures)
        if (r.f[0] == "recipe")
        {
            const auto dish = dishes.find(r.f[1]);
            if (dish == dishes.end() || dish->second.empty())
            {
                std::fprintf(stderr, "Pictures.txt:%d: the food database gives '%s' no DisplayName\n", r.line,
                             r.f[1].c_str());
                return 1;
            }
            r.f[4] = dish->second;
        }
    // Rows are shared out among workers, each with its own font face (a face is
    // not safe to share); every file depends on its row alone, so the bytes do not
    // depend on the order the workers finish in.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<Output> outs(workers, Output{assets + "Textures/"});
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < workers; ++k)
        pool.emplace_back([&, k] {
            Text own(argv[2]);
            Painter p(own);
            for (size_t i = k; i < pictures.size(); i += workers)
                if (!Picture(p, outs[k], pictures[i]))
                {
                    std::fprintf(stderr, "Pictures.txt:%d: cannot draw '%s'\n", pictures[i].line,
                                 pictures[i].f[1].c_str());
                    ++outs[k].failures;
                }
        });
    for (std::thread& t : pool)
        t.join();
    Output out{assets + "Textures/"};
    for (const Output& o : outs)
        out.failures += o.failures, out.bytes += o.bytes;
    Painter painter(text);
    std::vector<Frame> frames;
    for (const Row& r : sheets)
        SheetFrames(painter, r, frames);
    fs::create_directories(assets + "SpriteSheets");
    if (!WriteSheet(out, assets + "SpriteSheets/", "Interface", frames))
    {
        std::fprintf(stderr, "textures: cannot write the interface sprite sheet\n");
        ++out.failures;
    }
    std::printf("textures: %zu bytes written\n", out.bytes);
    return out.failures == 0 ? 0 : 1;
}
