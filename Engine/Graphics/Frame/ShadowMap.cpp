#include "Engine/Graphics/Frame/ShadowMap.h"

#include <cmath>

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
    EnsureTarget();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    const Vec4& cc = gs.clearColor;
    glClearColor(cc.x, cc.y, cc.z, cc.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    lightSpaceMatrix = ComputeLightSpace(centre, light.direction, halfWidth, halfHeight);
    shader.SetMat4("lightSpaceMatrix", lightSpaceMatrix);

    glEnable(GL_DEPTH_TEST);
    // Texels outside the region are not drawn: no fragment of this frame reads
    // them. A clear held to a region is drawn like a model, texel by texel, and
    // costs more than clearing the whole map once the region passes about
    // two fifths of it.
    const bool wholeClear = !region || double(region->width) * region->height > 0.4 * double(mapSize) * mapSize;
    if (wholeClear)
        target->Bind();
    if (region)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x, region->y, region->width, region->height);
    }
    if (!wholeClear)
        target->Bind();
    glDisable(GL_CULL_FACE);
    gs.DrawModels(shader, 1, true, nullptr, casters);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_CULL_FACE);
}

void ShadowMap::UseExteriorSettings()
{
    centre = Vec3(0, 10000, 0);
    halfWidth = halfHeight = 9000.0f;
}

void ShadowMap::Release()
{
    target.reset();
}
