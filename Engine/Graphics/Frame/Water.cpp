/*
 * Collects the frame's water draws, renders the mirrored scene into an off-screen target and draws
 * the surface with that picture. Submit fills the list under a lock, RenderReflection has to come
 * before DrawSurface for the texture to be current, and EndFrame empties the list. Both passes use
 * the first item alone: its height places the mirror plane and its model is the surface. The lock
 * covers Submit only, so submissions must be over before the passes read the list.
 */
#include "Engine/Graphics/Frame/Water.h"

#include "Engine/Core/FrameClock.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/Skybox.h"

Water& Water::Instance()
{
    static Water instance;
    return instance;
}

void Water::Init()
{
    items.reserve(100);
    hasWater = false;
    GraphicsSystem& gs = GraphicsSystem::Instance();
    shader = gs.AddShader("water", "water.vert", "water.frag");
    dudvTexture = TextureManager::Instance().FindTexture("water_dudv.dds");
    normalTexture = TextureManager::Instance().FindTexture("water_normals.dds");
    moveFactor = 0.0f;
    // Dropping the target lets EnsureTarget make it anew at the size read here; later window sizes
    // do not reach it.
    reflection.reset();
    targetWidth = GameWindow::Instance().width;
    targetHeight = GameWindow::Instance().height;
}

void Water::EnsureTarget()
{
    if (reflection)
        return;
    RenderBufferDesc d; // colour RGBA8 with a depth-stencil renderbuffer
    reflection = std::make_unique<RenderBuffer>(targetWidth, targetHeight, d);
}

void Water::Submit(const ModelDrawItem& item, float height)
{
    std::lock_guard<std::mutex> lock(m_submitLock);
    Item& it = items.emplace_back();
    it.item = item;
    if (item.bones)
        it.bones = *item.bones;
    // The submitter's pointer is not kept. It cannot point at the copy yet either, since a growing
    // list moves its items; DrawSurface sets it just before the draw.
    it.item.bones = nullptr;
    it.height = height;
    hasWater = true;
}

// 0.03 per second makes a cycle of about 33 seconds. What passes 1 is dropped rather than carried
// over.
float Water::AdvanceMoveFactor(float f, float realDt)
{
    f += realDt * 0.03f;
    return f >= 1.0f ? 0.0f : f;
}

void Water::Advance()
{
    if (hasWater && !items.empty())
        moveFactor = AdvanceMoveFactor(moveFactor, float(FrameClock::Instance().m_dt));
}

void Water::RenderReflection(const std::vector<char>* only, const Visibility::Pixels* region,
                             const std::vector<char>* depthFirst)
{
    if (!hasWater || items.empty())
        return;
    EnsureTarget();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    glEnable(GL_CLIP_DISTANCE0);
    const float h = items.front().height;
    Mat4 reflectedView = CameraManager::Instance().GetReflectedView(h);
    // The scene's lit programs: the same lights and meshes.
    const Shader& toon = gs.lit ? *gs.lit : *gs.toon;
    const Shader& noBones = gs.litNoBones ? *gs.litNoBones : toon;
    for (const Shader* s : {&toon, &noBones})
    {
        gs.SetLightingUniforms(*s);
        s->SetMat4("view", reflectedView);
        // The plane's distance is y - h: with h = 2, a point at y = 5 gives 3 and stays, one at y
        // = 1 gives -1 and is clipped.
        s->SetVec4("u_clipPlane", Vec4(0, 1, 0, -h));
    }
    // Pixels outside the region are neither cleared nor drawn: the surface
    // never reads them.
    if (region)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x, region->y, region->width, region->height);
    }
    reflection->Bind();
    // Opaque depth first: the sky is shaded only where none stands.
    if (depthFirst)
        gs.DrawDepth(reflectedView, Vec4(0, 1, 0, -h), *depthFirst);
    if (gs.skybox)
        gs.skybox->Draw(gs.projection, reflectedView);
    // Outlines are left out: they would be drawn with the unreflected view.
    gs.DrawModels(toon, 0, false, &reflectedView, only, &noBones);
    glDisable(GL_SCISSOR_TEST);
    // These programs are shared with the main scene, so the mirrored view must not stay in them. A
    // zero plane gives distance 0 everywhere, which clips nothing.
    for (const Shader* s : {&toon, &noBones})
    {
        s->SetVec4("u_clipPlane", Vec4(0, 0, 0, 0));
        s->SetMat4("view", gs.view);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_CLIP_DISTANCE0);
}

void Water::DrawSurface(const Mat4& view, const Mat4& projection, const LightData& light, const Vec3& cameraPosition)
{
    if (items.empty())
        return;
    shader.SetVec3("viewPosition", cameraPosition);
    shader.SetVec3("lightDir", -light.direction);
    shader.SetVec3("lightColor", light.color);
    shader.SetFloat("moveFactor", moveFactor);
    shader.SetMat4("view", view);
    shader.SetMat4("projection", projection);
    glActiveTexture(GL_TEXTURE5);
    shader.SetInt("reflectionTex", 5);
    // Until a reflection has been drawn there is no target, and texture 0 is bound.
    glBindTexture(GL_TEXTURE_2D, reflection ? reflection->texture : 0);
    glActiveTexture(GL_TEXTURE7);
    shader.SetInt("dudvMap", 7);
    glBindTexture(GL_TEXTURE_2D, dudvTexture ? *dudvTexture : 0);
    glActiveTexture(GL_TEXTURE8);
    shader.SetInt("normalMap", 8);
    glBindTexture(GL_TEXTURE_2D, normalTexture ? *normalTexture : 0);
    // Leaves unit 0 active, so that later binds do not replace the normal map on unit 8.
    glActiveTexture(GL_TEXTURE0);
    Item& first = items.front();
    first.item.bones = &first.bones;
    GraphicsSystem::Instance().DrawModel(shader, first.item, 0);
}

void Water::EndFrame()
{
    items.clear();
    // Stops Advance and RenderReflection until the next Submit, so both have to run before this.
    hasWater = false;
}

void Water::Release()
{
    reflection.reset();
}
