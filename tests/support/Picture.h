#pragma once
// The window's last presented frame, kept as 8-bit RGB with the top row
// first, and written as a PNG file that a person (or the file viewer of a
// review) can open; with the measures that tell a picture a player can use
// from one a camera aimed at a wall or the sky gives.
//
//     const Picture shot = Picture::OfWindow();
//     shot.WritePng(dir / "07_kitchen.png");
//     EXPECT_LE(shot.FlatShare(), Picture::kFlatShareLimit) << "07_kitchen";
#include <filesystem>
#include <vector>

struct Picture
{
    // Above this share of one colour (FlatShare) a picture is one flat
    // colour: a view at a wall, the sky or a black screen. The game's scenes,
    // menus and screens stay below it (a view of the town with much sky
    // comes nearest).
    static constexpr double kFlatShareLimit = 0.7;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width * height * 3, top row first

    bool Empty() const { return width <= 0 || height <= 0; }

    // The game window's drawable as the last frame left it (the software
    // renderer's swap leaves the back buffer holding the presented frame).
    // Empty without a window.
    static Picture OfWindow();

    // Creates the folder; false when the file could not be written.
    bool WritePng(const std::filesystem::path& path) const;
    // An 8-bit PNG read back as RGB; empty when unreadable.
    static Picture ReadPng(const std::filesystem::path& path);

    // The share, 0 to 1, of the pixels of one colour, counting its shades:
    // the most pixels whose colours fit in one cube of 3 x 3 x 3 cells of 8
    // levels a channel (so colours up to 8 levels apart always count
    // together, colours 24 or more apart never).
    double FlatShare() const;
    // The share of the pixels that differ from the other picture's by more
    // than `tolerance` in any channel; 1 when the sizes differ.
    double ChangedShare(const Picture& other, int tolerance = 8) const;
};
