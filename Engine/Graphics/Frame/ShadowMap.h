#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/Visibility.h"

struct LightData;
class Model;

// What the shadow pass must draw again this frame. The depth target keeps
// last frame's depths: a caster drawn then with the same model at the same
// matrix, not skinned, is still in it, so only the texels where a caster
// moved, came or went (or is skinned) are cleared and drawn again, with every
// caster that reaches them. Everything is drawn again when the light or the
// box moved, or this frame reads texels the target does not hold. No GL here.
class ShadowCache
{
public:
    struct Caster
    {
        const Model* model = nullptr; // null: not drawn into the map
        Mat4 matrix;
        bool animated = false;
        Visibility::Rect rect; // in the map, as Visibility::Project gives it
    };
    struct Area
    {
        Visibility::Pixels pixels; // the texels cleared and drawn
        std::vector<char> draw;    // per caster: drawn into them
    };
    struct Update
    {
        std::vector<Area> areas;  // none: the target holds this frame's depths
        bool everything = false;  // the target was redrawn, not mended
    };
    // Share of the map above which mending costs more than drawing it all.
    static constexpr double kMendShare = 0.25;
    static constexpr size_t kMostAreas = 8;

    // `casters` holds one entry per sort-list entry; `read` are the texels
    // this frame's passes read.
    Update Next(const Mat4& light, const std::vector<Caster>& casters, const Visibility::Pixels& read, int mapSize);
    // The target's depths are unknown (made, released, or drawn by another path).
    void Forget() { m_valid = false; }
    // The rectangles to mend for `rects`: near ones joined (see the .cpp).
    static std::vector<Visibility::Pixels> Gather(std::vector<Visibility::Pixels> rects, int mapSize);

private:
    struct Drawn
    {
        const Model* model;
        Mat4 matrix;
        Visibility::Pixels pixels;
    };
    bool m_valid = false;
    Mat4 m_light;
    Visibility::Pixels m_held; // texels the target holds right
    std::vector<Drawn> m_drawn;       // still casters of the last pass
    std::vector<Visibility::Pixels> m_moving; // where the last pass drew the skinned ones
};

// Depth of the shadow casters seen from the directional light through an
// orthographic box around a centre that each level sets. The depth target is
// made on the first shadow pass and given back when a frame has no
// directional light, so only a level with a sun holds its memory.
class ShadowMap
{
public:
    static ShadowMap& Instance();

    // The "shadow" program and the start-up box; the target (mapSize squared)
    // is made again by the next pass.
    void Init();
    // The shadow pass. `casters` (one flag per entry of the graphics system's
    // sort list) and `region` (the texels that frame's fragments read) leave
    // out what cannot reach the picture; null draws everything, everywhere.
    void Render(const LightData& light, const std::vector<char>* casters = nullptr,
                const Visibility::Pixels* region = nullptr);
    // The shadow pass as the frame plan gives it: each area's casters into
    // its texels (nothing when there are no areas).
    void Render(const LightData& light, const ShadowCache::Update& update);
    void UseExteriorSettings();
    // Makes the depth target when there is none; it compares depths when
    // sampled (a shadow sampler gets lit 1 or shadowed 0 per texel, filtered).
    void EnsureTarget();
    void Release();

    // View and projection of the light for a box around `centre`. A zero
    // direction falls back to straight down, and a vertical one picks another
    // up vector, so the matrix never collapses.
    static Mat4 ComputeLightSpace(const Vec3& centre, const Vec3& direction, float halfWidth, float halfHeight);

    // Side of the square depth target; set before Init (tests use small ones).
    int mapSize = 8192;
    std::unique_ptr<RenderBuffer> target;
    Shader shader;
    Mat4 lightSpaceMatrix;
    float halfWidth = 6000.0f;
    float halfHeight = 6000.0f;
    Vec3 centre{0, 450, 0};
    ShadowCache cache;

    // Above this share of the map the region is cleared whole (see DrawArea).
    static constexpr double kWholeClearShare = 0.4;
    static_assert(ShadowCache::kMendShare < kWholeClearShare, "a mended region is never cleared whole");

private:
    ShadowMap() = default;
    void Begin(const LightData& light);
    void DrawArea(const std::vector<char>* casters, const Visibility::Pixels* region, bool mayClearAll, bool first);
    void End();
};
