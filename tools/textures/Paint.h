#pragma once
#include <string>
#include <vector>

#include "tools/content/DdsWriter.h"

namespace paint
{

using content::Image;

struct Colour
{
    int r = 0, g = 0, b = 0, a = 255;
};

Colour FromHex(const std::string& hex);
Colour Shade(Colour c, float f); // f < 1 darker, > 1 lighter
Colour Grey(Colour c);           // the greyed twin's colour
Colour Mix(Colour a, Colour b, float t);

// The one outline colour every picture shares.
inline constexpr Colour kOutline{42, 26, 16, 255};

// Source-over blend of `c` with coverage `cover` (0..1).
void Blend(Image& img, int x, int y, Colour c, float cover);

// Anti-aliased shapes.
void RoundRect(Image& img, float x, float y, float w, float h, float radius, Colour c);
void Disc(Image& img, float cx, float cy, float radius, Colour c);
// A filled shape with an outline of `border` pixels around it.
void OutlinedRoundRect(Image& img, float x, float y, float w, float h, float radius, float border, Colour fill);
void OutlinedDisc(Image& img, float cx, float cy, float radius, float border, Colour fill);
void Line(Image& img, float x0, float y0, float x1, float y1, float width, Colour c);

// Words drawn with the bundled font, fitted into the box and centred; '\' breaks a line.
// An outline of `border` pixels is drawn around the glyphs. `clipRight` keeps only the
// glyph coverage left of that x (for half symbols); negative keeps everything.
class Text
{
public:
    explicit Text(const std::string& fontPath);
    ~Text();
    bool Ok() const { return m_ok; }
    void Draw(Image& img, float x, float y, float w, float h, const std::string& words, Colour fill, float border,
              Colour outline = kOutline, float clipRight = -1) const;

private:
    struct Mask
    {
        int w = 0, h = 0;
        std::vector<float> cover;
    };
    Mask Render(const std::vector<std::u32string>& lines, int px) const;
    void* m_library = nullptr;
    void* m_face = nullptr;
    bool m_ok = false;
};

} // namespace paint
