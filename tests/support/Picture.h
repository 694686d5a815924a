#pragma once
// What a test can see of a frame: the window's picture read back from the GL
// context, kept as a PNG file for a person to look at, and the measures that
// tell a picture a player can use from one a camera aimed at a wall or the sky
// gives.
//
//     Picture shot = Picture::FromWindow(1600, 900);
//     shot.WritePng(dir / "07_kitchen.png");
//     EXPECT_LT(shot.FlatShare(), Picture::kFlatShareLimit) << "07_kitchen";
//
// Rows run top to bottom, three bytes a pixel (red, green, blue).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Picture
{
    // Above this share of one colour a picture is one flat colour: a view at
    // a wall, the sky or a black screen. The game's scenes, menus and screens
    // stay below it (a view of the town with much sky comes nearest).
    static constexpr double kFlatShareLimit = 0.7;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The back buffer of the current GL context (after a swap the software
    // renderer leaves the presented frame there); empty at a zero size.
    static Picture FromWindow(int width, int height);
    // A PNG written with WritePng (or any 8-bit RGB PNG); empty when unreadable.
    static Picture ReadPng(const std::filesystem::path& path);
    bool WritePng(const std::filesystem::path& path) const;

    // The share, 0 to 1, of the pixels of one colour, counting its shades:
    // the most pixels whose colours fit in one cube of 3 x 3 x 3 cells of 8
    // levels a channel (so colours up to 8 levels apart always count
    // together, colours 24 or more apart never).
    double FlatShare() const;
    // The share of the pixels that differ from the other picture's by more
    // than `tolerance` in any channel; 1 when the sizes differ.
    double ChangedShare(const Picture& other, int tolerance = 8) const;
};
