#include "tests/support/Picture.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <unordered_map>

#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Window.h"

namespace
{
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::ofstream& file, const char* type, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> chunk;
    PutBig(chunk, static_cast<std::uint32_t>(body.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    PutBig(chunk, Crc(chunk.data() + 4, chunk.size() - 4));
    file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}
} // namespace

Picture Picture::FromWindow()
{
    Picture p;
    Platform::Window* window = GameWindow::Instance().hwnd;
    if (!window)
        return p;
    window->GetDrawableSize(&p.width, &p.height);
    if (p.width <= 0 || p.height <= 0)
        return Picture{};
    const std::size_t row = static_cast<std::size_t>(p.width) * 3;
    std::vector<std::uint8_t> upsideDown(row * static_cast<std::size_t>(p.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, upsideDown.data());
    p.rgb.resize(upsideDown.size());
    // GL rows run bottom to top.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(upsideDown.data() + row * static_cast<std::size_t>(p.height - 1 - y), row,
                    p.rgb.data() + row * static_cast<std::size_t>(y));
    return p;
}

bool Picture::SavePng(const std::filesystem::path& path) const
{
    if (width <= 0 || height <= 0)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary);
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);

    std::vector<std::uint8_t> header;
    PutBig(header, static_cast<std::uint32_t>(width));
    PutBig(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filter set 0, no interlace
    Chunk(file, "IHDR", header);

    // Each row begins with filter type 0 (none).
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * y),
                   rgb.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0;)
    {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last)
            break;
    }
    PutBig(z, (b << 16) | a);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", {});
    return static_cast<bool>(file);
}

double Picture::LargestFlatShare() const
{
    const std::size_t pixels = rgb.size() / 3;
    if (pixels == 0)
        return 0.0;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const std::uint32_t key =
            (std::uint32_t(rgb[i * 3] >> 4) << 8) | (std::uint32_t(rgb[i * 3 + 1] >> 4) << 4) | (rgb[i * 3 + 2] >> 4);
        most = std::max(most, ++counts[key]);
    }
    return static_cast<double>(most) / static_cast<double>(pixels);
}
