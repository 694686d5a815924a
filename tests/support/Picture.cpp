#include "tests/support/Picture.h"

#include <GL/glew.h>
#include <png.h>
#include <algorithm>
#include <cstdlib>

Picture Picture::FromWindow(int width, int height)
{
    Picture picture;
    if (width <= 0 || height <= 0)
        return picture;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> upward(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, upward.data());
    // GL rows run bottom to top.
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(upward.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(upward.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    picture.rgb.data() + row * static_cast<std::size_t>(y));
    return picture;
}

Picture Picture::ReadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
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

bool Picture::WritePng(const std::filesystem::path& path) const
{
    if (Empty() || rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A test writes many large pictures: speed before size.
    image.flags = PNG_IMAGE_FLAG_FAST;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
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
                ++changed;
                break;
            }
    return static_cast<double>(changed) / static_cast<double>(pixels);
}
