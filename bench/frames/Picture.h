/*
 * Captures a frame as tightly packed RGB bytes, stores it in a minimal PNG and measures how two
 * such frames differ. Picture carries the pixels through every step: FromBackBuffer fills it from
 * OpenGL, WritePng wraps its rows in a zlib stream inside PNG chunks, and ReadPng undoes exactly
 * that wrapping. ComparePictures then takes two Pictures and returns the figures plus a third
 * Picture to look at. FromBackBuffer needs a current GL context and has to run before the buffers
 * are swapped; the rest is plain memory and file work.
 */
#pragma once
// RGB pictures of whole frames for the frame benchmark: read from the window,
// written and read back as PNG (uncompressed deflate blocks, so no library is
// needed; only files written here are read), and compared with a picture of
// the same view from another build.
//
//     Picture p = Picture::FromBackBuffer(1600, 900);
//     p.WritePng("Exterior.png");
//     Picture before;
//     if (before.ReadPng("old/Exterior.png"))
//         PictureDifference d = ComparePictures(before, p);  // d.picture shows where
#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The members depend on each other: rgb holds width * height * 3 bytes with no padding, and
// WritePng and ComparePictures index it by that rule without checking.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows top to bottom

    // The frame just drawn into the window (its back buffer still holds it).
    static Picture FromBackBuffer(int width, int height)
    {
        Picture p;
        p.width = width;
        p.height = height;
        std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 3);
        // GL pads rows to 4 bytes by default. A width of 1601 gives 4803 bytes a row, padded to
        // 4804, which would overrun the buffer and skew the picture. The setting stays in force
        // after the call.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        // GL rows run bottom to top.
        p.rgb.resize(rows.size());
        const std::size_t row = std::size_t(width) * 3;
        // Row 0 of the picture comes from the last GL row, 899 for a height of 900.
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.data() + row * std::size_t(height - 1 - y), row, p.rgb.data() + row * std::size_t(y));
        return p;
    }

    bool WritePng(const std::string& path) const
    {
        // Scanlines, each behind a filter byte 0 (none).
        const std::size_t row = std::size_t(width) * 3;
        std::vector<std::uint8_t> raw;
        raw.reserve((row + 1) * std::size_t(height));
        for (int y = 0; y < height; ++y)
        {
            raw.push_back(0);
            raw.insert(raw.end(), rgb.begin() + std::ptrdiff_t(row * std::size_t(y)),
                       rgb.begin() + std::ptrdiff_t(row * std::size_t(y + 1)));
        }
        // A zlib stream of stored blocks of at most 65535 bytes.
        std::vector<std::uint8_t> z = {0x78, 0x01};
        // At 1600 x 900 raw is 900 * 4801 = 4320900 bytes: 65 full blocks and a last one of 61125.
        // The raw.empty() test lets an empty picture through once, so that the stream still gets a
        // final block.
        for (std::size_t at = 0; at < raw.size() || raw.empty();)
        {
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            const bool last = at + n == raw.size();
            // Bit 0 marks the final block and the two type bits stay 0 for "stored". The length
            // follows low byte first, then its complement: 61125 is 0xEEC5, written C5 EE 3A 11.
            z.push_back(last ? 1 : 0);
            z.push_back(std::uint8_t(n & 0xFF));
            z.push_back(std::uint8_t(n >> 8));
            z.push_back(std::uint8_t(~n & 0xFF));
            z.push_back(std::uint8_t((~n >> 8) & 0xFF));
            z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
            at += n;
            if (last)
                break;
        }
        // The checksum covers the uncompressed scanlines, filter bytes included, and is
        // big-endian, unlike the block lengths.
        Put32(z, Adler32(raw));

        std::vector<std::uint8_t> ihdr;
        Put32(ihdr, std::uint32_t(width));
        Put32(ihdr, std::uint32_t(height));
        ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace

        std::ofstream out(path, std::ios::binary);
        static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.write(reinterpret_cast<const char*>(kSignature), 8);
        WriteChunk(out, "IHDR", ihdr);
        WriteChunk(out, "IDAT", z);
        WriteChunk(out, "IEND", {});
        // A path that cannot be opened leaves the stream failed, the writes do nothing, and this
        // returns false.
        return bool(out);
    }

    // Reads a PNG as WritePng writes it (8-bit RGB, stored blocks, filter 0).
    bool ReadPng(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.size() < 8)
            return false;
        std::vector<std::uint8_t> z;
        int w = 0, h = 0;
        // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. The CRC is
        // stepped over, not compared.
        for (std::size_t at = 8; at + 12 <= file.size();)
        {
            const std::uint32_t n = Get32(&file[at]);
            const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
            if (at + 12 + n > file.size())
                return false;
            const std::uint8_t* data = &file[at + 8];
            if (type == "IHDR")
            {
                // The length test comes first so that bytes 8 (bit depth) and 9 (colour type, 2
                // for RGB) exist.
                if (n < 13 || data[8] != 8 || data[9] != 2)
                    return false;
                w = int(Get32(data));
                h = int(Get32(data + 4));
            }
            else if (type == "IDAT")
                z.insert(z.end(), data, data + n);
            at += 12 + n;
        }
        const std::size_t row = std::size_t(w) * 3;
        std::vector<std::uint8_t> raw;
        // Starts behind the two-byte zlib header and stops at the final block, leaving the
        // Adler-32 behind it unread.
        for (std::size_t at = 2; at + 5 <= z.size();)
        {
            const bool last = z[at] & 1;
            if ((z[at] >> 1) & 3)
                return false; // a compressed block: not written here
            const std::size_t n = std::size_t(z[at + 1]) | std::size_t(z[at + 2]) << 8;
            at += 5;
            if (at + n > z.size())
                return false;
            raw.insert(raw.end(), z.begin() + std::ptrdiff_t(at), z.begin() + std::ptrdiff_t(at + n));
            at += n;
            if (last)
                break;
        }
        // This exact size match is what keeps the row slicing below within raw.
        if (w <= 0 || h <= 0 || raw.size() != (row + 1) * std::size_t(h))
            return false;
        // Failures up to here leave the Picture as it was. A nonzero filter byte below returns
        // false with the size set and rgb only partly filled, so use the contents only after true.
        width = w;
        height = h;
        rgb.clear();
        for (int y = 0; y < h; ++y)
        {
            const std::uint8_t* line = &raw[(row + 1) * std::size_t(y)];
            if (line[0] != 0)
                return false;
            rgb.insert(rgb.end(), line + 1, line + 1 + row);
        }
        return true;
    }

private:
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        v.insert(v.end(), {std::uint8_t(x >> 24), std::uint8_t(x >> 16), std::uint8_t(x >> 8), std::uint8_t(x)});
    }
    static std::uint32_t Get32(const std::uint8_t* p)
    {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
    // Reducing at every step keeps both sums below 65521, so each fits its 16-bit half of the
    // result. Empty data gives 1.
    static std::uint32_t Adler32(const std::vector<std::uint8_t>& data)
    {
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t x : data)
        {
            a = (a + x) % 65521;
            b = (b + a) % 65521;
        }
        return b << 16 | a;
    }
    // Returns the running register without the final inversion, which WriteChunk applies.
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu)
    {
        // Built once, on the first call: each entry is its index after eight steps of the
        // reflected CRC-32 polynomial.
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t{};
            for (std::uint32_t i = 0; i < 256; ++i)
            {
                std::uint32_t c = i;
                for (int k = 0; k < 8; ++k)
                    c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        for (std::size_t i = 0; i < n; ++i)
            crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
        return crc;
    }
    static void WriteChunk(std::ofstream& out, const char* type, const std::vector<std::uint8_t>& data)
    {
        std::vector<std::uint8_t> head;
        Put32(head, std::uint32_t(data.size()));
        out.write(reinterpret_cast<const char*>(head.data()), 4);
        // The CRC covers type and data but not the length, hence one joined buffer. type must have
        // at least four characters.
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        std::vector<std::uint8_t> crc;
        Put32(crc, Crc32(body.data(), body.size()) ^ 0xFFFFFFFFu);
        out.write(reinterpret_cast<const char*>(crc.data()), 4);
    }
};

struct PictureDifference
{
    double meanError = 0.0;    // mean absolute difference per channel, 0..255
    double changedShare = 0.0; // share of pixels whose largest channel difference exceeds the threshold
    int largest = 0;
    Picture picture; // the newer picture dimmed, changed pixels red by how much
};

inline PictureDifference ComparePictures(const Picture& before, const Picture& after, int threshold = 24)
{
    PictureDifference d;
    // Pictures of different size count as wholly different, and d.picture stays empty.
    if (before.width != after.width || before.height != after.height)
    {
        d.meanError = 255.0;
        d.changedShare = 1.0;
        d.largest = 255;
        return d;
    }
    d.picture = after;
    const std::size_t pixels = std::size_t(after.width) * std::size_t(after.height);
    std::uint64_t sum = 0, changed = 0;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        int most = 0;
        for (int c = 0; c < 3; ++c)
        {
            const int e = std::abs(int(before.rgb[i * 3 + c]) - int(after.rgb[i * 3 + c]));
            sum += std::uint64_t(e);
            most = std::max(most, e);
        }
        d.largest = std::max(d.largest, most);
        std::uint8_t* out = &d.picture.rgb[i * 3];
        // A third of the pixel's mean brightness: white gives 765 / 9 = 85. It is taken before out
        // is overwritten, as out points into the copy of after.
        const int grey = (out[0] + out[1] + out[2]) / 9;
        // A difference of exactly the threshold counts as unchanged here, though it still enters
        // the mean and the largest.
        if (most > threshold)
        {
            ++changed;
            // With the default threshold red starts at 128 + 25 = 153 and saturates from a
            // difference of 127 on, well above the dimmed greys of at most 85.
            out[0] = std::uint8_t(std::min(255, 128 + most));
            out[1] = out[2] = std::uint8_t(grey / 2);
        }
        else
            out[0] = out[1] = out[2] = std::uint8_t(grey);
    }
    d.meanError = pixels ? double(sum) / double(pixels * 3) : 0.0;
    d.changedShare = pixels ? double(changed) / double(pixels) : 0.0;
    return d;
}
