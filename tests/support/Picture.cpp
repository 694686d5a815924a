/*
 * Takes the window's pixels from OpenGL, moves them to and from PNG files through libpng, and
 * measures them. Both ways of filling a picture end in the same layout: three bytes a pixel, no
 * padding between rows, top row first, which the writer and the measures index directly. A failed
 * read gives an empty picture and a failed write gives false. Capturing needs the window's GL
 * context to be current on the calling thread.
 */
#include "tests/support/Picture.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <png.h>

#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Window.h"

Picture Picture::OfWindow()
{
    Picture p;
    Platform::Window* window = GameWindow::Instance().hwnd;
    if (!window)
        return p;
    window->GetDrawableSize(&p.width, &p.height);
    // The size was written straight into p, so a fresh Picture goes back instead of one holding a
    // useless size.
    if (p.width <= 0 || p.height <= 0)
        return Picture{};
    const std::size_t row = static_cast<std::size_t>(p.width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(p.height));
    // GL pads rows to a multiple of 4 bytes by default, and the buffer has no room for that: a row
    // of 101 pixels is 303 bytes and would take 304, running past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgb.resize(bottomUp.size());
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, row 0
    // comes from source row 2.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(p.height - 1 - y), row,
                    p.rgb.data() + row * static_cast<std::size_t>(y));
    return p;
}

bool Picture::WritePng(const std::filesystem::path& path) const
{
    // Checked before the file is opened, so a picture whose fields disagree does not truncate an
    // existing file.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports a failure by a long jump back here.
    if (ok && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 6);
        png_write_info(png, info);
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgb.data() + row * static_cast<std::size_t>(y)));
        png_write_end(png, nullptr);
    }
    else
        ok = false;
    // Reached after success and after a jump alike, so libpng's memory is released either way.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so that the file is closed even when ok is false; a failure to flush the
    // last bytes also gives false.
    return std::fclose(file) == 0 && ok;
}

Picture Picture::ReadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // Must be set before the size is computed: PNG_IMAGE_SIZE depends on it, and it makes libpng
    // convert the file's own format to RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

double Picture::FlatShare() const
{
    const std::size_t pixels = rgb.size() / 3;
    if (pixels == 0)
        return 0.0;
    // Colours on a grid of 8 levels a channel; the fullest block of 3 x 3 x 3
    // neighbouring cells holds a flat colour with its shading and gradient.
    constexpr int kCells = 32;
    std::vector<std::uint32_t> cells(kCells * kCells * kCells, 0);
    // The highest cell, 31 in each channel, gives (31 * 32 + 31) * 32 + 31 = 32767, the last of
    // the 32768 counters.
    auto cell = [](int r, int g, int b) { return (r * kCells + g) * kCells + b; };
    for (std::size_t i = 0; i < pixels; ++i)
        ++cells[cell(rgb[3 * i] / 8, rgb[3 * i + 1] / 8, rgb[3 * i + 2] / 8)];
    std::size_t most = 0;
    for (int r = 0; r < kCells; ++r)
        for (int g = 0; g < kCells; ++g)
            for (int b = 0; b < kCells; ++b)
            {
                if (cells[cell(r, g, b)] == 0)
                    continue;
                std::size_t block = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dg = -1; dg <= 1; ++dg)
                        for (int db = -1; db <= 1; ++db)
                        {
                            // Cells at the edge have fewer neighbours. Without the range check, a
                            // blue of -1 would land on blue 31 of the previous green row.
                            const int nr = r + dr, ng = g + dg, nb = b + db;
                            if (nr >= 0 && nr < kCells && ng >= 0 && ng < kCells && nb >= 0 && nb < kCells)
                                block += cells[cell(nr, ng, nb)];
                        }
                most = std::max(most, block);
            }
    return static_cast<double>(most) / static_cast<double>(pixels);
}

double Picture::ChangedShare(const Picture& other, int tolerance) const
{
    if (width != other.width || height != other.height || rgb.size() != other.rgb.size())
        return 1.0;
    const std::size_t pixels = rgb.size() / 3;
    if (pixels == 0)
        return 0.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int{rgb[3 * i + c]} - int{other.rgb[3 * i + c]}) > tolerance)
            {
                // A pixel counts once however many channels differ. At a tolerance of 8, 100
                // against 108 is unchanged and 100 against 109 is changed.
                ++changed;
                break;
            }
    return static_cast<double>(changed) / static_cast<double>(pixels);
}
