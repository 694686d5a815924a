#include "tests/support/Picture.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdio>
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
    if (p.width <= 0 || p.height <= 0)
        return Picture{};
    const std::size_t row = static_cast<std::size_t>(p.width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(p.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgb.resize(bottomUp.size());
    for (int y = 0; y < p.height; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(p.height - 1 - y), row,
                    p.rgb.data() + row * static_cast<std::size_t>(y));
    return p;
}

bool Picture::WritePng(const std::filesystem::path& path) const
{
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
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}
