/*
 * Turns a Look into one skinned mesh on a small skeleton, plus the motions asked for by name.
 * Figure::Build places the joints and then adds primitive parts, tying each part's vertices to one
 * bone. Humanoid scales mesh and joints together, then derives bone offsets and the node tree from
 * the final joints. Motions are tables of Pose keys in degrees, which Animate turns into one
 * channel per bone. They run last, because bone positions and the depth of a seat are read from
 * the scaled rig.
 */
#include "tools/models/Characters.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <map>
#include <stdexcept>

namespace lmfgen
{
namespace
{

// Bones, parents before children. Index 1 = the figure's left (+x; it faces +z).
enum BoneId
{
    // Each forearm or shin must directly follow its upper limb, since the code reaches it as upper
    // + 1. The order must also match kBoneNames and kParent, which are indexed by these values.
    Hips,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    BoneCount
};
// The same strings name the mesh bones, the nodes and the animation channels, which is what ties
// the three together in the written model.
const char* const kBoneNames[BoneCount] = {"Hips",      "Spine",     "Head",      "UpperArmL", "LowerArmL", "UpperArmR",
                                           "LowerArmR", "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"};
// -1 marks the root. Arms and head hang from Spine but thighs from Hips, so a leaning spine
// carries the arms along and leaves the legs standing.
const int kParent[BoneCount] = {-1, Hips, Spine, Spine, UpperArmL, Spine, UpperArmR, Hips, UpperLegL, Hips, UpperLegR};

// The rest pose holds the arms out by this many degrees from hanging, so the
// figure's box has the width of its reach.
constexpr float kRestArm = 40.0f;

struct Rig
{
    // Positions at rest in model space, not relative to the parent. Local offsets come from
    // subtracting the parent's joint: before scaling, Head 139 - Spine 98 = 41 in y.
    V3 joint[BoneCount];
};

// One frame of a motion, in degrees. Arms: pitch < 0 raises forward, roll is the
// angle out from hanging, yaw > 0 turns the arm inwards, elbow < 0 bends the
// forearm forwards, elbowRoll swings it sideways. Legs: pitch < 0 forwards,
// knee > 0 bends. Spine and head: pitch > 0 leans forwards / looks down.
struct Pose
{
    // Added to the resting hip joint, so it shifts the whole figure. It is in model units and is
    // not scaled with the figure; a value that must fit the figure's size has to be derived from
    // the rig, as Seated does.
    V3 hips{0, 0, 0};
    float hipsYaw = 0;
    float spinePitch = 0, spineYaw = 0, spineRoll = 0;
    float headPitch = 0, headYaw = 0, headRoll = 0;
    // Index 0 is the left arm and 1 the right. Equal values give mirror-image arms, because
    // Rotations flips the signs for the right side.
    float armPitch[2] = {0, 0}, armRoll[2] = {8, 8}, armYaw[2] = {0, 0}, elbow[2] = {-12, -12}, elbowRoll[2] = {0, 0};
    float legPitch[2] = {0, 0}, knee[2] = {0, 0};
};

struct Key
{
    // In the same unit as the motion's duration. Animate copies keys in the order given and does
    // not sort them, so list them by rising time.
    double t;
    Pose pose;
};

// Converts the rotation in m to a unit quaternion stamped with time t. Each branch takes a
// component that is well away from zero from a square root, then divides by s, which is four times
// that component, to get the other three. The rows must be a pure rotation; scale in them would
// spoil the result.
RotKey QuatOf(double t, const Xf& m)
{
    // Rows of m are the rotation matrix rows.
    const auto& r = m.r;
    const float tr = r[0][0] + r[1][1] + r[2][2];
    float w, x, y, z;
    // The trace equals 4w² - 1, so a positive one means w is above 0.5 in size. With no turn, tr =
    // 3, s = 4 and w = 1.
    if (tr > 0)
    {
        const float s = std::sqrt(tr + 1.0f) * 2;
        w = 0.25f * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        // Here x is the largest of x, y and z. A half turn about x has the diagonal 1, -1, -1, so
        // tr = -1, s = 4, x = 1 and w = 0; dividing by w would fail there.
        const float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25f * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    }
    else if (r[1][1] > r[2][2])
    {
        const float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25f * s;
        z = (r[1][2] + r[2][1]) / s;
    }
    else
    {
        const float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25f * s;
    }
    // A quaternion and its negative are the same rotation, so this settles on the one with w >= 0.
    if (w < 0)
        w = -w, x = -x, y = -y, z = -z;
    return {t, w, x, y, z};
}

// The local rotation of every bone for a pose.
std::array<Xf, BoneCount> Rotations(const Pose& p)
{
    std::array<Xf, BoneCount> r{};
    r[Hips] = TurnY(p.hipsYaw);
    r[Spine] = TurnY(p.spineYaw) * TurnX(p.spinePitch) * TurnZ(p.spineRoll);
    r[Head] = TurnY(p.headYaw) * TurnX(p.headPitch) * TurnZ(p.headRoll);
    for (int s = 0; s < 2; ++s)
    {
        const float side = s == 0 ? 1.0f : -1.0f; // left arm on +x
        const int upper = s == 0 ? UpperArmL : UpperArmR, lower = upper + 1;
        // The mesh is modelled with its arms kRestArm out, so that angle is taken off first:
        // armRoll 8 gives 8 - 40 = -32 degrees, which brings the arm in to 8 from hanging. Roll
        // and yaw change sign with the side; pitch turns about x, the axis across the body, and is
        // the same for both.
        r[upper] = TurnY(-side * p.armYaw[s]) * TurnX(p.armPitch[s]) * TurnZ(side * (p.armRoll[s] - kRestArm));
        r[lower] = TurnZ(side * p.elbowRoll[s]) * TurnX(p.elbow[s]);
        const int thigh = s == 0 ? UpperLegL : UpperLegR;
        r[thigh] = TurnX(p.legPitch[s]);
        r[thigh + 1] = TurnX(p.knee[s]);
    }
    return r;
}

// Makes a channel for each bone by running every key's pose through Rotations and keeping that
// bone's quaternion. Positions are offsets from the parent joint, matching the node tree built in
// Humanoid. Pass at least one key, or the channels get no position or rotation keys.
AnimDesc Animate(const std::string& name, double duration, const Rig& rig, const std::vector<Key>& keys)
{
    AnimDesc a;
    a.name = name;
    a.duration = duration;
    a.tps = 24;
    for (int b = 0; b < BoneCount; ++b)
    {
        Channel c;
        c.node = kBoneNames[b];
        const V3 local = kParent[b] < 0 ? rig.joint[b] : rig.joint[b] - rig.joint[kParent[b]];
        for (const Key& k : keys)
        {
            const V3 p = b == Hips ? local + k.pose.hips : local;
            // Only the hips travel during a motion. For the other bones the offset from the parent
            // is constant, so one position key is enough.
            if (b == Hips || c.pos.empty())
                c.pos.push_back({k.t, p[0], p[1], p[2]});
            c.rot.push_back(QuatOf(k.t, Rotations(k.pose)[size_t(b)]));
        }
        c.scale.push_back({0, 1, 1, 1});
        a.channels.push_back(c);
    }
    return a;
}

// Swaps the left and right limbs and reverses the yaw of hips and spine, on a copy. Limb angles
// keep their signs because Rotations applies the side. The hips offset, spineRoll and head pass
// through unchanged, which suits Stride and Passing: they move the hips only in y and leave the
// others at 0.
Pose Mirror(Pose p)
{
    std::swap(p.armPitch[0], p.armPitch[1]);
    std::swap(p.armRoll[0], p.armRoll[1]);
    std::swap(p.armYaw[0], p.armYaw[1]);
    std::swap(p.elbow[0], p.elbow[1]);
    std::swap(p.elbowRoll[0], p.elbowRoll[1]);
    std::swap(p.legPitch[0], p.legPitch[1]);
    std::swap(p.knee[0], p.knee[1]);
    p.spineYaw = -p.spineYaw;
    p.hipsYaw = -p.hipsYaw;
    return p;
}

// amount runs from 0 to 1 in the motions below. At 1 the spine leans 1.5 degrees, the arms go from
// 7 to 9 degrees out and the hips sink by 0.6.
Pose Breath(float amount)
{
    Pose p;
    p.spinePitch = 1.5f * amount;
    p.armRoll[0] = p.armRoll[1] = 7 + 2 * amount;
    p.hips = {0, -0.6f * amount, 0};
    return p;
}

// Overwrites the arm angles of p except elbowRoll and leaves body and legs alone, so it can be
// laid over any finished pose. Call it after whatever else sets the arms.
void Carry(Pose& p)
{
    for (int s = 0; s < 2; ++s)
    {
        p.armPitch[s] = -62;
        p.armRoll[s] = 14;
        p.armYaw[s] = 18;
        p.elbow[s] = -28;
    }
}

// Stride: phase 0 = left foot forwards.
Pose Stride(float lift)
{
    Pose p;
    p.spinePitch = 9;
    p.legPitch[0] = -34;
    p.knee[0] = 12;
    p.legPitch[1] = 28;
    p.knee[1] = 52;
    // The arms swing against the legs: the left leg is forwards at -34, so the left arm goes back
    // and the right one forwards.
    p.armPitch[0] = 32;
    p.armPitch[1] = -38;
    p.elbow[0] = p.elbow[1] = -48;
    p.armRoll[0] = p.armRoll[1] = 10;
    p.hips = {0, lift, 0};
    return p;
}

// The moment between two strides: the left leg is nearly upright under the body while the right
// one, its knee bent to 70, swings through.
Pose Passing(float lift)
{
    Pose p;
    p.spinePitch = 9;
    p.legPitch[0] = 4;
    p.knee[0] = 20;
    p.legPitch[1] = -12;
    p.knee[1] = 70;
    p.elbow[0] = p.elbow[1] = -48;
    p.armRoll[0] = p.armRoll[1] = 10;
    p.hips = {0, lift, 0};
    return p;
}

// One full cycle of two steps. The second half is the mirror of the first, and the last key
// repeats the first so the cycle closes without a jump. The hips go from -1.5 to 3.5 and back once
// per step, which gives the bounce.
std::vector<Key> RunKeys(bool carrying)
{
    Pose a = Stride(-1.5f), b = Passing(3.5f), c = Mirror(Stride(-1.5f)), d = Mirror(Passing(3.5f));
    // Must follow the mirroring and comes before the keys copy the poses. It gives all four poses
    // the same arms, so they stay still while the legs run.
    if (carrying)
        for (Pose* p : {&a, &b, &c, &d})
            Carry(*p);
    return {{0, a}, {4, b}, {8, c}, {12, d}, {16, a}};
}

// Lowers the hips by most of a thigh's length; a thigh of 39 gives 35.88. Leg pitch -88 brings the
// thighs almost level, and since the knee turns relative to the thigh, +88 sets the shins upright
// again.
Pose Seated(float thigh)
{
    Pose p;
    p.hips = {0, -thigh * 0.92f, 0};
    p.legPitch[0] = p.legPitch[1] = -88;
    p.knee[0] = p.knee[1] = 88;
    p.spinePitch = -2;
    p.armPitch[0] = p.armPitch[1] = -38;
    p.armRoll[0] = p.armRoll[1] = 10;
    p.elbow[0] = p.elbow[1] = -42;
    return p;
}

// Maps each motion's name to a function that builds it for a given rig. The key must equal the
// name passed to Animate, as callers look up the one and the model stores the other. The last key
// time equals the duration in each table, and all but FishingThrow end on their starting pose.
std::map<std::string, std::function<AnimDesc(const Rig&)>> Motions()
{
    std::map<std::string, std::function<AnimDesc(const Rig&)>> m;
    m["Idle"] = [](const Rig& r) {
        Pose q = Breath(1);
        q.headYaw = 4;
        return Animate("Idle", 48, r, {{0, Breath(0)}, {24, q}, {48, Breath(0)}});
    };
    m["Run"] = [](const Rig& r) { return Animate("Run", 16, r, RunKeys(false)); };
    m["CarryRun"] = [](const Rig& r) { return Animate("CarryRun", 16, r, RunKeys(true)); };
    m["CarryIdle"] = [](const Rig& r) {
        Pose a = Breath(0), b = Breath(1);
        // Carry replaces the arm roll that Breath set, so the breathing shows in spine and hips.
        // The arm pitch of b has to be changed after this, or Carry would reset it to -62.
        Carry(a);
        Carry(b);
        b.armPitch[0] = b.armPitch[1] = -58;
        return Animate("CarryIdle", 48, r, {{0, a}, {24, b}, {48, a}});
    };
    m["InteractIdle"] = [](const Rig& r) {
        Pose a, b;
        for (Pose* p : {&a, &b})
        {
            p->spinePitch = 12;
            p->armRoll[0] = p->armRoll[1] = 12;
            p->armYaw[0] = p->armYaw[1] = 16;
            p->elbow[0] = p->elbow[1] = -45;
        }
        // The hands work in turn: from an even -40, the left arm rises to -52 while the right one
        // drops to -34.
        a.armPitch[0] = a.armPitch[1] = -40;
        b.armPitch[0] = -52;
        b.armPitch[1] = -34;
        b.spinePitch = 15;
        return Animate("InteractIdle", 24, r, {{0, a}, {12, b}, {24, a}});
    };
    m["Plucking"] = [](const Rig& r) {
        Pose down, up;
        down.spinePitch = 48;
        down.hips = {0, -12, 0};
        down.legPitch[0] = down.legPitch[1] = -28;
        down.knee[0] = down.knee[1] = 40;
        down.armPitch[0] = down.armPitch[1] = -30;
        down.armRoll[0] = down.armRoll[1] = 14;
        down.elbow[0] = down.elbow[1] = -10;
        down.headPitch = 20;
        up.spinePitch = -12;
        up.armPitch[0] = up.armPitch[1] = -150;
        up.armRoll[0] = up.armRoll[1] = 18;
        up.elbow[0] = up.elbow[1] = -20;
        up.headPitch = -18;
        // Repeated poses make holds: down until 10, up from 20 to 28, then back down.
        return Animate("Plucking", 36, r, {{0, down}, {10, down}, {20, up}, {28, up}, {36, down}});
    };
    m["Shake"] = [](const Rig& r) {
        Pose base;
        base.spinePitch = 8;
        base.headPitch = 12;
        base.armRoll[0] = base.armRoll[1] = 24;
        base.elbow[0] = base.elbow[1] = -70;
        base.armPitch[0] = base.armPitch[1] = -12;
        Pose a = base, b = base;
        a.headYaw = -28;
        b.headYaw = 28;
        return Animate("Shake", 24, r, {{0, base}, {4, a}, {10, b}, {16, a}, {20, b}, {24, base}});
    };
    m["Sitting"] = [](const Rig& r) {
        // Read from the rig handed in, which Humanoid has already scaled, so the seat depth fits
        // figures of any height.
        const float thigh = r.joint[UpperLegL][1] - r.joint[LowerLegL][1];
        Pose a = Seated(thigh), b = Seated(thigh);
        b.spinePitch = 0;
        b.headYaw = 6;
        return Animate("Sitting", 48, r, {{0, a}, {24, b}, {48, a}});
    };
    m["Eating"] = [](const Rig& r) {
        const float thigh = r.joint[UpperLegL][1] - r.joint[LowerLegL][1];
        Pose rest = Seated(thigh), bite = Seated(thigh);
        // Only the right arm brings the food up; the left keeps the resting angles from Seated.
        // Holding bite from 10 to 16 pauses the hand at the mouth.
        bite.armPitch[1] = -52;
        bite.armYaw[1] = 26;
        bite.elbow[1] = -128;
        bite.headPitch = 8;
        rest.armPitch[1] = -46;
        rest.elbow[1] = -60;
        return Animate("Eating", 36, r, {{0, rest}, {10, bite}, {16, bite}, {26, rest}, {36, rest}});
    };
    m["Wave"] = [](const Rig& r) {
        Pose a = Breath(0), b = Breath(0);
        for (Pose* p : {&a, &b})
        {
            // Only the right arm waves. A roll of 150 lifts it well above the shoulder, and
            // elbowRoll then swings the forearm between -28 and 22.
            p->armRoll[1] = 150;
            p->armPitch[1] = -12;
            p->elbow[1] = -10;
            p->headRoll = -6;
        }
        a.elbowRoll[1] = -28;
        b.elbowRoll[1] = 22;
        return Animate("Wave", 24, r, {{0, a}, {6, b}, {12, a}, {18, b}, {24, a}});
    };
    m["Cooking"] = [](const Rig& r) {
        std::vector<Key> keys;
        for (int i = 0; i <= 4; ++i)
        {
            Pose p;
            p.spinePitch = 10;
            p.armPitch[0] = -48;
            p.armYaw[0] = 24;
            p.elbow[0] = -40;
            p.armRoll[0] = 12;
            // A quarter turn per key moves the right arm in a circle: pitch and yaw go through
            // -56/30, -48/18, -56/6 and -64/18, and the fifth key is back at the first.
            const float a = float(i) * kPi / 2;
            p.armPitch[1] = -56 + 8 * std::sin(a);
            p.armYaw[1] = 18 + 12 * std::cos(a);
            p.elbow[1] = -52;
            p.armRoll[1] = 14;
            p.headPitch = 14;
            keys.push_back({double(i) * 6, p});
        }
        return Animate("Cooking", 24, r, keys);
    };
    m["FishingThrow"] = [](const Rig& r) {
        Pose back, out;
        for (Pose* p : {&back, &out})
        {
            p->armRoll[0] = p->armRoll[1] = 10;
            p->armYaw[0] = p->armYaw[1] = 22;
        }
        back.armPitch[0] = back.armPitch[1] = -165;
        back.elbow[0] = back.elbow[1] = -35;
        back.spinePitch = -10;
        out.armPitch[0] = out.armPitch[1] = -70;
        out.elbow[0] = out.elbow[1] = -10;
        out.spinePitch = 12;
        // Ends with the arms out instead of returning to the start; out is held from 5 to 8.
        return Animate("FishingThrow", 8, r, {{0, back}, {5, out}, {8, out}});
    };
    m["FishingWait"] = [](const Rig& r) {
        Pose a, b;
        for (Pose* p : {&a, &b})
        {
            p->armRoll[0] = p->armRoll[1] = 10;
            p->armYaw[0] = p->armYaw[1] = 22;
            p->elbow[0] = p->elbow[1] = -30;
            p->spinePitch = 6;
        }
        a.armPitch[0] = a.armPitch[1] = -56;
        b.armPitch[0] = b.armPitch[1] = -50;
        b.hips = {0, -0.8f, 0};
        return Animate("FishingWait", 48, r, {{0, a}, {24, b}, {48, a}});
    };
    return m;
}

// Builds the figure's body; parts are bound to bones as they are added.
class Figure
{
public:
    // shapes is built from mesh, so mesh has to stay declared before it.
    Figure(const Look& l) : look(l), shapes(mesh) {}

    void Build()
    {
        const float g = look.girth;
        // The floor keeps the shoulders of slim figures from closing in: a girth of 0.8 gives
        // 18.9, not 16.8.
        const float shoulder = 21 * std::max(0.9f, g);
        // Joints come before any part, since Arm, Leg and HeldProp read their end points from the
        // rig. Build is meant to run once per Figure, as a second run would append every part
        // again.
        rig.joint[Hips] = {0, 90, 0};
        rig.joint[Spine] = {0, 98, 0};
        rig.joint[Head] = {0, 139, 0};
        rig.joint[UpperLegL] = {10 * g, 86, 0};
        rig.joint[UpperLegR] = {-10 * g, 86, 0};
        rig.joint[LowerLegL] = {10 * g, 47, 0};
        rig.joint[LowerLegR] = {-10 * g, 47, 0};
        for (int s = 0; s < 2; ++s)
        {
            const float side = s == 0 ? 1.0f : -1.0f;
            const V3 dir = ArmDir(side);
            const int upper = s == 0 ? UpperArmL : UpperArmR;
            rig.joint[upper] = {side * shoulder, 133, 0};
            rig.joint[upper + 1] = rig.joint[upper] + dir * 27;
        }
        Torso();
        HeadParts();
        for (int s = 0; s < 2; ++s)
        {
            Arm(s);
            Leg(s);
        }
        HeldProp();
    }

    // A unit vector along the resting arm, about (0.643, -0.766) for the left side. Multiplying it
    // by a length gives a point that far down the arm.
    static V3 ArmDir(float side) { return {side * std::sin(Rad(kRestArm)), -std::cos(Rad(kRestArm)), 0}; }

    // Everything added inside `add` moves with bone b.
    template <class F>
    void On(BoneId b, F add)
    {
        // Takes the vertices added by the callback as the range from the old count to the new one
        // and gives each the full weight 1. Parts therefore move rigidly with their bone, and a
        // shape added outside On would belong to none.
        const unsigned first = shapes.Count();
        add();
        for (unsigned v = first; v < shapes.Count(); ++v)
            weights[b].push_back({v, 1.0f});
    }

    void Torso()
    {
        const float g = look.girth;
        const Colour shirt = look.shirt;
        On(Hips, [&] {
            shapes.Sphere(look.trousers, {17 * g, 11, 12 * g}, At(0, 90, 0), 6, 12);
            // Bound to the hips, so the skirt does not bend with the legs.
            if (look.skirt)
                shapes.Cylinder(look.trousers, 26 * g, 15 * g, 42, At(0, 50, 0), 14);
            shapes.Cylinder(Leather, 16.5f * g, 16.5f * g, 3, At(0, 96, 0), 14); // belt
        });
        On(Spine, [&] {
            shapes.Sphere(shirt, {19 * g, 24, 13 * g}, At(0, 116, 0), 8, 14);
            shapes.Sphere(shirt, {21 * g, 7, 11 * g}, At(0, 131, 0), 4, 12); // shoulders
            shapes.Cylinder(look.skin, 5.5f, 5, 8, At(0, 133, 0), 10);       // neck
            if (look.apron)
            {
                shapes.Box(look.apronColour, {15 * g, 20, 1.2f}, At(0, 108, 12.2f * g));
                // The lower panel sits below the hip joint but belongs to Spine, so it follows the
                // upper body when the figure leans.
                shapes.Box(look.apronColour, {12 * g, 9, 1.2f}, At(0, 84, 12.5f * g));
            }
            if (look.basket)
            {
                shapes.Cylinder(Straw, 12, 15, 26, At(0, 104, -24), 12, WoodMid);
                shapes.Rod(Rope, {-10 * g, 131, 4}, {-9, 128, -22}, 1.3f);
                shapes.Rod(Rope, {10 * g, 131, 4}, {9, 128, -22}, 1.3f);
                shapes.Sphere(LeafGreen, {9, 5, 9}, At(0, 131, -24), 4, 8);
            }
            if (look.scarf)
            {
                shapes.Cylinder(look.hatColour, 9.5f, 8, 6, At(0, 132, 0), 12);
                shapes.Box(look.hatColour, {3, 9, 1.2f}, At(5, 122, 11 * g) * TurnZ(10));
            }
        });
    }

    void HeadParts()
    {
        On(Head, [&] {
            // The head's centre lies 13 above the Head joint at y = 139, so the head nods from the
            // neck and not about its middle.
            const float hy = 152;
            shapes.Sphere(look.skin, {13, 13.5f, 13}, At(0, hy, 0), 8, 14);
            shapes.Sphere(look.skin, {2.6f, 3.2f, 2.6f}, At(12.6f, hy, 0), 3, 6); // ears
            shapes.Sphere(look.skin, {2.6f, 3.2f, 2.6f}, At(-12.6f, hy, 0), 3, 6);
            shapes.Sphere(look.skin, {2.2f, 2.4f, 2.6f}, At(0, hy - 2, 13.2f), 3, 6); // nose
            shapes.Sphere(EyeDark, {1.9f, 2.3f, 1.2f}, At(4.6f, hy + 2.5f, 11.8f), 3, 6);
            shapes.Sphere(EyeDark, {1.9f, 2.3f, 1.2f}, At(-4.6f, hy + 2.5f, 11.8f), 3, 6);
            shapes.Box(Lips, {3.6f, 0.9f, 0.8f}, At(0, hy - 6.5f, 11.6f));
            if (look.glasses)
            {
                shapes.Box(Black, {9.5f, 0.6f, 0.6f}, At(0, hy + 2.8f, 13.1f));
                shapes.Box(Glass, {3, 2.4f, 0.4f}, At(4.6f, hy + 2.5f, 13.2f));
                shapes.Box(Glass, {3, 2.4f, 0.4f}, At(-4.6f, hy + 2.5f, 13.2f));
            }
            if (look.beard)
                shapes.Sphere(look.hair, {10.5f, 7, 6}, At(0, hy - 8.5f, 8.5f), 5, 10);
            if (look.moustache)
                shapes.Box(look.hair, {5, 1.3f, 1.2f}, At(0, hy - 4.4f, 12.6f));
            // Hair and HatParts add shapes directly and rely on this enclosing On to bind them to
            // Head.
            Hair(hy);
            HatParts(hy);
        });
    }

    void Hair(float hy)
    {
        const Colour h = look.hair;
        if (look.hairStyle == HairStyle::Bald)
            return;
        if (look.hairStyle == HairStyle::Long)
        {
            shapes.Sphere(h, {14, 9.5f, 14.2f}, At(0, hy + 4.5f, -1.2f), 6, 14);
            shapes.Box(h, {13.5f, 13, 4}, At(0, hy - 8, -9.5f));
            return;
        }
        shapes.Sphere(h, {13.8f, 9, 14}, At(0, hy + 5, -1.2f), 6, 14); // the short cap every other style builds on
        if (look.hairStyle == HairStyle::Spiky)
            for (int i = 0; i < 5; ++i)
                shapes.Cylinder(h, 3.5f, 0, 8, At(-8 + 4 * float(i), hy + 11, 2) * TurnX(20) * TurnZ(float(i - 2) * 14),
                                6);
        else if (look.hairStyle == HairStyle::Bun)
            shapes.Sphere(h, {6.5f, 6.5f, 6.5f}, At(0, hy + 10, -11), 5, 10);
        else if (look.hairStyle == HairStyle::Pigtails)
            for (float side : {1.0f, -1.0f})
                shapes.Sphere(h, {4.5f, 8, 4.5f}, At(side * 15, hy - 3, -4), 5, 8);
    }

    void HatParts(float hy)
    {
        // Used by Cap, Bucket, Bandana and Beanie; Toque and Straw have fixed colours. The hair is
        // still there under a hat, so the hats are made slightly larger than the short hair cap.
        const Colour c = look.hatColour;
        switch (look.hat)
        {
        case Hat::None:
            break;
        case Hat::Cap:
            shapes.Sphere(c, {14.2f, 8.5f, 14.4f}, At(0, hy + 5.5f, -0.6f), 5, 14);
            shapes.Box(c, {10, 0.8f, 7.5f}, At(0, hy + 6, 18) * TurnX(-8));
            break;
        case Hat::Toque:
            shapes.Cylinder(White, 14, 15, 10, At(0, hy + 6, 0), 14);
            shapes.Sphere(White, {16, 8, 16}, At(0, hy + 18, 0), 5, 14);
            break;
        case Hat::Bucket:
            shapes.Cylinder(c, 14.5f, 11.5f, 12, At(0, hy + 4, 0), 14);
            shapes.Cylinder(c, 20, 19, 1.5f, At(0, hy + 3.5f, 0), 16);
            break;
        case Hat::Straw:
            shapes.Cylinder(Straw, 13.5f, 11, 10, At(0, hy + 5, 0), 14);
            shapes.Cylinder(Straw, 24, 23, 1.2f, At(0, hy + 5, 0), 16);
            shapes.Cylinder(ClothRed, 13.6f, 13, 2.2f, At(0, hy + 6.2f, 0), 14);
            break;
        case Hat::Bandana:
            shapes.Sphere(c, {14.2f, 8, 14.4f}, At(0, hy + 5.5f, -0.8f), 5, 14);
            shapes.Box(c, {3, 3, 3}, At(0, hy + 2, -14.5f));
            break;
        case Hat::Beanie:
            shapes.Sphere(c, {14.4f, 11, 14.6f}, At(0, hy + 4.5f, -0.6f), 6, 14);
            shapes.Sphere(White, {3.5f, 3.5f, 3.5f}, At(0, hy + 15.5f, -1), 4, 8);
            break;
        }
    }

    void Arm(int s)
    {
        const float side = s == 0 ? 1.0f : -1.0f;
        const int upper = s == 0 ? UpperArmL : UpperArmR;
        const V3 dir = ArmDir(side), a = rig.joint[upper], e = rig.joint[upper + 1];
        // ColourCount is no real colour here but means that the sleeves match the shirt.
        const Colour sleeve = look.sleeves == ColourCount ? look.shirt : look.sleeves;
        On(BoneId(upper), [&] {
            // A ball centred on the joint looks the same however the arm turns, so it keeps the
            // shoulder closed.
            shapes.Sphere(look.shirt, {6.8f, 6.8f, 6.8f}, At(a), 5, 10);
            shapes.Capsule(sleeve, a, e, 5.6f);
        });
        On(BoneId(upper + 1), [&] {
            const V3 w = e + dir * 23;
            shapes.Capsule(look.skin, e, w, 4.4f);
            shapes.Sphere(look.skin, {5.2f, 5.6f, 4.6f}, At(w + dir * 4), 5, 10);
        });
    }

    void Leg(int s)
    {
        const int upper = s == 0 ? UpperLegL : UpperLegR;
        const V3 h = rig.joint[upper], k = rig.joint[upper + 1];
        // The floor of 0.9 takes over below a girth of about 0.95: girth 1 gives a radius of 7.22,
        // girth 0.8 gives 6.84.
        On(BoneId(upper), [&] { shapes.Capsule(look.trousers, h, k, 7.6f * std::max(0.9f, look.girth * 0.95f)); });
        On(BoneId(upper + 1), [&] {
            const V3 ankle{k[0], 9, 0};
            // Below a skirt the shins are bare, while the thighs keep the trouser colour.
            shapes.Capsule(look.skirt ? look.skin : look.trousers, k, ankle, 6.2f);
            shapes.Box(look.shoes, {6.2f, 4.2f, 10}, At(k[0], 4.2f, 3.5f));
        });
    }

    void HeldProp()
    {
        if (look.held == Held::Nothing)
            return;
        // Held in the right hand (on -x), in line with the forearm.
        const V3 dir = ArmDir(-1), e = rig.joint[LowerArmR], hand = e + dir * 27;
        // The hand point is 27 along the forearm, the same spot where Arm centres the hand (23 +
        // 4). Binding to LowerArmR makes the prop follow each elbow bend.
        On(LowerArmR, [&] {
            switch (look.held)
            {
            case Held::FishingRod:
                shapes.Rod(WoodDark, hand - dir * 4, hand + V3{0, -1, 0} * 70, 1.6f, 0.8f);
                shapes.Cylinder(Steel, 3, 3, 3, Along(hand + V3{0, -10, 0}, {0, 1, 0}), 8);
                break;
            case Held::Spatula:
                shapes.Rod(WoodMid, hand, hand + V3{0, -22, 0}, 1.4f);
                shapes.Box(Steel, {4.5f, 5.5f, 0.5f}, At(hand + V3{0, -28, 0}));
                break;
            case Held::Cleaver:
                shapes.Rod(WoodDark, hand, hand + V3{0, -12, 0}, 1.6f);
                shapes.Box(Steel, {1, 8, 6}, At(hand + V3{0, -20, 3}));
                break;
            case Held::Clipboard:
                shapes.Box(WoodLight, {7, 9.5f, 0.6f}, At(hand + V3{2, -8, 4}) * TurnX(20));
                shapes.Box(White, {6, 8, 0.3f}, At(hand + V3{2, -8, 4.7f}) * TurnX(20));
                break;
            case Held::Nothing:
                break;
            }
        });
    }

    Look look;
    MeshDesc mesh;
    Shapes shapes;
    Rig rig;
    // Indexed by BoneId. The entries are vertex numbers, so later steps may move vertices but must
    // not reorder or remove them.
    std::vector<Weight> weights[BoneCount];
};

// Stretches each axis on its own so that the box around all vertices, hat and held prop included,
// gets the given size. All three sizes must be positive, as they become scale factors.
void FitTo(Figure& f, V3 size)
{
    V3 lo, hi;
    BoxOf(f.mesh.positions, lo, hi);
    V3 s;
    for (int a = 0; a < 3; ++a)
        s[a] = size[a] / (hi[a] - lo[a]);
    // About the feet's centre, so the figure still stands on y = 0.
    const V3 o{(lo[0] + hi[0]) / 2, 0, (lo[2] + hi[2]) / 2};
    auto scale = [&](V3 p) { return V3{(p[0] - o[0]) * s[0], p[1] * s[1], (p[2] - o[2]) * s[2]}; };
    for (auto& p : f.mesh.positions)
        p = scale(p);
    // Under uneven scaling a normal must be divided by the factors, not multiplied, to stay at
    // right angles to its surface; Unit then restores its length.
    for (auto& n : f.mesh.normals)
        n = Unit({n[0] / s[0], n[1] / s[1], n[2] / s[2]});
    // The joints need the same mapping as the vertices, or the limbs would bend away from where
    // they were modelled.
    for (V3& j : f.rig.joint)
        j = scale(j);
}

} // namespace

const std::vector<std::string>& KnownAnimations()
{
    // Built once, on the first call, from the same map that Humanoid searches. std::map iterates
    // in key order, so the names come out sorted.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, make] : Motions())
            n.push_back(name);
        return n;
    }();
    return names;
}

ModelDesc Humanoid(const Look& look, const std::vector<std::string>& animations, V3 size)
{
    Figure f(look);
    f.Build();
    // Only the x size decides, and a given size takes precedence over look.height. Height scales
    // evenly, so in that case the normals can stay as they are.
    if (size[0] > 0)
        FitTo(f, size);
    else if (look.height != 1.0f)
    {
        for (auto& p : f.mesh.positions)
            p = p * look.height;
        for (V3& j : f.rig.joint)
            j = j * look.height;
    }

    ModelDesc d;
    f.mesh.name = "Body";
    for (int b = 0; b < BoneCount; ++b)
    {
        // No bone is turned at rest, so moving the joint to the origin is the whole step from
        // model space to bone space. For an unscaled head that is -139 in y, which cancels the
        // node offsets 90 + 8 + 41.
        const V3 j = f.rig.joint[b];
        f.mesh.bones.push_back({kBoneNames[b], f.weights[b], Translate(-j[0], -j[1], -j[2])});
    }
    d.meshes.push_back(f.mesh);
    d.materials.push_back({"Palette.dds", "", ""});

    // Node tree: each bone's rest transform is its offset from its parent.
    std::function<NodeDesc(int)> node = [&](int b) {
        // Calls itself through the captured std::function for each child, and leaves have no entry
        // in kParent pointing to them, which ends the recursion.
        const V3 local = kParent[b] < 0 ? f.rig.joint[b] : f.rig.joint[b] - f.rig.joint[kParent[b]];
        NodeDesc n{kBoneNames[b], Translate(local[0], local[1], local[2])};
        for (int c = 0; c < BoneCount; ++c)
            if (kParent[c] == b)
                n.children.push_back(node(c));
        return n;
    };
    // The mesh with index 0 hangs on this extra root, beside the bones' own tree.
    d.root = NodeDesc{"Armature", Identity(), {0}, {node(Hips)}};

    const auto motions = Motions();
    for (const std::string& name : animations)
    {
        auto it = motions.find(name);
        // An unknown name stops the whole build instead of giving a model that lacks a motion. A
        // name listed twice is added twice.
        if (it == motions.end())
            throw std::runtime_error("no motion called " + name);
        d.animations.push_back(it->second(f.rig));
    }
    return d;
}

} // namespace lmfgen
