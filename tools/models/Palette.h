/*
 * Ties a colour's name to a cell of the shared palette texture. A Colour is both the index of its
 * RGB value in kPaletteRgb and, through PaletteUv, the place a vertex samples. The image painter
 * must use the same row-by-row cell order, or models would show the wrong colours.
 */
#pragma once
// The one palette every generated model paints with: a 16 x 16 grid of flat
// colours in "Palette.dds", each model vertex pointing at the centre of a cell.
#include <array>
#include <cstdint>

namespace lmfgen
{

// The values count up from 0 and index kPaletteRgb, so a new colour needs its RGB value at the
// same position in the table. ColourCount must stay last.
enum Colour : unsigned
{
    // People
    SkinLight,
    SkinMid,
    SkinTan,
    SkinDark,
    HairBrown,
    HairBlack,
    HairBlonde,
    HairRed,
    HairGrey,
    Lips,
    EyeDark,
    White,
    Cream,
    Black,
    // Cloth
    ClothBlue,
    ClothNavy,
    ClothRed,
    ClothGreen,
    ClothDarkGreen,
    ClothYellow,
    ClothOrange,
    ClothPurple,
    ClothPink,
    ClothTeal,
    ClothGrey,
    ClothBrown,
    Denim,
    Leather,
    // Food
    OnionSkin,
    OnionFlesh,
    CarrotOrange,
    LeafGreen,
    GingerSkin,
    GingerFlesh,
    SpringGreen,
    SpringWhite,
    FishScale,
    FishBelly,
    FishFlesh,
    ChickenRaw,
    ChickenSkin,
    BeefRed,
    BeefFat,
    Bone,
    SaltWhite,
    PepperGrey,
    SugarPink,
    // Materials
    WoodLight,
    WoodMid,
    WoodDark,
    Steel,
    IronDark,
    Copper,
    Brick,
    Stone,
    StoneDark,
    RoofRed,
    RoofBlue,
    RoofGreen,
    Glass,
    Soil,
    SoilDark,
    Grass,
    Straw,
    Charcoal,
    Ember,
    Flame,
    Plaster,
    Canvas,
    Rope,
    Gold,
    HullRed,
    Rust,
    Plank,
    ColourCount
};

constexpr unsigned kPaletteCells = 16; // per side
constexpr unsigned kPaletteCellPixels = 4;

// RGB of each colour, in the order above.
inline constexpr uint32_t kPaletteRgb[] = {
    0xf2cfb0, 0xd9a47c, 0xb87a52, 0x7a4a2e, 0x6b4226, 0x221a16, 0xe8c766, 0xb8482a, 0xa8a4a0, 0xc0606a, 0x1e1a20,
    0xf6f4ee, 0xeee2c4, 0x18181c, 0x3a6ec4, 0x23305c, 0xc43a32, 0x3c9a48, 0x24603a, 0xe8c43a, 0xe07a2a, 0x7a4aa8,
    0xe08ab0, 0x2a9a98, 0x8a8c90, 0x7a5232, 0x4a6690, 0x5a3a22, 0xc89a4a, 0xf2e8d6, 0xee7a1c, 0x4aa83a, 0xc6a06a,
    0xf0dc8a, 0x6cc048, 0xeef2dc, 0x8aa2b8, 0xdce6ea, 0xf09a84, 0xf2b8a8, 0xe0a86a, 0xb8302e, 0xf2e0d8, 0xf0ece0,
    0xfafafa, 0x3a3a3e, 0xf2c8d8, 0xcfa06c, 0x9a6a3c, 0x5e3c22, 0xb4bcc4, 0x3c3e44, 0xb8683a, 0xa84a36, 0x9a968e,
    0x5e5c58, 0xb0402e, 0x3a5a8a, 0x4a7a3a, 0xa8d4e8, 0x7a5434, 0x4a3220, 0x5aa03a, 0xe2c66a, 0x2a2624, 0xe0502a,
    0xffb02a, 0xeae0cc, 0xe6e0d0, 0xb09a6a, 0xe8b830, 0x9a2a24, 0x9a5a30, 0xb48a58};
// Catches a missing or extra value at compile time, but not two values in swapped order.
static_assert(sizeof kPaletteRgb / sizeof kPaletteRgb[0] == ColourCount, "one RGB value per colour");

// Aims at the cell's centre, so texture filtering has half a cell of margin on each side. Denim is
// 26: column 10, row 1, which gives (10.5 / 16, 1.5 / 16) = (0.65625, 0.09375).
inline std::array<float, 2> PaletteUv(Colour c)
{
    const float n = float(kPaletteCells);
    return {(float(unsigned(c) % kPaletteCells) + 0.5f) / n, (float(unsigned(c) / kPaletteCells) + 0.5f) / n};
}

} // namespace lmfgen
