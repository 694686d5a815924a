/*
 * Draws anti-aliased shapes and fitted text into an RGBA image held in memory. A shape works out a
 * signed distance from each nearby pixel's centre to its edge, turns that into a coverage from 0
 * to 1 and hands it to Blend, the one place here that writes pixels. Text takes the same route
 * with a coverage mask built from FreeType glyphs. Painting is order-dependent: outlines go down
 * first and fills cover their middle.
 */
#include "Paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace paint
{

// Reads RRGGBB, so "C08040" gives 192, 128, 64 with full alpha. std::stoul throws when the text
// does not start with a hex number.
Colour FromHex(const std::string& hex)
{
    unsigned v = unsigned(std::stoul(hex, nullptr, 16));
    return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), 255};
}

Colour Shade(Colour c, float f)
{
    // Up to 1 the channel scales towards black; above 1 it moves towards 255 by the excess, so 100
    // at 1.2 becomes 131. Keep f within 0 to 2, or channels leave the byte range.
    auto s = [f](int v) { return f <= 1 ? int(v * f) : int(v + (255 - v) * (f - 1)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Colour Grey(Colour c)
{
    int l = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    // Squeezes the weighted brightness into 90 to 150, so black and white inputs both end up as
    // mid greys.
    l = 90 + l * 60 / 255;
    return {l, l, l, c.a};
}

Colour Mix(Colour a, Colour b, float t)
{
    auto m = [t](int x, int y) { return int(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Blend(Image& img, int x, int y, Colour c, float cover)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || cover <= 0)
        return;
    float sa = std::min(1.0f, cover) * c.a / 255.0f;
    uint8_t* p = img.At(x, y);
    float da = p[3] / 255.0f;
    // Image colours are not premultiplied by alpha, hence the division by the combined alpha
    // below. Half coverage of an opaque colour on a clear pixel keeps that colour and stores alpha
    // 128, with no dark fringe.
    float oa = sa + da * (1 - sa);
    if (oa <= 0)
        return;
    auto ch = [&](int s, int d) { return int(std::lround((s * sa + d * da * (1 - sa)) / oa)); };
    img.Set(x, y, ch(c.r, p[0]), ch(c.g, p[1]), ch(c.b, p[2]), int(std::lround(oa * 255)));
}

namespace
{
// Coverage of a pixel from a signed distance (negative inside).
float Cover(float d)
{
    // An edge through the pixel's centre gives 0.5; half a pixel further in or out gives 1 or 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r)
{
    float cx = x + w / 2, cy = y + h / 2;
    // Symmetry folds the point into one quadrant, measured from the centre of that corner's arc.
    // For a 100 x 40 box with radius 10, the middle of the right edge gives qx = 10 and qy = -10,
    // hence distance 0.
    float qx = std::abs(px - cx) - (w / 2 - r), qy = std::abs(py - cy) - (h / 2 - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
} // namespace

void RoundRect(Image& img, float x, float y, float w, float h, float radius, Colour c)
{
    // The box is slightly larger than the shape so that the soft rim is not cut off, and is
    // clamped to the image.
    for (int py = std::max(0, int(y) - 1); py < std::min(img.height, int(y + h) + 2); ++py)
        for (int px = std::max(0, int(x) - 1); px < std::min(img.width, int(x + w) + 2); ++px)
            Blend(img, px, py, c, Cover(RoundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius)));
}

void Disc(Image& img, float cx, float cy, float radius, Colour c)
{
    for (int py = std::max(0, int(cy - radius) - 1); py < std::min(img.height, int(cy + radius) + 2); ++py)
        for (int px = std::max(0, int(cx - radius) - 1); px < std::min(img.width, int(cx + radius) + 2); ++px)
            Blend(img, px, py, c, Cover(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius));
}

void OutlinedRoundRect(Image& img, float x, float y, float w, float h, float radius, float border, Colour fill)
{
    // The outline is a full shape beneath the fill, not a ring, so a translucent fill lets its
    // colour show through.
    RoundRect(img, x, y, w, h, radius, kOutline);
    float bx = x + border, by = y + border, bw = w - 2 * border, bh = h - 2 * border;
    float br = std::max(1.0f, radius - border);
    // A top-lit gradient gives the panels their shared look.
    for (int py = std::max(0, int(by) - 1); py < std::min(img.height, int(by + bh) + 2); ++py)
    {
        float t = std::clamp((py - by) / std::max(1.0f, bh), 0.0f, 1.0f);
        // Brightness falls from 1.25 to 1.025 over the top 45%, then from 1.0 to about 0.81 at the
        // bottom.
        Colour c = t < 0.45f ? Shade(fill, 1.25f - t * 0.5f) : Shade(fill, 1.0f - (t - 0.45f) * 0.35f);
        for (int px = std::max(0, int(bx) - 1); px < std::min(img.width, int(bx + bw) + 2); ++px)
            Blend(img, px, py, c, Cover(RoundRectDistance(px + 0.5f, py + 0.5f, bx, by, bw, bh, br)));
    }
}

void OutlinedDisc(Image& img, float cx, float cy, float radius, float border, Colour fill)
{
    Disc(img, cx, cy, radius, kOutline);
    for (int py = std::max(0, int(cy - radius)); py < std::min(img.height, int(cy + radius) + 1); ++py)
    {
        float t = std::clamp((py - (cy - radius)) / (2 * radius), 0.0f, 1.0f);
        Colour c = Shade(fill, 1.2f - t * 0.4f + (t > 0.5f ? 0.0f : 0.0f));
        for (int px = std::max(0, int(cx - radius)); px < std::min(img.width, int(cx + radius) + 1); ++px)
            Blend(img, px, py, c, Cover(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - (radius - border)));
    }
}

void Line(Image& img, float x0, float y0, float x1, float y1, float width, Colour c)
{
    float minx = std::min(x0, x1) - width, maxx = std::max(x0, x1) + width;
    float miny = std::min(y0, y1) - width, maxy = std::max(y0, y1) + width;
    // The floor on the squared length avoids dividing by zero when both ends coincide; the result
    // is then a round dot.
    float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
    for (int py = std::max(0, int(miny)); py < std::min(img.height, int(maxy) + 1); ++py)
        for (int px = std::max(0, int(minx)); px < std::min(img.width, int(maxx) + 1); ++px)
        {
            float fx = px + 0.5f - x0, fy = py + 0.5f - y0;
            // Nearest point on the segment, as a fraction of its length. Clamping gives round
            // ends: from (0,0) to (10,0), an offset of (12,3) is measured from the far end.
            float t = std::clamp((fx * dx + fy * dy) / len2, 0.0f, 1.0f);
            Blend(img, px, py, c, Cover(std::hypot(fx - t * dx, fy - t * dy) - width / 2));
        }
}

namespace
{
std::vector<std::u32string> SplitLines(const std::string& s)
{
    // Starting with one line means the result is never empty; a trailing backslash adds an empty
    // last line.
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < s.size();)
    {
        // The lead byte of a UTF-8 sequence tells its length, and each following byte adds six
        // bits: E2 99 A5 becomes U+2665.
        unsigned char c = s[i];
        char32_t cp;
        int n;
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c >> 5) == 6)
            cp = c & 0x1f, n = 2;
        else if ((c >> 4) == 14)
            cp = c & 0x0f, n = 3;
        else
            cp = c & 0x07, n = 4;
        // The size check stops a sequence cut short at the end of the string from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (s[i + k] & 0x3f);
        i += n;
        if (cp == U'\\')
            lines.emplace_back();
        else
            lines.back() += cp;
    }
    return lines;
}
} // namespace

Text::Text(const std::string& fontPath)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return;
    // Stored before the face is opened, so the destructor still releases the library if that
    // fails.
    m_library = lib;
    FT_Face face;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face))
        return;
    m_face = face;
    m_ok = true;
}

Text::~Text()
{
    // The face must go first, because closing the library also destroys the faces it owns.
    if (m_face)
        FT_Done_Face(FT_Face(m_face));
    if (m_library)
        FT_Done_FreeType(FT_Library(m_library));
}

// Measures every line, then draws each one centred in a shared mask with a one-pixel margin. It
// needs an open face, which Draw checks. Although const, it changes the face's size and glyph
// slot, so threads must not share a Text.
Text::Mask Text::Render(const std::vector<std::u32string>& lines, int px) const
{
    FT_Face face = FT_Face(m_face);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    // FreeType gives these metrics in 1/64 pixel; the shift yields whole pixels.
    const int lineH = int(face->size->metrics.height >> 6);
    const int ascent = int(face->size->metrics.ascender >> 6);
    std::vector<int> widths;
    // At least 1, so the mask is never empty.
    int maxW = 1;
    for (const auto& line : lines)
    {
        int w = 0;
        for (char32_t cp : line)
            if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT))
                w += int(face->glyph->advance.x >> 6);
        widths.push_back(w);
        maxW = std::max(maxW, w);
    }
    Mask m;
    m.w = maxW + 2;
    m.h = lineH * int(lines.size()) + 2;
    m.cover.assign(size_t(m.w) * m.h, 0.0f);
    for (size_t l = 0; l < lines.size(); ++l)
    {
        int penX = 1 + (maxW - widths[l]) / 2, baseY = 1 + int(l) * lineH + ascent;
        for (char32_t cp : lines[l])
        {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER))
                continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned c = 0; c < bm.width; ++c)
                {
                    int x = penX + face->glyph->bitmap_left + int(c), y = baseY - face->glyph->bitmap_top + int(r);
                    if (x < 0 || y < 0 || x >= m.w || y >= m.h)
                        continue;
                    float v = bm.buffer[r * unsigned(bm.pitch) + c] / 255.0f;
                    float& d = m.cover[size_t(y) * m.w + x];
                    // The stronger coverage wins where glyphs overlap, so a neighbour's faint edge
                    // cannot erase a solid stroke.
                    d = std::max(d, v);
                }
            penX += int(face->glyph->advance.x >> 6);
        }
    }
    return m;
}

void Text::Draw(Image& img, float x, float y, float w, float h, const std::string& words, Colour fill, float border,
                Colour outline, float clipRight) const
{
    if (!m_ok || words.empty())
        return;
    const auto lines = SplitLines(words);
    const float room = 2 * border + 2;
    // First guess from the height alone, at 1.18 pixels per font pixel and line: one line in a
    // height of 100 with border 2 starts at 79.
    int px = std::max(6, int((h - room) / (lines.size() * 1.18f)));
    Mask m = Render(lines, px);
    while (px > 6 && (m.w + room > w || m.h + room > h))
    {
        // Shrinks by the worse of the two ratios and by at least 5%, so the loop must end. At 6
        // pixels it stops even if the words still overflow the box.
        px = std::max(6, int(px * std::min(0.95f, std::min((w - room) / m.w, (h - room) / m.h))));
        m = Render(lines, px);
    }
    const int ox = int(x + (w - m.w) / 2), oy = int(y + (h - m.h) / 2);
    const int b = int(std::ceil(border));
    auto at = [&](int mx, int my) {
        // Reads outside the mask count as empty, which lets the outline loop run past its edges.
        return mx < 0 || my < 0 || mx >= m.w || my >= m.h ? 0.0f : m.cover[size_t(my) * m.w + mx];
    };
    for (int my = -b; my < m.h + b; ++my)
        for (int mx = -b; mx < m.w + b; ++mx)
        {
            int px2 = ox + mx, py2 = oy + my;
            if (clipRight >= 0 && px2 >= clipRight)
                continue;
            if (b > 0)
            { // outline: the coverage dilated by a disc of `border`
                float o = 0;
                for (int dy = -b; dy <= b && o < 1; ++dy)
                    for (int dx = -b; dx <= b; ++dx)
                    {
                        float d = std::sqrt(float(dx * dx + dy * dy));
                        if (d > border + 0.5f)
                            continue;
                        // Offsets well inside the border count fully and those on its rim fade:
                        // with border 2, a distance of 1 weighs 1 and a distance of 2 weighs 0.5.
                        o = std::max(o, at(mx + dx, my + dy) * std::clamp(border + 0.5f - d, 0.0f, 1.0f));
                    }
                Blend(img, px2, py2, outline, o);
            }
        }
    // A separate pass after the whole outline, so that one glyph's outline never covers its
    // neighbour's fill.
    for (int my = 0; my < m.h; ++my)
        for (int mx = 0; mx < m.w; ++mx)
        {
            int px2 = ox + mx, py2 = oy + my;
            if (clipRight >= 0 && px2 >= clipRight)
                continue;
            Blend(img, px2, py2, fill, at(mx, my));
        }
}

} // namespace paint
