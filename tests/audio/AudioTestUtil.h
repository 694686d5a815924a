/*
 * Builds throwaway input for audio tests: a silent driver, a new empty folder for each call, and
 * sound files written byte by byte, so no recorded asset is needed. The functions share no state;
 * the folder counter belongs to one of them.
 */
#pragma once
// Sound folders for the audio tests: a fresh temporary folder with tiny WAV
// files written by the test, and SDL's dummy driver.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AudioTest
{
    // The last argument, 0, keeps a driver that the environment already names.
    inline void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    inline std::filesystem::path FreshFolder(const std::string& tag)
    {
        static int counter = 0;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("hw_audio_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can come round again, so leftovers under the same name are cleared first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // 16-bit mono PCM at 22050 Hz.
    inline void WriteWav(const std::filesystem::path& path, double seconds)
    {
        const std::uint32_t rate = 22050;
        const std::uint32_t n = static_cast<std::uint32_t>(seconds * rate);
        std::ofstream f(path, std::ios::binary);
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        f.write("RIFF", 4);
        // RIFF sizes leave out the 8 bytes of tag and size: 0.05 seconds give 1102 samples, so
        // 2204 data bytes and 2240 here.
        put(36 + n * 2, 4);
        f.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(rate, 4);
        put(rate * 2, 4);
        put(2, 2);
        put(16, 2);
        f.write("data", 4);
        put(n * 2, 4);
        for (std::uint32_t i = 0; i < n; ++i)
            put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))), 2);
    }

    inline void WriteText(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
}
