#pragma once
// The window's last presented frame, kept as 8-bit RGB with the top row
// first, and written as a PNG file that a person (or the file viewer of a
// review) can open.
#include <filesystem>
#include <vector>

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width * height * 3, top row first

    // The game window's drawable as the last frame left it (the software
    // renderer's swap leaves the back buffer holding the presented frame).
    // Empty without a window.
    static Picture OfWindow();

    // Creates the folder; false when the file could not be written.
    bool WritePng(const std::filesystem::path& path) const;
};
