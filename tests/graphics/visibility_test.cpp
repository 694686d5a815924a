// What a view can show: the tests that let the renderer leave models out of a
// pass must never leave out one that reaches a pixel.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/Visibility.h"

using namespace Visibility;

namespace
{
// The game's projection at 16:9, from the origin looking down -z.
Mat4 Clip()
{
    return GraphicsSystem::Perspective(60.0f, 16.0f / 9.0f) * Mat4::LookAt(Vec3(), Vec3(0, 0, -1), Vec3(0, 1, 0));
}

Box At(const Vec3& centre, float half)
{
    return Box{centre - Vec3(half, half, half), centre + Vec3(half, half, half)};
}

struct FrustumCase
{
    const char* what;
    Box box;
    bool outside;
};
} // namespace

TEST(Frustum, KeepsEveryBoxThatReachesTheViewAndDropsTheOthers)
{
    const Planes view = FrustumPlanes(Clip());
    const FrustumCase cases[] = {
        {"ahead", At({0, 0, -10}, 1), false},
        {"behind the eye", At({0, 0, 10}, 1), true},
        {"around the eye", At({0, 0, 0}, 5), false},
        {"across the near plane", Box{{-1, -1, -2}, {1, 1, 0.5f}}, false},
        {"past the far plane", At({0, 0, -20100}, 50), true},
        {"reaching back over the far plane", At({0, 0, -20020}, 50), false},
        {"far to the left", At({-100, 0, -10}, 1), true},
        {"just inside the left edge", At({-10.8f, 0, -10}, 1), false},
        {"just outside it", At({-12.4f, 0, -10}, 1), true},
        {"above the top", At({0, 40, -10}, 1), true},
        {"wider than the view, beside nothing", Box{{-1000, -1, -11}, {1000, 1, -9}}, false},
        {"empty", Box{}, true},
    };
    for (const FrustumCase& c : cases)
        EXPECT_EQ(Outside(view, c.box), c.outside) << c.what;
}

TEST(Frustum, ARectangleOfTheViewKeepsOnlyWhatShowsThroughIt)
{
    // The right half of the picture.
    const Planes right = FrustumPlanes(Clip(), Rect{0.0f, -1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(Outside(right, At({5, 0, -10}, 1)));
    EXPECT_TRUE(Outside(right, At({-5, 0, -10}, 1)));
    EXPECT_FALSE(Outside(right, At({0, 0, -10}, 1))) << "astride the middle";
}

TEST(Projection, RectanglesOnTheScreenAndInTheShadowMap)
{
    // A box straight ahead lands around the middle, sized by its distance.
    const Rect ahead = Project(Clip(), At({0, 0, -10}, 1));
    EXPECT_LT(ahead.x0, 0.0f);
    EXPECT_GT(ahead.x1, 0.0f);
    EXPECT_NEAR(ahead.y1, 1.0f / (10.0f - 1.0f) / std::tan(30.0f * 3.14159265f / 180.0f), 1e-3f);
    // One reaching behind the eye may cover anything.
    const Rect around = Project(Clip(), At({0, 0, 0}, 2));
    EXPECT_EQ(around.x0, -1.0f);
    EXPECT_EQ(around.y1, 1.0f);

    // The light looks straight down on a box of 100: its shadow rectangle is
    // where the view's ground lies, and the view's corners bound it.
    const Mat4 light = ShadowMap::ComputeLightSpace(Vec3(0, 50, 0), Vec3(0, -1, 0), 100, 100);
    const Rect box = Project(light, At({50, 0, 0}, 10));
    EXPECT_NEAR(box.x1 - box.x0, 0.2f, 1e-4f);
    const Mat4 downward =
        GraphicsSystem::Perspective(60.0f, 1.0f) * Mat4::LookAt(Vec3(0, 10, 0), Vec3(0, 0, 0), Vec3(0, 0, -1));
    const Rect seen = ProjectView(light, downward);
    EXPECT_FALSE(seen.Empty());
    EXPECT_LT(seen.x0, -0.9f) << "the far plane lies 20000 away: the whole box";
}

TEST(Projection, PixelsHoldTheRectangleAndItsMarginWithinTheTarget)
{
    const Pixels p = ToPixels(Rect{-0.5f, -1.0f, 0.0f, 0.5f}, 100, 200, 2);
    EXPECT_EQ(p.x, 23);
    EXPECT_EQ(p.y, 0) << "the margin stops at the edge";
    EXPECT_EQ(p.x + p.width, 52);
    EXPECT_EQ(p.y + p.height, 152);
    EXPECT_TRUE(ToPixels(Rect{}, 100, 100, 2).Empty());
}

TEST(ItemBoxes, CoverTheModelWhereverItsBonesTakeIt)
{
    Model model;
    model.localMin = Vec3(-0.5f, -0.5f, -0.5f);
    model.localMax = Vec3(0.5f, 0.5f, 0.5f);
    model.maxWeightSum = 1.0f;
    ModelDrawItem item;
    item.model = &model;
    item.modelMatrix = Mat4::Translation(100, 0, 0) * Mat4::Scale(2, 2, 2);

    Box still = ItemBox(item);
    EXPECT_FLOAT_EQ(still.min.x, 99.0f);
    EXPECT_FLOAT_EQ(still.max.x, 101.0f);

    // A bone carries the arm 3 units along x (in model units: 6 in the world).
    const std::vector<Mat4> bones = {Mat4::Identity(), Mat4::Translation(3, 0, 0)};
    item.bones = &bones;
    item.animated = true;
    Box posed = ItemBox(item);
    EXPECT_GE(posed.max.x, 107.0f);
    EXPECT_LE(posed.min.x, 99.0f);

    // Weights summing past one push vertices farther than any bone alone.
    model.maxWeightSum = 2.0f;
    EXPECT_GE(ItemBox(item).max.x, 114.0f);

    // Posed by bones nobody gave: never left out.
    item.bones = nullptr;
    EXPECT_FALSE(Outside(FrustumPlanes(Clip()), ItemBox(item)));

    // A model built by hand, never normalised, keeps the whole of space.
    Model unknown;
    item.model = &unknown;
    item.animated = false;
    EXPECT_FALSE(Outside(FrustumPlanes(Clip()), ItemBox(item)));
}

namespace
{
std::string Text(const Pixels& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
}

// The areas mended or drawn ("x,y wxh; ..."), and per area which casters go into it ("110/100").
std::string Text(const ShadowCache::Update& u)
{
    std::string s;
    for (const ShadowCache::Area& a : u.areas)
        s += (s.empty() ? "" : "; ") + Text(a.pixels);
    return s;
}

std::string Drawn(const ShadowCache::Update& u)
{
    std::string s;
    for (const ShadowCache::Area& a : u.areas)
    {
        if (!s.empty())
            s += '/';
        for (char d : a.draw)
            s += d ? '1' : '0';
    }
    return s;
}

// A 100 x 100 map: the ground over all of it, a crate, and a second crate in
// a row above it; this frame reads the middle 80 x 80 texels.
struct CacheScene
{
    static constexpr int kSize = 100;
    Model ground, crate;
    Mat4 light = ShadowMap::ComputeLightSpace(Vec3(0, 50, 0), Vec3(0, -1, 0), 100, 100);
    Pixels read{10, 10, 80, 80};
    const Rect small{-0.5f, -0.5f, -0.3f, -0.3f}, moved{-0.5f, -0.1f, -0.3f, 0.1f}, corner{-0.5f, 0.3f, -0.3f, 0.5f};

    ShadowCache::Caster At(Model* m, float x, const Rect& r, bool animated = false) const
    {
        return {m, Mat4::Translation(x, 0, 0), animated, r};
    }
    std::vector<ShadowCache::Caster> Still() { return {At(&ground, 0, Rect::Whole()), At(&crate, 0, small), At(&crate, 50, corner)}; }
    Pixels Of(const Rect& r) const { return ToPixels(r, kSize, kSize, 2); }
};
} // namespace

TEST(ShadowCache, DrawsAgainOnlyWhereACasterMovedCameOrWent)
{
    CacheScene s;
    ShadowCache cache;
    auto frame = s.Still();
    ShadowCache::Update u = cache.Next(s.light, frame, s.read, s.kSize);
    EXPECT_TRUE(u.everything);
    EXPECT_EQ(Text(u), "5,5 90x90") << "what is read, and a twentieth of the map around it";
    EXPECT_EQ(Drawn(u), "111");

    u = cache.Next(s.light, frame, s.read, s.kSize);
    EXPECT_FALSE(u.everything);
    EXPECT_EQ(Text(u), "");

    // The crate moves: where it was and where it is (near: one area), with every caster there.
    frame[1] = s.At(&s.crate, 1, s.moved);
    u = cache.Next(s.light, frame, s.read, s.kSize);
    EXPECT_FALSE(u.everything);
    EXPECT_EQ(Text(u), Text(s.Of(s.small).Union(s.Of(s.moved))));
    EXPECT_EQ(Drawn(u), "110");
    EXPECT_EQ(Text(cache.Next(s.light, frame, s.read, s.kSize)), "") << "settled again";

    // The top crate goes; another crate comes where the first one was: two
    // areas far enough apart to be mended each on its own.
    frame[2] = s.At(&s.crate, 0, s.small);
    u = cache.Next(s.light, frame, s.read, s.kSize);
    EXPECT_EQ(Text(u), Text(s.Of(s.small)) + "; " + Text(s.Of(s.corner)));
    EXPECT_EQ(Drawn(u), "101/100");

    // Two crates at one pose, one of them goes: its texels still change.
    frame.push_back(frame[2]);
    cache.Next(s.light, frame, s.read, s.kSize);
    frame.pop_back();
    EXPECT_EQ(Text(cache.Next(s.light, frame, s.read, s.kSize)), Text(s.Of(s.small)));

    // A skinned caster is drawn again every frame, where it was and where it is.
    frame[2] = s.At(&s.crate, 0, s.small, true);
    cache.Next(s.light, frame, s.read, s.kSize);
    frame[2].rect = s.moved;
    u = cache.Next(s.light, frame, s.read, s.kSize);
    EXPECT_EQ(Text(u), Text(s.Of(s.small).Union(s.Of(s.moved))));
    EXPECT_EQ(Drawn(u), "111");
}

TEST(ShadowCache, NearAreasJoinAndAtMostEightStay)
{
    const std::vector<Pixels> apart = {{0, 0, 10, 10}, {50, 50, 10, 10}};
    EXPECT_EQ(ShadowCache::Gather(apart, 100).size(), 2u);
    const std::vector<Pixels> near = {{0, 0, 10, 10}, {12, 0, 10, 10}};
    ASSERT_EQ(ShadowCache::Gather(near, 100).size(), 1u);
    EXPECT_EQ(Text(ShadowCache::Gather(near, 100).front()), "0,0 22x10");
    std::vector<Pixels> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({i * 100, 0, 10, 10});
    const std::vector<Pixels> gathered = ShadowCache::Gather(many, 100);
    EXPECT_EQ(gathered.size(), ShadowCache::kMostAreas);
    for (const Pixels& p : many)
        EXPECT_TRUE(std::any_of(gathered.begin(), gathered.end(), [&](const Pixels& g) { return g.Contains(p); }))
            << Text(p) << " is still mended";
}

TEST(ShadowCache, DrawsEverythingAgainWhenTheTargetCannotBeMended)
{
    struct Case
    {
        const char* what;
        void (*change)(CacheScene&, ShadowCache&, std::vector<ShadowCache::Caster>&);
    };
    const Case cases[] = {
        {"the light turned",
         [](CacheScene& s, ShadowCache&, std::vector<ShadowCache::Caster>&) {
             s.light = ShadowMap::ComputeLightSpace(Vec3(0, 50, 0), Vec3(0.1f, -1, 0), 100, 100);
         }},
        {"the view reads past what the target holds",
         [](CacheScene& s, ShadowCache&, std::vector<ShadowCache::Caster>&) { s.read = Pixels{0, 0, 100, 100}; }},
        {"the target was made again", [](CacheScene&, ShadowCache& c, std::vector<ShadowCache::Caster>&) { c.Forget(); }},
        {"the ground moved: mending would redraw most of the map",
         [](CacheScene& s, ShadowCache&, std::vector<ShadowCache::Caster>& f) { f[0] = s.At(&s.ground, 1, Rect::Whole()); }},
    };
    for (const Case& c : cases)
    {
        CacheScene s;
        ShadowCache cache;
        auto frame = s.Still();
        cache.Next(s.light, frame, s.read, s.kSize);
        c.change(s, cache, frame);
        const ShadowCache::Update u = cache.Next(s.light, frame, s.read, s.kSize);
        EXPECT_TRUE(u.everything) << c.what;
        ASSERT_EQ(u.areas.size(), 1u) << c.what;
        EXPECT_TRUE(u.areas.front().pixels.Contains(s.read)) << c.what;
        EXPECT_EQ(Drawn(u), "111") << c.what;
    }
}
