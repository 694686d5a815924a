#pragma once
// Skinned figures: a body of primitives on an eleven-bone skeleton, with the
// animations the game plays by name.
#include <string>
#include <vector>

#include "tools/models/Shapes.h"

namespace lmfgen
{

enum class HairStyle
{
    Bald,
    Short,
    Long,
    Bun,
    Pigtails,
    Spiky
};

enum class Hat
{
    None,
    Cap,
    Toque,
    Bucket,
    Straw,
    Bandana,
    Beanie
};

enum class Held
{
    Nothing,
    FishingRod,
    Spatula,
    Cleaver,
    Clipboard
};

struct Look
{
    Colour skin = SkinMid, hair = HairBrown, shirt = ClothBlue, sleeves = ColourCount, trousers = Denim,
           shoes = Leather, hatColour = ClothRed;
    HairStyle hairStyle = HairStyle::Short;
    Hat hat = Hat::None;
    Held held = Held::Nothing;
    float girth = 1.0f;  // body width and depth
    float height = 1.0f; // scales the whole figure
    bool skirt = false;  // a skirt over the legs, in the trouser colour
    bool apron = false;  // in `apronColour`
    Colour apronColour = White;
    bool basket = false; // a crop basket on the back
    bool beard = false;  // in the hair colour
    bool moustache = false;
    bool glasses = false;
    bool scarf = false; // in the hat colour
};

// The figure with the named animations (each a known motion; see Characters.cpp).
// A non-zero `size` stretches the rest pose to exactly that bounding box.
ModelDesc Humanoid(const Look& look, const std::vector<std::string>& animations, V3 size = {0, 0, 0});

// The names of every motion Humanoid knows.
const std::vector<std::string>& KnownAnimations();

} // namespace lmfgen
