#pragma once
// The window's picture as the player sees it, for tests that look: read back
// from the frame just shown, kept as PNG, and asked how much of it one flat
// colour covers.
//
//     Picture p = Picture::FromWindow();
//     p.SavePng(dir / "farm_gate.png");
//     EXPECT_LT(p.LargestFlatShare(), 0.8);
#include <cstdint>
#include <filesystem>
#include <vector>

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows top to bottom, three bytes a pixel

    // The back buffer after the frame was presented (the software renderer's
    // swap leaves it holding the frame); empty without a window.
    static Picture FromWindow();

    // An uncompressed PNG (stored deflate blocks): no library needed, the
    // files stay in the build folder. False when the file could not be written.
    bool SavePng(const std::filesystem::path& path) const;

    // The share of pixels (0 to 1) of the most common colour, each channel
    // taken to 16 levels so that dithering and shading steps count as one.
    double LargestFlatShare() const;
};
