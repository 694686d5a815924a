/*
 * Builds the static food and hand tool models out of simple coloured solids. Make gives a drawing
 * function a Shapes that fills one mesh, then wraps the mesh with the palette material and a root
 * node, and FitMesh can stretch it to a given box. The food list draws whole foods first, then
 * runs a table of cut looks through shared slice and chunk helpers, so the groups and the single
 * pieces of a food match. Drawing is deterministic: scatter and tilt come from the piece's index,
 * so each run gives the same shapes.
 */
#include "tools/models/Props.h"

#include <algorithm>
#include <functional>

#include "tools/models/Shapes.h"

namespace lmfgen
{

// The file name must end in a four-character extension, which is cut off to name the mesh. Draw
// runs to its end before Make returns, so callers may capture local variables by reference.
NamedModel Make(const std::string& file, const std::function<void(Shapes&)>& draw, V3 size)
{
    NamedModel m{file, {}};
    MeshDesc mesh;
    mesh.name = file.substr(0, file.size() - 4);
    Shapes s(mesh);
    draw(s);
    // This copies the mesh, so drawing has to be finished by now, and the fitting below must work
    // on the copy inside the description.
    m.desc.meshes.push_back(mesh);
    m.desc.materials.push_back({"Palette.dds", "", ""});
    m.desc.root = NodeDesc{"Root", Identity(), {0}, {}};
    // Only the x size is tested; the default of zeros keeps the model as drawn.
    if (size[0] > 0)
        FitMesh(m.desc.meshes.front(), size);
    return m;
}

// Scales about the origin, not about the box's centre, so a model standing on y = 0 still stands
// there afterwards. The mesh needs some extent on each axis, because the size is divided by it.
void FitMesh(MeshDesc& mesh, V3 size)
{
    V3 lo, hi;
    BoxOf(mesh.positions, lo, hi);
    V3 s;
    // A patch drawn 308 wide and fitted to 300 gets a factor of 300 / 308, about 0.974, on that
    // axis.
    for (int a = 0; a < 3; ++a)
        s[a] = size[a] / (hi[a] - lo[a]);
    for (auto& p : mesh.positions)
        p = {p[0] * s[0], p[1] * s[1], p[2] * s[2]};
    // Normals are divided by the scale and made unit length again, so they stay perpendicular to a
    // surface stretched unevenly. With a scale of (2, 1, 1), the normal (0.707, 0.707, 0) becomes
    // about (0.447, 0.894, 0).
    for (auto& n : mesh.normals)
        n = Unit({n[0] / s[0], n[1] / s[1], n[2] / s[2]});
}

V3 Scatter(int n, float radius)
{
    const float a = float(n) * 2.39996f, r = radius * std::sqrt((float(n) + 0.5f) / 9.0f);
    return {std::cos(a) * r, 0, std::sin(a) * r};
}

namespace
{

// ---- Food pieces -------------------------------------------------------

void Cube(Shapes& s, Colour c, float h, V3 at, float tilt = 0)
{
    s.Box(c, {h, h, h}, At(at) * TurnY(tilt) * TurnX(tilt * 0.3f));
}

void Ring(Shapes& s, Colour outer, Colour inner, float r, float t, const Xf& x)
{
    s.Cylinder(outer, r, r, t, x, 14, inner);
}

// A pile of `count` pieces drawn by `piece(index, position)`, two layers high.
void Pile(Shapes& s, int count, float radius, float layer, const std::function<void(int, V3)>& piece)
{
    // The last third of the pieces goes up by `layer`. With a count of 12, pieces 0 to 7 lie at
    // the bottom and 8 to 11 on top.
    for (int i = 0; i < count; ++i)
    {
        V3 p = Scatter(i, radius);
        p[1] = i >= count * 2 / 3 ? layer : 0.0f;
        piece(i, p);
    }
}

// The base picks the branches in SliceOf and ChunkOf and forms the file names, so its spelling
// must match in all of them.
struct CutLook
{
    std::string base;
    Colour outer, inner;
};

// Places the whole slice by `x`; extra layers use x * At(...), so they shift in the slice's own
// axes and follow its turn. A base that no branch names is drawn as chicken.
void SliceOf(Shapes& s, const CutLook& f, const Xf& x)
{
    if (f.base == "Onion")
    {
        // The flesh is 0.8 thick and the wider skin disc 0.5, raised by 0.15. That leaves the
        // flesh standing 0.15 above and below a rim of skin.
        Ring(s, OnionFlesh, OnionFlesh, 4.2f, 0.8f, x);
        Ring(s, OnionSkin, OnionFlesh, 4.6f, 0.5f, x * At(0, 0.15f, 0));
    }
    else if (f.base == "Carrot" || f.base == "Ginger")
        Ring(s, f.outer, f.inner, f.base == "Carrot" ? 2.6f : 3.2f, 0.8f, x);
    else if (f.base == "SpringOnion")
        Ring(s, SpringGreen, SpringWhite, 1.1f, 1.2f, x);
    else if (f.base == "Fish")
    {
        s.Box(FishFlesh, {2.2f, 0.7f, 5}, x);
        s.Box(FishBelly, {2.2f, 0.2f, 5}, x * At(0, 0.75f, 0));
    }
    else if (f.base == "Beef")
    {
        s.Box(BeefRed, {2.4f, 0.6f, 5.5f}, x);
        s.Box(BeefFat, {0.5f, 0.62f, 5.5f}, x * At(2.6f, 0, 0));
    }
    else // Chicken
    {
        s.Box(ChickenRaw, {2, 0.8f, 5.5f}, x);
        s.Box(ChickenSkin, {2, 0.25f, 5.5f}, x * At(0, 0.85f, 0));
    }
}

// A cube is centred on `at`, with half side 1.6. The pile below lifts its pieces by that 1.6 to
// rest the bottom layer near y = 0.
void ChunkOf(Shapes& s, const CutLook& f, V3 at, float tilt)
{
    const float h = f.base == "SpringOnion" ? 0.9f : 1.6f;
    if (f.base == "SpringOnion")
        s.Cylinder(SpringGreen, h, h, 1.4f, At(at) * TurnX(90) * TurnZ(tilt), 6, SpringWhite);
    else
        Cube(s, f.inner, h, at, tilt);
}

std::vector<CutLook> Bases()
{
    return {{"Onion", OnionSkin, OnionFlesh},
            {"Carrot", CarrotOrange, CarrotOrange},
            {"Chicken", ChickenSkin, ChickenRaw},
            {"Beef", BeefFat, BeefRed},
            {"SpringOnion", SpringGreen, SpringWhite},
            {"Ginger", GingerSkin, GingerFlesh},
            {"Fish", FishBelly, FishFlesh}};
}

// The file names the code looks cut groups up by.
std::string GroupName(const std::string& base, bool sliced)
{
    if (base == "Chicken")
        return sliced ? "ChickenCenterPieces_Group.lmf" : "ChickenPieces_Group.lmf";
    if (base == "Onion" || base == "Carrot")
        return base + (sliced ? "Slice_Group.lmf" : "Cube_Group.lmf");
    // The endings differ by food, and the names must be kept as they are: Beef gives
    // "BeefSliced_Group.lmf" and "BeefChopped_Group.lmf", but Onion gives "OnionSlice_Group.lmf"
    // and "OnionCube_Group.lmf".
    return base + (sliced ? "Sliced_Group.lmf" : "Chopped_Group.lmf");
}

// Shared by the bare skewer and the two laden ones, so the stick is the same in all three.
void Skewer(Shapes& s)
{
    s.Rod(WoodLight, {0, 0, -15}, {0, 0, 17}, 0.5f, 0.15f);
    s.Cylinder(WoodMid, 1.3f, 1.3f, 1.5f, Along({0, 0, -15.5f}, {0, 0, 1}), 8);
}

} // namespace

std::vector<NamedModel> FoodModels()
{
    std::vector<NamedModel> out;
    // Whole foods, as bought or pulled from the ground.
    out.push_back(Make("Onion.lmf", [](Shapes& s) {
        s.Sphere(OnionSkin, {5, 4.6f, 5}, At(0, 4.6f, 0), 8, 12);
        s.Cylinder(OnionSkin, 2.2f, 0.2f, 4, At(0, 8.4f, 0), 8);
        s.Cylinder(LeafGreen, 0.5f, 0.2f, 3.5f, At(0, 11.5f, 0), 6);
        s.Cylinder(Straw, 1.2f, 0.4f, 1.2f, At(0, 0.4f, 0) * TurnX(180), 6);
    }));
    out.push_back(Make("Carrot.lmf", [](Shapes& s) {
        s.Cylinder(CarrotOrange, 0.4f, 3.6f, 24, {}, 10);
        for (int i = 0; i < 3; ++i)
            s.Cylinder(LeafGreen, 0.8f, 0.1f, 10, At(0, 23.5f, 0) * TurnY(float(i) * 120) * TurnZ(14), 6);
    }));
    out.push_back(Make("GingerWhole.lmf", [](Shapes& s) {
        s.Sphere(GingerSkin, {5.5f, 2.6f, 3}, At(0, 2.6f, 0), 5, 10);
        s.Sphere(GingerSkin, {2.6f, 2.4f, 2.4f}, At(5, 3.2f, 1.5f) * TurnZ(30), 4, 8);
        s.Sphere(GingerSkin, {2.4f, 2.2f, 2.2f}, At(-5.2f, 3, -1.4f) * TurnZ(-25), 4, 8);
        s.Sphere(GingerSkin, {2, 2.6f, 2}, At(1.5f, 5, -1.6f), 4, 8);
    }));
    out.push_back(Make("SpringOnionWhole.lmf", [](Shapes& s) {
        s.Sphere(SpringWhite, {1.6f, 2, 1.6f}, At(0, 2, 0), 5, 8);
        s.Cylinder(SpringWhite, 1.2f, 1.1f, 6, At(0, 3, 0), 8);
        for (int i = 0; i < 3; ++i)
            s.Cylinder(SpringGreen, 0.8f, 0.2f, 13, At(0, 8.5f, 0) * TurnY(float(i) * 120) * TurnZ(6), 6);
        for (int i = 0; i < 4; ++i)
            s.Rod(Straw, {0, 0.3f, 0}, {std::cos(float(i)) * 1.4f, -1, std::sin(float(i)) * 1.4f}, 0.15f);
    }));
    out.push_back(Make("FishWhole.lmf", [](Shapes& s) {
        s.Sphere(FishScale, {2.6f, 4, 9}, At(0, 4, 0), 8, 12);
        s.Sphere(FishBelly, {2.2f, 2.2f, 7.5f}, At(0, 2.3f, 0.5f), 6, 10);
        s.Box(FishScale, {0.4f, 3.6f, 2.4f}, At(0, 4, -10.5f) * TurnX(0));
        s.Box(FishScale, {0.3f, 1.6f, 3}, At(0, 8, -1) * TurnX(-20));
        s.Sphere(Black, {0.6f, 0.9f, 0.9f}, At(2.3f, 5, 6.2f), 3, 6);
        s.Sphere(Black, {0.6f, 0.9f, 0.9f}, At(-2.3f, 5, 6.2f), 3, 6);
    }));
    out.push_back(Make("ChickenWhole.lmf", [](Shapes& s) {
        s.Sphere(ChickenSkin, {7, 5.5f, 8}, At(0, 5.5f, 0), 8, 12);
        for (float side : {1.0f, -1.0f})
        {
            s.Sphere(ChickenSkin, {2.6f, 2.6f, 4}, At(side * 5.5f, 4.5f, 6) * TurnX(-25), 5, 8);
            s.Rod(Bone, {side * 5.5f, 5, 9.5f}, {side * 5.8f, 6, 12}, 0.7f);
            s.Sphere(ChickenSkin, {2, 1.4f, 3}, At(side * 7, 7, -3), 4, 8);
        }
    }));
    out.push_back(Make("BeefWhole.lmf", [](Shapes& s) {
        s.Box(BeefRed, {7, 2, 5}, At(0, 2, 0));
        s.Box(BeefFat, {7.2f, 2.05f, 0.8f}, At(0, 2, 5.2f));
        s.Box(BeefFat, {0.8f, 2.05f, 5}, At(7.4f, 2, 0));
        s.Rod(Bone, {-5, 2, -5.6f}, {5, 2, -5.6f}, 1.1f);
    }));
    for (const CutLook& f : Bases())
    {
        // The prepared groups shown on tables, in hands and in the pan.
        out.push_back(Make(GroupName(f.base, true), [&](Shapes& s) {
            // Six slices in three columns and two rows. Round foods lie flat with rows at z = -2.5
            // and 2.5; meat and fish drop z and stack the second row 1.6 higher. Beef slice 4 thus
            // sits at (0, 1.6, 0), turned 36 degrees.
            for (int i = 0; i < 6; ++i)
            {
                const V3 p{float(i % 3) * 4.2f - 4.2f,
                           f.base == "Onion" || f.base == "Carrot" || f.base == "Ginger" || f.base == "SpringOnion"
                               ? 0.0f
                               : float(i / 3) * 1.6f,
                           float(i / 3) * 5 - 2.5f};
                const bool round =
                    f.base == "Onion" || f.base == "Carrot" || f.base == "Ginger" || f.base == "SpringOnion";
                SliceOf(s, f, round ? At(p) * TurnZ(float(i) * 7) : At(p[0] * 1.3f, p[1], 0) * TurnY(float(i) * 9));
            }
        }));
        out.push_back(Make(GroupName(f.base, false), [&](Shapes& s) {
            Pile(s, 12, 6, 2.6f, [&](int i, V3 p) { ChunkOf(s, f, p + V3{0, 1.6f, 0}, float(i) * 23); });
        }));
        // One piece, for pieces that fly off the knife and cook in the pan.
        out.push_back(Make("Sliced" + f.base + ".lmf", [&](Shapes& s) { SliceOf(s, f, {}); }));
        out.push_back(Make(f.base + "Cube.lmf", [&](Shapes& s) { ChunkOf(s, f, {0, 0, 0}, 0); }));
    }
    // Skewers as laid on the barbecue (raw; the grill tints them as they cook).
    for (const auto& [file, meat, fat] :
         {std::tuple{"ChickenSkewered.lmf", ChickenRaw, ChickenSkin}, std::tuple{"BeefSkewered.lmf", BeefRed, BeefFat}})
        out.push_back(Make(file, [&, meat = meat, fat = fat](Shapes& s) {
            Skewer(s);
            for (int i = 0; i < 4; ++i)
            {
                // Centres fall at z = -7.5, -1, 5.5 and 12. A piece is 4.6 long, so gaps of 1.9
                // show the stick, and the last piece ends at 14.3, short of the tip at 17.
                const float z = -7.5f + float(i) * 6.5f;
                s.Box(i % 2 ? fat : meat, {2.3f, 2.3f, 2.3f}, At(0, 0, z) * TurnZ(float(i) * 20));
            }
        }));
    return out;
}

std::vector<NamedModel> ToolModels()
{
    std::vector<NamedModel> out;
    // Hand tools point along +z, blade edge down.
    out.push_back(Make("Knife.lmf", [](Shapes& s) {
        // The handle covers z = -10 to 0 and the blade 0 to 17. The shorter tip sits lower than
        // the blade's middle, so the two nearly line up along the cutting edge.
        s.Box(WoodDark, {1, 1.4f, 5}, At(0, 0, -5));
        s.Box(Steel, {0.35f, 1.8f, 8.5f}, At(0, -0.3f, 8.5f));
        s.Box(Steel, {0.3f, 1.1f, 1.4f}, At(0, -0.9f, 17.4f));
        s.Box(IronDark, {1.2f, 1.7f, 0.4f}, At(0, 0, 0));
    }));
    out.push_back(Make("Chopper.lmf", [](Shapes& s) {
        s.Box(WoodDark, {1.2f, 1.5f, 5.5f}, At(0, 2.8f, -6.5f));
        s.Box(Steel, {0.45f, 5, 7}, At(0, 0, 6));
        s.Box(IronDark, {0.5f, 0.8f, 7}, At(0, 4.6f, 6));
        s.Cylinder(Black, 0.9f, 0.9f, 1.1f, At(-0.55f, 3, 10) * TurnZ(90), 8);
    }));
    out.push_back(Make("Spatula.lmf", [](Shapes& s) {
        s.Rod(WoodMid, {0, 3, -14}, {0, 1, 4}, 1.1f);
        s.Box(Steel, {4.5f, 0.4f, 5}, At(0, 0, 8.5f) * TurnX(8));
        s.Box(Steel, {0.6f, 0.6f, 2}, At(0, 0.8f, 3.5f) * TurnX(8));
    }));
    out.push_back(Make("Player_Hand.lmf", [](Shapes& s) {
        s.Box(White, {5, 2.2f, 5}, At(0, 0, 0));
        for (int i = 0; i < 4; ++i)
        {
            // The fingers stand at x = -3.6, -1.2, 1.2 and 3.6, and the outer two are one unit
            // shorter than the middle pair.
            const float x = -3.6f + float(i) * 2.4f, len = i == 0 || i == 3 ? 4.5f : 5.5f;
            s.Capsule(White, {x, 0, 4.5f}, {x, -0.8f, 4.5f + len}, 1.15f, 8);
        }
        s.Capsule(White, {5, 0, 1}, {8, -0.6f, 4.5f}, 1.3f, 8);
        s.Cylinder(ClothRed, 5.6f, 5.6f, 3, Along({0, 0, -7.5f}, {0, 0, 1}), 12);
    }));
    const std::tuple<const char*, Colour, Colour> shakers[] = {{"CondimentSalt.lmf", SaltWhite, Steel},
                                                               {"CondimentPepper.lmf", PepperGrey, IronDark},
                                                               {"CondimentSugar.lmf", SugarPink, White}};
    // The init-captures below copy body and cap, because C++17 does not let a lambda capture
    // structured bindings directly.
    for (const auto& [file, body, cap] : shakers)
        out.push_back(Make(file, [&, body = body, cap = cap](Shapes& s) {
            s.Cylinder(body, 3.2f, 3, 8.5f, {}, 12);
            s.Cylinder(Glass, 3.25f, 3.2f, 1.2f, At(0, 7, 0), 12);
            s.Cylinder(cap, 3.1f, 2.4f, 2.5f, At(0, 8.5f, 0), 12);
            s.Sphere(cap, {2.4f, 1.2f, 2.4f}, At(0, 11, 0), 3, 12);
            for (int i = 0; i < 3; ++i)
                s.Sphere(Black, {0.35f, 0.2f, 0.35f}, At(float(i - 1) * 0.9f, 12.2f, 0), 2, 4);
        }));
    out.push_back(Make("BBQSkewer.lmf", [](Shapes& s) { Skewer(s); }));
    return out;
}

} // namespace lmfgen
