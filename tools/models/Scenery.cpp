// Kitchen stations, furniture, farm patches, the town's buildings at each
// restoration stage, and the harbour.
#include "tools/models/Props.h"

namespace lmfgen
{
namespace
{

// The legs stand from y = 0 up to `height`, centred on the four corners (±hx, ±hz). The value r is
// half a leg's thickness, so the feet reach r beyond those corners.
void Legs(Shapes& s, Colour c, float hx, float hz, float height, float r)
{
    for (float x : {-hx, hx})
        for (float z : {-hz, hz})
            s.Box(c, {r, height / 2, r}, At(x, height / 2, z));
}

// A table of half sizes (hx, hz), top at `height`.
void Table(Shapes& s, Colour top, Colour legs, float hx, float hz, float height, float thick = 5)
{
    // Box takes half sizes, hence the halved thickness. For height 90 and thickness 5 the top
    // fills y = 85 to 90 and the legs end at 85. Legs and rails are inset, so hx has to stay above
    // 8 for the rails to have any length.
    s.Box(top, {hx, thick / 2, hz}, At(0, height - thick / 2, 0));
    Legs(s, legs, hx - 6, hz - 6, height - thick, 3.5f);
    s.Box(legs, {hx - 8, 2, 1.5f}, At(0, height * 0.25f, hz - 6));
    s.Box(legs, {hx - 8, 2, 1.5f}, At(0, height * 0.25f, -hz + 6));
}

// The cylinder is turned to run along +z from `at`, so `at` belongs on the front face of the
// appliance.
void Knob(Shapes& s, V3 at)
{
    s.Cylinder(Black, 3, 3, 2.5f, Along(at, {0, 0, 1}), 10);
}

// Walls of half sizes (hx, h, hz) standing on y = 0, with a door and windows on +z.
void House(Shapes& s, Colour wall, Colour trim, Colour roof, float hx, float h, float hz, bool broken, bool lit = false)
{
    // The proportions follow the three half sizes, so one routine serves the town houses and both
    // shops. The door, windows and roof scale with hx and h, while the footing, posts and trim
    // keep fixed widths.
    s.Box(wall, {hx, h / 2, hz}, At(0, h / 2, 0));
    s.Box(StoneDark, {hx + 6, 12, hz + 6}, At(0, 12, 0)); // footing
    // Door and windows sit just proud of the front wall.
    const float front = hz + 1.5f;
    // With hx = 300 and h = 460 the door is 84 wide and 276 tall, starting at y = 0. The lintel
    // begins one unit below the door's top, so no gap opens between them.
    s.Box(broken ? WoodDark : WoodMid, {hx * 0.14f, h * 0.3f, 2}, At(0, h * 0.3f, front));
    s.Box(trim, {hx * 0.17f, 5, 2.5f}, At(0, h * 0.6f + 4, front));
    for (float x : {-hx * 0.58f, hx * 0.58f})
    {
        // Broken is tested first, so a ruined house has dark windows even if lit is set. With hx =
        // 300 the panes are centred at x = ±174 and are 96 wide, well clear of the door.
        s.Box(broken ? Charcoal : (lit ? ClothYellow : Glass), {hx * 0.16f, h * 0.14f, 2}, At(x, h * 0.55f, front));
        s.Box(trim, {hx * 0.19f, 4, 3}, At(x, h * 0.55f - h * 0.14f - 2, front));
        if (broken)
            s.Box(WoodDark, {hx * 0.2f, 3, 3}, At(x, h * 0.55f, front + 1.5f) * TurnZ(25));
    }
    // Corner posts.
    for (float x : {-hx, hx})
        for (float z : {-hz, hz})
            s.Box(trim, {6, h / 2, 6}, At(x, h / 2, z));
    // Roof: a prism over the walls, with a hole when broken.
    const float rh = h * 0.55f;
    // The roof starts at the top of the walls and overhangs them by 25 at the sides and 20 at
    // front and back. Its height is 0.55 of the wall height, so a wall of 300 carries a roof of
    // 165.
    s.Prism(roof, hx + 25, rh, hz + 20, At(0, h, 0));
    s.Box(trim, {hx + 27, 4, hz + 22}, At(0, h + 2, 0));
    if (broken)
        s.Box(Charcoal, {hx * 0.3f, 2, hz * 0.35f}, At(hx * 0.35f, h + rh * 0.45f, hz * 0.3f) * TurnZ(-28));
    // For walls of h = 300 the chimney spans y = 359 to 439, so its foot starts inside the roof
    // and no gap shows along the slope.
    s.Box(Brick, {14, 40, 14}, At(hx * 0.5f, h + rh * 0.6f, -hz * 0.3f)); // chimney
}

// Here z is the edge at the wall and the awning reaches `depth` out along +z. Eight strips share
// the width 2 * hx: with hx = 280 each is 70 wide, with centres from -245 to 245. Strip 0 takes
// colour b, then the two alternate. Each strip tilts about its own centre, which lies half of
// `depth` out from z.
void Awning(Shapes& s, Colour a, Colour b, float hx, float y, float z, float depth)
{
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i)
    {
        const float w = 2 * hx / float(stripes);
        s.Box(i % 2 ? a : b, {w / 2, 2, depth / 2}, At(-hx + w * (float(i) + 0.5f), y, z + depth / 2) * TurnX(18));
    }
}

void Sign(Shapes& s, Colour board, Colour letters, V3 at, float hw, float hh)
{
    // The five bars stand in for letters. They are centred 3.5 in front of the board's middle and
    // are 2 deep, while the board's face is at 3, so they sink in by 0.5 and stand out by 1.5. For
    // hw = 150 they sit at x = -105, -52.5, 0, 52.5 and 105.
    s.Box(board, {hw, hh, 3}, At(at));
    for (int i = 0; i < 5; ++i)
        s.Box(letters, {hw * 0.07f, hh * 0.5f, 1}, At(at + V3{-hw * 0.7f + float(i) * hw * 0.35f, 0, 3.5f}));
}

void Rows(Shapes& s, float half, int rows, const std::function<void(V3)>& plant, int perRow)
{
    for (int r = 0; r < rows; ++r)
    {
        // Rows are spread from -0.8 to 0.8 of `half`: with half = 150 and five rows, z is -120,
        // -60, 0, 60 and 120. Both rows and perRow must be at least 2, since each spacing divides
        // by the count less one.
        const float z = -half * 0.8f + 1.6f * half * float(r) / float(rows - 1);
        s.Box(SoilDark, {half * 0.9f, 3, 14}, At(0, 13, z));
        for (int i = 0; i < perRow; ++i)
        {
            // The plants use the same spread as the rows, then a shift of -2 to 2 that depends
            // only on row and index, so the lines look uneven but come out the same each run. In
            // row 1, plant 2 is shifted by (7 + 6) % 5 - 2 = 1. The height 16 is the top of the
            // soil ridge, which is centred at 13 with half height 3.
            const float x = -half * 0.8f + 1.6f * half * float(i) / float(perRow - 1);
            plant({x + float((r * 7 + i * 3) % 5) - 2, 16, z});
        }
    }
}

// Draws one bed and frame for each planted crop and calls `plant` once per spot, 5 rows of 6. Make
// then stretches the bed and plants together to `size`, so a taller crop also squeezes the soil
// and the frame.
NamedModel Patch(const std::string& file, V3 size, const std::function<void(Shapes&, V3)>& plant)
{
    return Make(
        file,
        [&](Shapes& s) {
            s.Box(Soil, {150, 6, 150}, At(0, 6, 0));
            s.Box(WoodDark, {152, 7, 4}, At(0, 7, 150));
            s.Box(WoodDark, {152, 7, 4}, At(0, 7, -150));
            s.Box(WoodDark, {4, 7, 152}, At(150, 7, 0));
            s.Box(WoodDark, {4, 7, 152}, At(-150, 7, 0));
            Rows(
                s, 150, 5, [&](V3 p) { plant(s, p); }, 6);
        },
        size);
}

void Cloud(Shapes& s, float scale)
{
    const V3 puffs[] = {{0, 0, 0}, {60, -10, 10}, {-60, -12, -5}, {25, 25, 0}, {-30, 18, 10}, {100, -20, 0}};
    const float radii[] = {60, 45, 48, 40, 38, 30};
    // Scaling both the offsets and the radii keeps the cloud's shape at any scale. The loop bound
    // must match the lengths of the two arrays, which are read in pairs.
    for (int i = 0; i < 6; ++i)
        s.Sphere(White, {radii[i] * scale, radii[i] * 0.8f * scale, radii[i] * scale}, At(puffs[i] * scale), 6, 10);
}

} // namespace

// These models pass no size to Make, so the numbers below are their final dimensions. Where parts
// meet they often overlap by a unit or two, which hides the joints.
std::vector<NamedModel> StationModels()
{
    std::vector<NamedModel> out;
    out.push_back(Make("Stove.lmf", [](Shapes& s) {
        s.Box(IronDark, {70, 43, 40}, At(0, 43, 0));
        s.Box(Steel, {72, 3, 42}, At(0, 89, 0));
        for (float x : {-35.0f, 35.0f})
        {
            s.Cylinder(Black, 20, 20, 2, At(x, 92, 0), 16);
            // The copper disc is 0.4 taller than the black ring around it, so it shows through the
            // ring's top instead of sharing its surface.
            s.Cylinder(Copper, 12, 12, 2.4f, At(x, 92, 0), 16);
            Knob(s, {x, 75, 40});
        }
        s.Box(Steel, {50, 22, 1.5f}, At(0, 38, 41)); // oven door
        s.Box(Glass, {30, 10, 1}, At(0, 42, 42.2f));
        s.Rod(Steel, {-35, 64, 44}, {35, 64, 44}, 1.5f);
        s.Box(Black, {70, 3, 38}, At(0, 3, 0));
    }));
    out.push_back(Make("FryingPan.lmf", [](Shapes& s) {
        // The pan's centre is x = 0; the handle runs out along -x.
        s.Cylinder(IronDark, 32, 40, 9, {}, 20);
        s.Cylinder(Charcoal, 36, 36, 0.6f, At(0, 1.2f, 0), 20);
        // The handle is two rods that meet at (-52, 9, 0), so moving one end means moving the
        // other.
        s.Rod(IronDark, {-38, 7, 0}, {-52, 9, 0}, 2.2f);
        s.Rod(WoodDark, {-52, 9, 0}, {-82, 12, 0}, 3.2f, 2.8f);
    }));
    out.push_back(Make("ChoppingTable.lmf", [](Shapes& s) {
        Table(s, WoodMid, WoodDark, 100, 45, 90);
        s.Box(WoodLight, {60, 2.5f, 32}, At(0, 92.5f, 0));
        s.Box(WoodDark, {98, 2, 43}, At(0, 28, 0)); // lower shelf
    }));
    out.push_back(Make("IngredientsTable.lmf", [](Shapes& s) {
        Table(s, WoodMid, WoodDark, 90, 65, 90);
        s.Box(ClothRed, {80, 0.6f, 55}, At(0, 90.3f, 0));
        // The six dishes form a grid with x = -50, 0 and 50; the first three stand at z = -25 and
        // the rest at 25. They start at y = 90.6, just under the top of the cloth at 90.9, so no
        // gap shows.
        for (int i = 0; i < 6; ++i)
            s.Cylinder(WoodLight, 14, 17, 4, At(-50 + float(i % 3) * 50, 90.6f, i < 3 ? -25.0f : 25.0f), 14, WoodMid);
    }));
    out.push_back(Make("BBQTable.lmf", [](Shapes& s) {
        Legs(s, IronDark, 60, 28, 60, 3);
        s.Box(IronDark, {70, 14, 36}, At(0, 72, 0));
        s.Box(Charcoal, {64, 2, 30}, At(0, 84, 0));
        // Fourteen bars, 10.1 apart, run from x = -66 to 65.3 and so span almost the full width of
        // the 140-wide body. They lie at y = 88, just over the body's top at 86.
        for (int i = 0; i < 14; ++i)
            s.Rod(Steel, {-66 + float(i) * 10.1f, 88, -33}, {-66 + float(i) * 10.1f, 88, 33}, 0.9f);
        s.Box(WoodMid, {22, 2, 30}, At(95, 84, 0)); // side shelves
        s.Box(WoodMid, {22, 2, 30}, At(-95, 84, 0));
        s.Box(IronDark, {2, 12, 28}, At(75, 76, 0));
        s.Box(IronDark, {2, 12, 28}, At(-75, 76, 0));
    }));
    out.push_back(Make("BBQPit.lmf", [](Shapes& s) {
        s.Box(IronDark, {62, 4, 30}, At(0, 4, 0));
        for (int i = 0; i < 24; ++i)
        {
            // The 24 coals form 3 rows of 8: coal 10 is in column 2 of row 1, at (-23, 0). Every
            // third coal glows, and the turn of 37 degrees per index hides the repeated shape.
            const float x = -54 + float(i % 8) * 15.5f, z = -20 + float(i / 8) * 20;
            s.Sphere(i % 3 ? Charcoal : Ember, {7, 4.5f, 6.5f}, At(x, 10, z) * TurnY(float(i) * 37), 3, 6);
        }
        // A top radius of 0 makes these cones. Their z cycles through -8, 0 and 8, so the flames
        // do not stand in one line.
        for (int i = 0; i < 5; ++i)
            s.Cylinder(i % 2 ? Flame : Ember, 5, 0, 14, At(-40 + float(i) * 20, 12, float(i % 3) * 8 - 8), 6);
    }));
    out.push_back(Make("Fridge.lmf", [](Shapes& s) {
        s.Box(Cream, {40, 95, 35}, At(0, 95, 0));
        // The doors are centred half a unit in front of the body's face and are 3 deep, so they
        // stand 2 proud. The upper one covers y = 70 to 186 and the lower one 3 to 69, which
        // leaves a one-unit slit between them.
        s.Box(White, {39, 58, 1.5f}, At(0, 128, 35.5f));
        s.Box(White, {39, 33, 1.5f}, At(0, 36, 35.5f));
        s.Rod(Steel, {30, 100, 38.5f}, {30, 150, 38.5f}, 1.6f);
        s.Rod(Steel, {30, 45, 38.5f}, {30, 62, 38.5f}, 1.6f);
        s.Box(ClothRed, {6, 4, 0.5f}, At(-20, 160, 37.3f)); // a note on the door
    }));
    out.push_back(Make("Shelf.lmf", [](Shapes& s) {
        s.Box(WoodDark, {60, 95, 2}, At(0, 95, -18));
        for (float x : {-58.0f, 58.0f})
            s.Box(WoodMid, {2, 95, 20}, At(x, 95, 0));
        const Colour spines[] = {ClothRed, ClothBlue, ClothGreen, ClothYellow, ClothPurple, ClothTeal, ClothOrange};
        for (int row = 0; row < 4; ++row)
        {
            const float y = 10 + float(row) * 45;
            s.Box(WoodMid, {56, 2, 18}, At(0, y, 0));
            for (int b = 0; b < 9; ++b)
            {
                // The value h is half a book's height, so y + 2 + h rests the book on the shelf
                // board, whose top is at y + 2. It varies from 14 to 26 with book and row, and the
                // spine colours start two places later in each row. The last book of a row leans
                // by 12 degrees.
                const float h = 14 + float((b * 5 + row * 3) % 7) * 2;
                s.Box(spines[(b + row * 2) % 7], {4.5f, h, 12},
                      At(-48 + float(b) * 11.5f, y + 2 + h, 2) * TurnZ(b == 8 ? -12.0f : 0.0f));
            }
        }
        s.Box(WoodMid, {60, 2, 20}, At(0, 189, 0));
    }));
    out.push_back(Make("Binder.lmf", [](Shapes& s) {
        s.Box(ClothRed, {15, 2, 12}, At(0, 2, 0));
        s.Box(White, {14, 1.4f, 11}, At(1, 2, 0));
        for (int i = 0; i < 3; ++i)
            s.Cylinder(Steel, 1.6f, 1.6f, 1, At(-13, 4, -7 + float(i) * 7), 8);
    }));
    out.push_back(Make("Bed.lmf", [](Shapes& s) {
        s.Box(WoodMid, {55, 15, 105}, At(0, 25, 0));
        Legs(s, WoodDark, 50, 100, 12, 4);
        s.Box(White, {52, 7, 102}, At(0, 46, 0));
        s.Box(ClothBlue, {53, 4, 68}, At(0, 54, 32));
        s.Sphere(White, {34, 8, 16}, At(0, 58, -80), 5, 10);
        // The head of the bed is at -z: this board rises to y = 80 beside the pillow, while the
        // foot board ends at 54. The blanket stops at z = -36 to leave the pillow free.
        s.Box(WoodDark, {57, 35, 4}, At(0, 45, -107));
        s.Box(WoodDark, {57, 22, 4}, At(0, 32, 107));
    }));
    out.push_back(Make("Plate.lmf", [](Shapes& s) {
        s.Cylinder(White, 10, 16, 2.4f, {}, 20);
        s.Cylinder(Cream, 11, 11, 0.3f, At(0, 2.4f, 0), 20);
    }));
    out.push_back(Make("KitchenCounter.lmf", [](Shapes& s) {
        s.Box(WoodMid, {100, 44, 34}, At(0, 44, 0));
        s.Box(Stone, {102, 3, 36}, At(0, 91, 0));
        // The three doors are 46 wide and 50 apart, which leaves gaps of 4. Both door and handle
        // stand in front of the cabinet face at z = 34.
        for (float x : {-50.0f, 0.0f, 50.0f})
        {
            s.Box(WoodLight, {23, 38, 1.5f}, At(x, 44, 34.5f));
            s.Box(Steel, {5, 1, 1}, At(x, 70, 36.5f));
        }
    }));
    out.push_back(Make("MenuBoard.lmf", [](Shapes& s) {
        // Two front legs lean back and a rear leg leans forward, so they nearly meet near the top
        // and hold the board like an easel. Board, slate and writing share the -5 degree tilt;
        // changing only one would make them cut into each other.
        s.Rod(WoodDark, {-45, 0, 15}, {-40, 160, 0}, 3);
        s.Rod(WoodDark, {45, 0, 15}, {40, 160, 0}, 3);
        s.Rod(WoodDark, {0, 0, -30}, {0, 150, -2}, 3);
        s.Box(WoodMid, {48, 55, 3}, At(0, 110, 4) * TurnX(-5));
        s.Box(Charcoal, {43, 50, 1}, At(0, 110, 7.2f) * TurnX(-5));
        // The lines of writing are 18 apart, and their full widths alternate between 50 and 34.
        for (int i = 0; i < 4; ++i)
            s.Box(White, {25 - float(i % 2) * 8, 1.3f, 0.5f}, At(-8, 140 - float(i) * 18, 9) * TurnX(-5));
    }));
    out.push_back(Make("ShopCounter.lmf", [](Shapes& s) {
        s.Box(WoodMid, {120, 50, 35}, At(0, 50, 0));
        s.Box(WoodLight, {124, 3, 38}, At(0, 103, 0));
        s.Box(Glass, {90, 18, 25}, At(0, 124, -5));
        for (int i = 0; i < 6; ++i)
            s.Box(i % 2 ? BeefRed : ChickenRaw, {10, 5, 8}, At(-70 + float(i) * 28, 112, -5));
        s.Box(RoofRed, {120, 8, 1}, At(0, 80, 35.5f));
    }));
    out.push_back(Make("Door.lmf", [](Shapes& s) {
        // The door is 100 wide and 210 tall, centred on x = 0 and standing on y = 0. DoorFrame is
        // built around just these measures.
        s.Box(WoodMid, {50, 105, 4}, At(0, 105, 0));
        for (float y : {55.0f, 155.0f})
            s.Box(WoodDark, {42, 38, 1}, At(0, y, 4.5f));
        s.Sphere(Gold, {3.5f, 3.5f, 3.5f}, At(38, 100, 7), 4, 8);
        s.Sphere(Gold, {3.5f, 3.5f, 3.5f}, At(38, 100, -7), 4, 8);
    }));
    out.push_back(Make("DoorFrame.lmf", [](Shapes& s) {
        // The posts are centred at ±57 with half width 7, so their inner faces are at ±50, and the
        // lintel's underside is at 210. The opening therefore equals the Door model, and the two
        // must be resized together.
        s.Box(WoodDark, {7, 112, 9}, At(-57, 112, 0));
        s.Box(WoodDark, {7, 112, 9}, At(57, 112, 0));
        s.Box(WoodDark, {64, 7, 9}, At(0, 217, 0));
    }));
    out.push_back(Make("Bench.lmf", [](Shapes& s) {
        // Three slats, 12 deep and 14 apart, leave gaps of 2 across the seat.
        for (int i = 0; i < 3; ++i)
            s.Box(WoodLight, {85, 2, 6}, At(0, 45, -14 + float(i) * 14));
        for (int i = 0; i < 2; ++i)
            s.Box(WoodLight, {85, 5, 2}, At(0, 62 + float(i) * 14, -24) * TurnX(-10));
        for (float x : {-72.0f, 72.0f})
        {
            s.Box(IronDark, {2.5f, 22, 20}, At(x, 22, 0));
            s.Box(IronDark, {2.5f, 24, 2.5f}, At(x, 66, -25) * TurnX(-10));
            s.Box(IronDark, {2.5f, 2.5f, 20}, At(x, 58, 0));
        }
    }));
    out.push_back(Make("Seat.lmf", [](Shapes& s) {
        s.Cylinder(WoodMid, 20, 20, 5, At(0, 42, 0), 14);
        // The legs stand 120 degrees apart and splay from a radius of 14 at the seat's underside
        // to 19 on the floor.
        for (int i = 0; i < 3; ++i)
        {
            const float a = Rad(float(i) * 120);
            s.Rod(WoodDark, {std::cos(a) * 14, 42, std::sin(a) * 14}, {std::cos(a) * 19, 0, std::sin(a) * 19}, 2);
        }
    }));
    out.push_back(Make("Chair.lmf", [](Shapes& s) {
        s.Box(WoodMid, {22, 2.5f, 22}, At(0, 45, 0));
        // The legs end at y = 43 and the seat starts at 42.5, so they overlap by half a unit.
        Legs(s, WoodDark, 19, 19, 43, 2.2f);
        s.Box(WoodDark, {2.2f, 24, 2.2f}, At(-19, 70, -19));
        s.Box(WoodDark, {2.2f, 24, 2.2f}, At(19, 70, -19));
        s.Box(WoodMid, {20, 6, 1.5f}, At(0, 85, -19));
        s.Box(WoodMid, {20, 4, 1.5f}, At(0, 66, -19));
    }));
    out.push_back(Make("DiningTable.lmf", [](Shapes& s) {
        s.Cylinder(WoodMid, 55, 55, 4, At(0, 72, 0), 20);
        s.Cylinder(White, 50, 56, 0.5f, At(0, 76, 0), 20);
        s.Cylinder(WoodDark, 5, 5, 72, {}, 10);
        s.Cylinder(WoodDark, 26, 20, 4, {}, 14);
    }));
    return out;
}

// Builds the outdoor models. The patches and the upper two meat shops pass a size and are
// stretched to it; the rest keep the dimensions drawn here.
std::vector<NamedModel> WorldModels()
{
    std::vector<NamedModel> out;
    // Farm patches, sized to the boxes the patch script scales them into.
    const V3 patch{300, 37.096f, 300}, tallPatch{300, 50.65f, 300};
    // The bed of a patch the town has not reached yet: fallow soil in its
    // frame, nothing growing. The patch script sinks it into the ground, so
    // the bed lies at the top of its box and only the bed shows.
    out.push_back(Make(
        "Zone1_OnionPatch.lmf",
        [](Shapes& s) {
            // The soil's top is at y = 32, with the frame boards at 30 to 36 and the clods at 31.5
            // to 33.5. As drawn the bed is 36 high, so fitting it to 37.096 stretches it by about
            // 1.03.
            s.Box(SoilDark, {150, 16, 150}, At(0, 16, 0));
            for (float z : {-150.0f, 150.0f})
                s.Box(WoodDark, {152, 3, 4}, At(0, 33, z));
            for (float x : {-150.0f, 150.0f})
                s.Box(WoodDark, {4, 3, 152}, At(x, 33, 0));
            for (int i = 0; i < 9; ++i)
            {
                const V3 p = Scatter(i, 120);
                s.Box(Soil, {9, 1, 7}, At(p + V3{0, 32.5f, 0}) * TurnY(float(i) * 37));
            }
        },
        patch));
    out.push_back(Patch("Zone1_FullOnionPatch.lmf", patch, [](Shapes& s, V3 p) {
        // The centre of the bulb lies on the ridge's top, so its lower half is buried and only the
        // upper half shows.
        s.Sphere(OnionSkin, {7, 6, 7}, At(p), 4, 8);
        s.Cylinder(LeafGreen, 1.5f, 0.3f, 16, At(p + V3{0, 4, 0}) * TurnZ(8), 5);
        s.Cylinder(LeafGreen, 1.5f, 0.3f, 15, At(p + V3{0, 4, 0}) * TurnZ(-12), 5);
    }));
    out.push_back(Patch("Zone1_FullCarrotPatch.lmf", patch, [](Shapes& s, V3 p) {
        // The root starts 2 below the ridge's top and ends 2 above it, so just the crown of the
        // carrot shows.
        s.Cylinder(CarrotOrange, 5, 5.5f, 4, At(p + V3{0, -2, 0}), 8);
        for (int i = 0; i < 3; ++i)
            s.Cylinder(LeafGreen, 2.2f, 0.3f, 18, At(p + V3{0, 2, 0}) * TurnY(float(i) * 120) * TurnZ(22), 5);
    }));
    // The leaves reach about y = 54.8 as drawn. The taller box shrinks that by about 0.92, while
    // the box of the other patches would squash the bed and plants to about two thirds.
    out.push_back(Patch("Zone1_FullSpringOnionPatch.lmf", tallPatch, [](Shapes& s, V3 p) {
        s.Cylinder(SpringWhite, 3, 2.6f, 6, At(p), 6);
        for (int i = 0; i < 3; ++i)
            s.Cylinder(SpringGreen, 1.6f, 0.3f, 34, At(p + V3{0, 5, 0}) * TurnY(float(i) * 120) * TurnZ(7), 5);
    }));
    out.push_back(Patch("Zone1_FullGingerPatch.lmf", patch, [](Shapes& s, V3 p) {
        s.Sphere(GingerSkin, {8, 4, 6}, At(p), 4, 8);
        for (int i = 0; i < 2; ++i)
        {
            // The stem's placement is kept so that the leaf can be positioned relative to it and
            // lean the same way: -10 degrees for the first stem and 10 for the second.
            const Xf stem = At(p + V3{float(i) * 6 - 3, 2, 0}) * TurnZ(float(i) * 20 - 10);
            s.Cylinder(ClothDarkGreen, 1.2f, 0.8f, 18, stem, 5);
            s.Box(LeafGreen, {1.5f, 6, 0.4f}, stem * At(2, 14, 0) * TurnZ(-35));
        }
    }));

    // The meat shop at its three stages; the last two keep one height so the
    // building stands on the same ground when the game swaps them.
    out.push_back(Make("Zone4_MeatShop_Lvl1.lmf", [](Shapes& s) {
        s.Box(WoodDark, {250, 6, 200}, At(0, 6, 0));
        // Three of the corner posts are 300 tall and the one at the back left is only 220, under a
        // canvas tilted in two directions, which makes the stall look half collapsed.
        for (float x : {-240.0f, 240.0f})
            s.Box(WoodDark, {8, 150, 8}, At(x, 150, 190));
        s.Box(WoodDark, {8, 110, 8}, At(-240, 110, -190));
        s.Box(WoodDark, {8, 150, 8}, At(240, 150, -190));
        s.Box(Canvas, {250, 3, 200}, At(0, 300, 0) * TurnZ(6) * TurnX(4));
        s.Box(Charcoal, {60, 3.2f, 50}, At(80, 302, 40) * TurnZ(6));
        s.Box(WoodMid, {200, 45, 25}, At(0, 45, 150));
        s.Box(WoodMid, {60, 4, 25}, At(-150, 95, 150) * TurnZ(-15));
        // The crates are 60 a side and 45 apart, so they overlap, and each is turned 21 degrees
        // further than the last.
        for (int i = 0; i < 4; ++i)
            s.Box(WoodLight, {30, 30, 30}, At(-180 + float(i) * 45, 30, -120) * TurnY(float(i) * 21));
    }));
    // Both levels use the same walls and roof and are fitted to the same 700 x 740 x 560 box. The
    // planters of level 3 reach further forward than anything in level 2, so the two get different
    // factors along z. Extra parts that widen the box therefore shrink the whole building on that
    // axis.
    for (int level = 2; level <= 3; ++level)
        out.push_back(
            Make("Zone4_MeatShop_Lvl" + std::to_string(level) + ".lmf",
                 [level](Shapes& s) {
                     const bool grand = level == 3;
                     House(s, grand ? Plaster : Brick, grand ? WoodDark : WoodMid, grand ? RoofRed : RoofBlue, 300, 460,
                           240, false, grand);
                     // The awning starts at z = 241, one unit in front of the wall face at 240.
                     Awning(s, White, grand ? ClothRed : ClothBlue, 280, 300, 241, 110);
                     Sign(s, grand ? Gold : WoodMid, grand ? ClothRed : White, {0, 400, 245}, 150, 35);
                     s.Box(WoodMid, {200, 50, 30}, At(0, 50, 300));
                     s.Box(Stone, {205, 4, 33}, At(0, 102, 300));
                     if (grand)
                     {
                         // The counter's top is at y = 106, and these pieces have half height 8,
                         // so a centre of 114 rests them on it.
                         for (int i = 0; i < 4; ++i)
                             s.Box(i % 2 ? ChickenRaw : BeefRed, {16, 8, 10}, At(-120 + float(i) * 80, 114, 300));
                         for (float x : {-280.0f, 280.0f})
                             s.Cylinder(ClothGreen, 30, 40, 40, At(x, 0, 330), 12, Soil);
                     }
                 },
                 {700, 740, 560}));

    // Town buildings at each restoration stage.
    out.push_back(Make("Town_House_Ruined.lmf", [](Shapes& s) {
        // The ruined, repaired and flourishing houses share the half sizes 220, 300 and 180 and
        // are not stretched, so their walls stay in the same place from one stage to the next.
        // Change the three together.
        House(s, StoneDark, WoodDark, RoofGreen, 220, 300, 180, true);
        s.Box(Stone, {40, 20, 30}, At(150, 20, 230) * TurnY(20));
        s.Box(WoodDark, {90, 4, 8}, At(-120, 8, 230) * TurnY(-30));
    }));
    out.push_back(Make("Town_House_Repaired.lmf",
                       [](Shapes& s) { House(s, Plaster, WoodMid, RoofGreen, 220, 300, 180, false); }));
    out.push_back(Make("Town_House_Flourishing.lmf", [](Shapes& s) {
        House(s, Plaster, WoodDark, RoofRed, 220, 300, 180, false, true);
        Awning(s, White, ClothGreen, 200, 200, 181, 70);
        for (float x : {-150.0f, 150.0f})
        {
            s.Box(WoodMid, {35, 12, 15}, At(x, 140, 195));
            s.Sphere(ClothPink, {30, 12, 12}, At(x, 156, 195), 4, 10);
        }
    }));
    out.push_back(Make("PlayerShop.lmf", [](Shapes& s) {
        // The wall face is at z = 300; the awning at 301 and the sign at 305 are set from it, so a
        // new depth means moving both.
        House(s, Cream, WoodDark, RoofRed, 350, 380, 300, false, true);
        Awning(s, White, ClothOrange, 320, 250, 301, 120);
        Sign(s, WoodMid, Gold, {0, 330, 305}, 170, 40);
        for (float x : {-250.0f, 250.0f})
            s.Cylinder(ClothGreen, 25, 30, 50, At(x, 0, 340), 12);
    }));
    out.push_back(Make("Town_Stall_Ruined.lmf", [](Shapes& s) {
        s.Box(WoodDark, {120, 35, 50}, At(0, 35, 0) * TurnZ(4));
        s.Box(WoodDark, {6, 90, 6}, At(-110, 90, -40));
        s.Box(WoodDark, {6, 60, 6}, At(110, 60, -40) * TurnZ(18));
        s.Box(Canvas, {90, 2, 60}, At(-30, 60, 20) * TurnZ(-35));
    }));
    out.push_back(Make("Town_Stall.lmf", [](Shapes& s) {
        s.Box(WoodMid, {120, 45, 50}, At(0, 45, 0));
        for (float x : {-110.0f, 110.0f})
            for (float z : {-40.0f, 40.0f})
                s.Box(WoodDark, {5, 100, 5}, At(x, 100, z));
        Awning(s, White, ClothRed, 125, 200, -60, 130);
        // The counter's top is at y = 90 and the produce is centred at 98 with a vertical radius
        // of 10, so it sinks in by 2 and looks settled instead of balanced on a point.
        for (int i = 0; i < 5; ++i)
            s.Sphere(i % 2 ? CarrotOrange : LeafGreen, {12, 10, 12}, At(-90 + float(i) * 45, 98, 15), 4, 8);
    }));
    out.push_back(Make("Town_Fountain.lmf", [](Shapes& s) {
        s.Cylinder(Stone, 160, 160, 40, {}, 20);
        s.Cylinder(RoofBlue, 145, 145, 1, At(0, 35, 0), 20);
        s.Cylinder(Stone, 25, 18, 110, {}, 12);
        s.Cylinder(Stone, 60, 50, 12, At(0, 110, 0), 16);
        s.Sphere(Glass, {20, 30, 20}, At(0, 140, 0), 6, 10);
    }));
    out.push_back(Make("Town_Lamp.lmf", [](Shapes& s) {
        s.Cylinder(IronDark, 12, 10, 8, {}, 8);
        s.Cylinder(IronDark, 4, 3, 300, {}, 8);
        // The lantern is stacked on the post: this plate is centred on the post's top at 300, the
        // light fills y = 302 to 334, and the cap starts at 334. With four sides and a top radius
        // of 0 the cap is a pyramid.
        s.Box(IronDark, {12, 2, 12}, At(0, 300, 0));
        s.Box(ClothYellow, {9, 16, 9}, At(0, 318, 0));
        s.Cylinder(IronDark, 14, 0, 12, At(0, 334, 0), 4);
    }));
    out.push_back(Make("Town_Fence.lmf", [](Shapes& s) {
        for (int i = 0; i < 5; ++i)
            s.Box(WoodLight, {5, 45, 3}, At(-100 + float(i) * 50, 45, 0));
        // The rails cover z = 2 to 6 and the pickets end at z = 3, so the rails overlap them by
        // one unit and still stand out in front.
        for (float y : {35.0f, 70.0f})
            s.Box(WoodMid, {110, 5, 2}, At(0, y, 4));
    }));
    out.push_back(Make("Town_Tree.lmf", [](Shapes& s) {
        s.Cylinder(WoodDark, 22, 15, 200, {}, 10);
        s.Sphere(Grass, {110, 90, 110}, At(0, 260, 0), 7, 12);
        s.Sphere(ClothDarkGreen, {70, 60, 70}, At(60, 220, 30), 6, 10);
        s.Sphere(Grass, {60, 55, 60}, At(-55, 300, -20), 6, 10);
    }));
    out.push_back(Make("Town_Crate.lmf", [](Shapes& s) {
        s.Box(WoodLight, {30, 30, 30}, At(0, 30, 0));
        // The boards are 2 thick and centred one unit outside the crate's faces at ±30, so they
        // lie against them without sharing a surface. Only the faces along z get them.
        for (float z : {-31.0f, 31.0f})
        {
            s.Box(WoodDark, {30, 4, 1}, At(0, 30, z) * TurnZ(45));
            s.Box(WoodDark, {30, 3, 1}, At(0, 57, z));
            s.Box(WoodDark, {30, 3, 1}, At(0, 3, z));
        }
    }));
    out.push_back(Make("Town_Barrel.lmf", [](Shapes& s) {
        // Two mirrored cones meet at y = 40, where both have radius 30, and this gives the barrel
        // its bulge.
        s.Cylinder(WoodMid, 25, 30, 40, {}, 14);
        s.Cylinder(WoodMid, 30, 25, 40, At(0, 40, 0), 14);
        // Each hoop is 4 high and starts 2 below y, so it is centred there. The middle one needs
        // radius 31 to clear the bulge of 30; 28 is enough at the ends. Comparing floats with ==
        // works here because y takes the literal values of the list.
        for (float y : {8.0f, 40.0f, 72.0f})
            s.Cylinder(IronDark, 28 + (y == 40 ? 3.0f : 0.0f), 28 + (y == 40 ? 3.0f : 0.0f), 4, At(0, y - 2, 0), 14);
    }));
    out.push_back(Make("Town_Rubble.lmf", [](Shapes& s) {
        for (int i = 0; i < 9; ++i)
        {
            const V3 p = Scatter(i, 90);
            // Remainders by 4, 3 and 2 vary the three half sizes independently, so the stones look
            // unlike each other. Stone 7 gets 36 x 14 x 23, a turn of 287 degrees and a tilt of
            // 12. Every third stone is brick.
            s.Box(i % 3 ? Stone : Brick, {18 + float(i % 4) * 6, 10 + float(i % 3) * 4, 15 + float(i % 2) * 8},
                  At(p + V3{0, 10, 0}) * TurnY(float(i) * 41) * TurnZ(float(i % 3) * 12));
        }
        s.Box(WoodDark, {70, 4, 6}, At(0, 30, 0) * TurnY(30) * TurnZ(18));
    }));
    out.push_back(Make("Town_Flowers.lmf", [](Shapes& s) {
        s.Box(WoodMid, {60, 12, 20}, At(0, 12, 0));
        const Colour petals[] = {ClothPink, ClothYellow, ClothRed, White, ClothPurple};
        for (int i = 0; i < 10; ++i)
        {
            // Flowers stand 11 apart and alternate between z = -4 and 4. The stem and the bloom
            // must use the same z expression to stay joined.
            const float x = -50 + float(i) * 11;
            s.Rod(LeafGreen, {x, 20, float(i % 2) * 8 - 4}, {x, 38, float(i % 2) * 8 - 4}, 1);
            s.Sphere(petals[i % 5], {5, 4, 5}, At(x, 40, float(i % 2) * 8 - 4), 3, 6);
        }
    }));

    // Blocks to lay out ground, floors and walls: 100 units a side, stretched by
    // their entity's scale.
    out.push_back(Make("Block.lmf", [](Shapes& s) { s.Box(White, {50, 50, 50}, At(0, 50, 0)); }));
    // The soil fills y = 0 to 90 and the grass 90 to 100. The grass juts out by half a unit, so
    // blocks set 100 apart overlap slightly and leave no seam.
    out.push_back(Make("Ground.lmf", [](Shapes& s) {
        s.Box(Soil, {50, 45, 50}, At(0, 45, 0));
        s.Box(Grass, {50.5f, 5, 50.5f}, At(0, 95, 0));
    }));
    // The 25 slabs are 18 wide on a pitch of 20, so joints of 2 show the dark stone below. Slabs
    // with an index divisible by 3 use that same dark colour.
    out.push_back(Make("Path.lmf", [](Shapes& s) {
        s.Box(StoneDark, {50, 45, 50}, At(0, 45, 0));
        for (int i = 0; i < 25; ++i)
            s.Box(i % 3 ? Stone : StoneDark, {9, 5, 9}, At(-40 + float(i % 5) * 20, 95, -40 + float(i / 5) * 20));
    }));
    out.push_back(Make("Floor.lmf", [](Shapes& s) {
        const Colour planks[] = {WoodMid, WoodLight, Plank, WoodMid, WoodLight};
        // The planks are 9.8 wide and 10 apart, which leaves a thin line between them.
        for (int i = 0; i < 10; ++i)
            s.Box(planks[i % 5], {4.9f, 50, 50}, At(-45 + float(i) * 10, 50, 0));
    }));
    out.push_back(Make("Wall.lmf", [](Shapes& s) {
        s.Box(Plaster, {50, 50, 50}, At(0, 50, 0));
        // Both rails are half a unit wider than the wall, so their faces lie in front of the
        // plaster instead of flickering on the same plane.
        s.Box(WoodDark, {50.5f, 4, 50.5f}, At(0, 4, 0));  // skirting
        s.Box(WoodDark, {50.5f, 2, 50.5f}, At(0, 94, 0)); // picture rail
    }));

    // The harbour.
    out.push_back(Make("Ship.lmf", [](Shapes& s) {
        s.Box(HullRed, {200, 70, 700}, At(0, 70, 0));
        // This band is 3 units larger all round than the hull and covers the lowest 50 units, so
        // it shows outside the red.
        s.Box(Black, {203, 25, 703}, At(0, 25, 0));
        // Turning the prism by 90 degrees points its ridge along +z. It forms a bow from z = 700
        // to 960, and its half depth of 70 around y = 70 matches the hull's height of 140.
        s.Prism(HullRed, 200, 260, 70, At(0, 70, 700) * TurnX(90));
        s.Box(Plank, {195, 4, 700}, At(0, 142, 0));
        s.Box(White, {140, 80, 150}, At(0, 225, -350));
        s.Box(Glass, {141, 15, 120}, At(0, 250, -350));
        s.Box(RoofBlue, {150, 8, 160}, At(0, 308, -350));
        s.Cylinder(ClothRed, 30, 30, 160, At(0, 310, -380), 12);
        // The black band is one unit wider than the funnel and covers its last 25 units, y = 445
        // to 470.
        s.Cylinder(Black, 31, 31, 25, At(0, 445, -380), 12);
        s.Cylinder(WoodDark, 9, 7, 560, At(0, 142, 150), 10);
        s.Box(Canvas, {4, 180, 150}, At(0, 420, 250));
        // The deck's top is at y = 146, and crates of half height 40 centred at 186 stand on it.
        // With three per row, the odd and even indices give a chequered pattern: crate 4 is blue,
        // behind the wooden crate 1.
        for (int i = 0; i < 6; ++i)
            s.Box(i % 2 ? WoodLight : ClothBlue, {45, 40, 45},
                  At(-90 + float(i % 3) * 90, 186, 380 - float(i / 3) * 110));
    }));
    out.push_back(Make("Dock.lmf", [](Shapes& s) {
        s.Box(Plank, {200, 8, 600}, At(0, 100, 0));
        // The piles start at y = -10 and end at 100, inside the planks that cover 92 to 108. Their
        // z runs from -580 to 578, close to both ends of the dock.
        for (int i = 0; i < 7; ++i)
            for (float x : {-190.0f, 190.0f})
                s.Cylinder(WoodDark, 12, 12, 110, At(x, -10, -580 + float(i) * 193), 8);
        for (int i = 0; i < 3; ++i)
            s.Cylinder(IronDark, 8, 6, 20, At(180, 108, -400 + float(i) * 400), 8);
    }));
    out.push_back(Make("Boat.lmf", [](Shapes& s) {
        s.Box(WoodMid, {70, 25, 180}, At(0, 25, 0));
        // The bow is made as on the ship: the turned prism continues the hull from z = 180 to 260,
        // with its half depth of 25 matching the hull's 50.
        s.Prism(WoodMid, 70, 80, 25, At(0, 25, 180) * TurnX(90));
        s.Box(Plank, {62, 2, 175}, At(0, 44, 0));
        s.Box(WoodDark, {60, 4, 10}, At(0, 50, -40));
        s.Cylinder(WoodDark, 5, 4, 200, At(0, 46, 40), 8);
        s.Box(Canvas, {2, 70, 55}, At(0, 170, 90));
    }));
    out.push_back(Make("Cloud.lmf", [](Shapes& s) { Cloud(s, 1); }));
    out.push_back(Make("Rock.lmf", [](Shapes& s) {
        // Both stones reach 4 or 5 units below y = 0, so the rock seems set into the ground.
        s.Sphere(Stone, {60, 35, 45}, At(0, 30, 0) * TurnY(20), 5, 8);
        s.Sphere(StoneDark, {30, 22, 28}, At(45, 18, 20), 4, 7);
    }));
    out.push_back(Make("Bush.lmf", [](Shapes& s) {
        // The three spheres dip 2 or 3 units below y = 0, so no gap shows under the bush on level
        // ground.
        s.Sphere(Grass, {50, 35, 45}, At(0, 32, 0), 6, 10);
        s.Sphere(ClothDarkGreen, {35, 28, 32}, At(35, 26, 15), 5, 8);
        s.Sphere(Grass, {30, 26, 30}, At(-35, 24, -10), 5, 8);
    }));
    return out;
}

} // namespace lmfgen
