/*
 * Draws images from formulas and constants alone: water offset and normal maps that share one
 * height function, sky cube faces, test patterns and a loading-screen sheet. The public functions
 * each fill a new Image through Image::Set, directly or by way of the shape helpers, and return it
 * by value. Set clamps the colours but not the position, so the loops and helpers must stay inside
 * the image. LoadingSheet also hands back the rectangles it drew, so its drawing and its frame
 * list must be changed together.
 */
#include "Images.h"

#include <algorithm>
#include <cmath>

namespace content
{
namespace
{
constexpr float kPi = 3.14159265f;

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// A smooth, tileable height field: a sum of sines with whole periods over the tile.
float Waves(float u, float v)
{
    // The whole-number factors of u and v make the sum repeat with period 1. The weights add up to
    // 1, so the result stays within -1..1, which the byte mapping in WaterDudv relies on.
    return 0.35f * std::sin(2 * kPi * (2 * u + v)) + 0.25f * std::sin(2 * kPi * (3 * v - u)) +
           0.2f * std::sin(2 * kPi * (5 * u + 4 * v)) + 0.2f * std::sin(2 * kPi * (7 * v + 2 * u));
}

// The rectangle is not clipped, so callers must keep it inside the image; x0 + w and y0 + h are
// exclusive.
void FillRect(Image& img, int x0, int y0, int w, int h, int r, int g, int b, int a = 255)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.Set(x, y, r, g, b, a);
}

// Unlike FillRect, this skips pixels outside the image, so a disc may overlap the border.
void Disc(Image& img, float cx, float cy, float rad, int r, int g, int b, int a = 255)
{
    for (int y = int(cy - rad); y <= int(cy + rad); ++y)
        for (int x = int(cx - rad); x <= int(cx + rad); ++x)
        {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            // The distance is measured from the pixel centre, hence the half.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= rad * rad)
                img.Set(x, y, r, g, b, a);
        }
}
} // namespace

Image WaterDudv(int size)
{
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // Swapping and shifting the coordinates gives the second channel a different pattern;
            // constant shifts do not disturb the tiling.
            float du = Waves(u, v), dv = Waves(v + 0.37f, u + 0.11f);
            // Maps -1..1 onto bytes: -1 becomes 0, 0 becomes 127 and 1 becomes 254 after
            // truncation.
            img.Set(x, y, int(127.5f + 127.f * du), int(127.5f + 127.f * dv), 0);
        }
    return img;
}

Image WaterNormals(int size)
{
    Image img(size, size);
    const float e = 1.0f / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // A central difference: the samples lie 2 / size apart, so multiplying by 0.5 * size
            // divides by that distance. The factor 0.02 flattens the slope. At the border u + e
            // passes 1, which is harmless because Waves repeats.
            float hx = (Waves(u + e, v) - Waves(u - e, v)) * 0.5f * size * 0.02f;
            float hy = (Waves(u, v + e) - Waves(u, v - e)) * 0.5f * size * 0.02f;
            // The normal of a height field leans against its slope; a flat spot gives (0, 0, 1),
            // stored as 127, 127, 254.
            float nx = -hx, ny = -hy, nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len, ny /= len, nz /= len;
            img.Set(x, y, int(127.5f + 127.f * nx), int(127.5f + 127.f * ny), int(127.5f + 127.f * nz));
        }
    return img;
}

Image SkyFace(int face, int size)
{
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Pixel centres map to -1..1 across the face; with size 4 the first one is at -0.75.
            float sc = (x + 0.5f) / size * 2 - 1, tc = (y + 0.5f) / size * 2 - 1;
            float d[3];
            switch (face)
            {
            case 0:
                d[0] = 1, d[1] = -tc, d[2] = -sc;
                break;
            case 1:
                d[0] = -1, d[1] = -tc, d[2] = sc;
                break;
            case 2:
                d[0] = sc, d[1] = 1, d[2] = tc;
                break;
            case 3:
                d[0] = sc, d[1] = -1, d[2] = -tc;
                break;
            case 4:
                d[0] = sc, d[1] = -tc, d[2] = 1;
                break;
            default:
                d[0] = -sc, d[1] = -tc, d[2] = -1;
                break;
            }
            float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // The colour depends only on the height of the unit direction, not on the face, so
            // neighbouring faces agree along their shared edges.
            float up = d[1] / len;
            float r, g, b;
            if (up >= 0)
            { // horizon haze to a deep zenith blue
                // An exponent below 1 makes the haze fade quickly: at up = 0.1, t is already about
                // 0.25.
                float t = std::pow(up, 0.6f);
                r = Mix(185, 60, t), g = Mix(212, 120, t), b = Mix(240, 215, t);
            }
            else
            { // dark meadow below the horizon
                // The ground reaches its darkest colour at up = -0.25 and keeps it below that.
                float t = std::min(1.0f, -up * 4);
                r = Mix(150, 70, t), g = Mix(170, 95, t), b = Mix(150, 60, t);
            }
            img.Set(x, y, int(r), int(g), int(b));
        }
    return img;
}

Image Checker(int size, int cells)
{
    Image img(size, size);
    // With more cells than pixels the division gives 0, so the cell is kept at 1 pixel or more to
    // avoid dividing by zero below.
    int cell = std::max(1, size / cells);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            bool on = ((x / cell) + (y / cell)) % 2 == 0;
            img.Set(x, y, on ? 240 : 30, on ? 240 : 30, on ? 240 : 30);
        }
    return img;
}

Image Gradient(int width, int height)
{
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.Set(x, y, 255 * x / std::max(1, width - 1), 255 * y / std::max(1, height - 1), 128,
                    255 - 255 * x / std::max(1, width - 1));
    return img;
}

Image AlphaDisc(int size)
{
    Image img(size, size);
    // The radius leaves a margin of pixels that are never written and so keep alpha 0.
    Disc(img, size / 2.0f, size / 2.0f, size * 0.45f, 255, 200, 80, 255);
    return img;
}

Image LoadingSheet(std::vector<SheetFrame>& frames)
{
    Image img(512, 512);
    frames.clear();
    // Three splash images, 16:9, each a hearth motif on its own colour.
    const int splashColour[3][3] = {{40, 28, 24}, {24, 36, 52}, {30, 48, 30}};
    const int splashPos[3][2] = {{0, 0}, {256, 0}, {0, 144}};
    for (int i = 0; i < 3; ++i)
    {
        int x0 = splashPos[i][0], y0 = splashPos[i][1];
        FillRect(img, x0, y0, 256, 144, splashColour[i][0], splashColour[i][1], splashColour[i][2]);
        FillRect(img, x0 + 88, y0 + 96, 80, 24, 120, 70, 40); // hearth stones
        // The flame shrinks and turns yellower per splash: radius 26, 23, 20 with green 150, 180,
        // 210. The paler disc must follow it to stay on top.
        Disc(img, x0 + 128.f, y0 + 78.f, 26.f - i * 3, 250, 150 + 30 * i, 40);
        Disc(img, x0 + 128.f, y0 + 84.f, 12.f, 255, 230, 140);
        frames.push_back({"Splash_Logo%" + std::to_string(i), x0, y0, 256, 144});
    }
    // Loading animation: eight frames (2:1) of a ring of dots with one lit.
    for (int f = 0; f < 8; ++f)
    {
        // Eight cells of 64 fill the 512-pixel width, just under the splashes, which end at row
        // 288.
        int x0 = f * 64, y0 = 288;
        FillRect(img, x0, y0, 64, 32, 0, 0, 0, 0);
        for (int d = 0; d < 8; ++d)
        {
            // Dots sit 45 degrees apart; y grows downwards, so the lit one moves clockwise from
            // frame to frame. Ring radius 11 plus dot radius 3.5 fits the half-height of 16.
            float a = d * 2 * kPi / 8;
            bool lit = d == f;
            Disc(img, x0 + 32 + 11 * std::cos(a), y0 + 16 + 11 * std::sin(a), lit ? 3.5f : 2.5f, lit ? 255 : 140,
                 lit ? 210 : 120, lit ? 90 : 100, 255);
        }
        frames.push_back({"LoadingScreen%" + std::to_string(f), x0, y0, 64, 32});
    }
    // Flavour pictures (2:1): a pot, a loaf and a leaf, drawn as simple shapes.
    const int flavour[3][3] = {{200, 80, 60}, {210, 160, 90}, {90, 170, 80}};
    for (int f = 0; f < 3; ++f)
    {
        int x0 = f * 128, y0 = 352;
        FillRect(img, x0, y0, 128, 64, 0, 0, 0, 0);
        Disc(img, x0 + 64.f, y0 + 34.f, 22.f, flavour[f][0], flavour[f][1], flavour[f][2]);
        FillRect(img, x0 + 40, y0 + 52, 48, 6, 60, 40, 30);
        frames.push_back({"LoadingScreenFlavour%" + std::to_string(f), x0, y0, 128, 64});
    }
    return img;
}

} // namespace content
