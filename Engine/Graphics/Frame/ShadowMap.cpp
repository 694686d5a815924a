#include "Engine/Graphics/Frame/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"

ShadowMap& ShadowMap::Instance()
{
    static ShadowMap instance;
    return instance;
}

void ShadowMap::Init()
{
    target.reset();
    cache.Forget();
    shader = GraphicsSystem::Instance().AddShader("shadow", "shadow.vert", "shadow.frag");
    halfWidth = halfHeight = 6000.0f;
    centre = Vec3(0, 450, 0);
}

void ShadowMap::EnsureTarget()
{
    if (target)
        return;
    RenderBufferDesc d;
    d.wrap = GL_CLAMP_TO_EDGE;
    d.filter = GL_LINEAR;
    d.format = GL_DEPTH_COMPONENT;
    d.type = GL_FLOAT;
    d.attachment = GL_DEPTH_ATTACHMENT;
    d.useRenderbuffer = false;
    d.readBuffer = false;
    d.drawBuffer = false;
    d.clearDepth = true;
    d.clearStencil = false;
    target = std::make_unique<RenderBuffer>(mapSize, mapSize, d);
    cache.Forget();
    // The lighting programs read it through a shadow sampler: the hardware
    // compares and filters four depths in one read.
    glBindTexture(GL_TEXTURE_2D, target->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Mat4 ShadowMap::ComputeLightSpace(const Vec3& c, const Vec3& direction, float hw, float hh)
{
    Vec3 dir = Normalize(direction);
    if (dir.LengthSquared() == 0.0f || !std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z))
        dir = Vec3(0, -1, 0);
    Vec3 up(0, 1, 0);
    if (std::fabs(dir.Dot(up)) > 0.999f)
        up = Vec3(0, 0, -1);
    Mat4 view = Mat4::LookAt(c, c + dir * 10.0f, up);
    Mat4 projection = Mat4::Ortho(-hw, hw, -hh, hh, 0.1f, 100000.0f);
    return projection * view;
}

void ShadowMap::Render(const LightData& light, const std::vector<char>* casters, const Visibility::Pixels* region)
{
    // Drawn past the cache: what the target holds is no longer known.
    cache.Forget();
    Begin(light);
    DrawArea(casters, region, true, true);
    End();
}

void ShadowMap::Render(const LightData& light, const ShadowCache::Update& update)
{
    Begin(light);
    for (size_t i = 0; i < update.areas.size(); ++i)
        DrawArea(&update.areas[i].draw, &update.areas[i].pixels, update.everything, i == 0);
    End();
}

void ShadowMap::Begin(const LightData& light)
{
    EnsureTarget();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    const Vec4& cc = gs.clearColor;
    glClearColor(cc.x, cc.y, cc.z, cc.w);
    // Whatever is bound now (the window) is cleared where the scene is drawn:
    // a clear here would cost a whole window's fill for nothing.
    lightSpaceMatrix = ComputeLightSpace(centre, light.direction, halfWidth, halfHeight);
    shader.SetMat4("lightSpaceMatrix", lightSpaceMatrix);
}

void ShadowMap::DrawArea(const std::vector<char>* casters, const Visibility::Pixels* region, bool mayClearAll,
                         bool first)
{
    if (region && region->Empty())
        return; // the target holds this frame's depths there already
    glEnable(GL_DEPTH_TEST);
    // Texels outside the region are not drawn: no fragment of this frame reads
    // them (or they hold the depths of the last frame). A clear held to a
    // region is drawn like a model, texel by texel, and costs more than
    // clearing the whole map once the region passes about two fifths of it.
    const bool wholeClear =
        !region || (mayClearAll && region->Area() > kWholeClearShare * double(mapSize) * double(mapSize));
    if (wholeClear)
        target->Bind();
    if (region)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x, region->y, region->width, region->height);
    }
    if (!wholeClear)
    {
        if (first)
            target->Bind(); // clears depth, inside the scissor
        else
            glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_CULL_FACE);
    GraphicsSystem::Instance().DrawModels(shader, 1, true, nullptr, casters);
    glDisable(GL_SCISSOR_TEST);
}

void ShadowMap::End()
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_CULL_FACE);
}

std::vector<Visibility::Pixels> ShadowCache::Gather(std::vector<Visibility::Pixels> rects, int mapSize)
{
    // Two rectangles become one where their bounds add little to them (half
    // the smaller one's texels, and what one more area costs: a clear and a
    // draw of every caster it meets, taken as a 64th of the map's side
    // squared). Never more than kMostAreas stay.
    const double perArea = double(mapSize / 64) * double(mapSize / 64);
    for (bool merged = true; merged && !rects.empty();)
    {
        merged = false;
        size_t bestI = 0, bestJ = 0;
        double bestGrowth = 0.0;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
            {
                const double growth = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                const bool cheap = growth <= 0.5 * std::min(rects[i].Area(), rects[j].Area()) + perArea;
                if ((cheap || rects.size() > kMostAreas) && (!merged || growth < bestGrowth))
                {
                    merged = true;
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        if (merged)
        {
            rects[bestI] = rects[bestI].Union(rects[bestJ]);
            rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
        }
    }
    return rects;
}

ShadowCache::Update ShadowCache::Next(const Mat4& light, const std::vector<Caster>& casters,
                                      const Visibility::Pixels& read, int mapSize)
{
    using Visibility::Pixels;
    const auto pixelsOf = [&](const Caster& c) { return Visibility::ToPixels(c.rect, mapSize, mapSize, 2); };
    const auto same = [](const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; };
    Update u;
    std::vector<Pixels> areas;

    bool mend = m_valid && same(light, m_light) && m_held.Contains(read);
    if (mend)
    {
        // Where a caster of the last pass is not found again at its pose, and
        // where one of this frame was not there, the depths are stale.
        std::vector<Pixels> stale;
        const auto add = [&](const Pixels& p) {
            const Pixels held = p.Intersect(m_held);
            if (!held.Empty())
                stale.push_back(held);
        };
        std::vector<char> found(m_drawn.size(), 0);
        for (const Caster& c : casters)
        {
            if (!c.model)
                continue;
            bool kept = false;
            for (size_t j = 0; j < m_drawn.size() && !c.animated && !kept; ++j)
                if (!found[j] && m_drawn[j].model == c.model && same(m_drawn[j].matrix, c.matrix))
                {
                    found[j] = 1;
                    kept = true;
                }
            if (!kept)
                add(pixelsOf(c));
        }
        for (size_t j = 0; j < m_drawn.size(); ++j)
            if (!found[j])
                add(m_drawn[j].pixels);
        for (const Pixels& p : m_moving)
            add(p);
        areas = Gather(std::move(stale), mapSize);
        double total = 0.0;
        for (const Pixels& a : areas)
            total += a.Area();
        mend = total <= kMendShare * double(mapSize) * double(mapSize);
    }
    if (!mend)
    {
        // A margin around what is read: a view that moves a little next
        // frame still reads texels the target holds.
        u.everything = true;
        areas = {read.Grown(mapSize / 20, mapSize)};
        m_held = areas.front();
    }
    for (const Pixels& a : areas)
        u.areas.push_back({a, std::vector<char>(casters.size(), 0)});

    m_valid = true;
    m_light = light;
    m_drawn.clear();
    m_moving.clear();
    for (size_t i = 0; i < casters.size(); ++i)
    {
        const Caster& c = casters[i];
        if (!c.model)
            continue;
        const Pixels p = pixelsOf(c);
        for (Area& a : u.areas)
            a.draw[i] = !p.Intersect(a.pixels).Empty();
        if (c.animated)
            m_moving.push_back(p);
        else
            m_drawn.push_back({c.model, c.matrix, p});
    }
    return u;
}

void ShadowMap::UseExteriorSettings()
{
    centre = Vec3(0, 10000, 0);
    halfWidth = halfHeight = 9000.0f;
}

void ShadowMap::Release()
{
    target.reset();
    cache.Forget();
}
