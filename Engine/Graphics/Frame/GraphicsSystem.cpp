#include "Engine/Graphics/Frame/GraphicsSystem.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <new>

#include "Engine/Core/FrameClock.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Assets/LoadingTick.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/ModelManager.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/DebugDraw.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/ParticleRenderer.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/Skybox.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/Water.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Registration/AssetPaths.h"

namespace
{
// animated.vert without its skinning, for models without bones.
const char* const kNoBones = "#define NO_BONES\n";
} // namespace

GraphicsSystem& GraphicsSystem::Instance()
{
    static GraphicsSystem instance;
    return instance;
}

GraphicsSystem::GraphicsSystem()
{
    // The skybox lives in the pool: the pool must outlive this object, so it
    // is made first and destroyed after it.
    MemoryPool::Instance();
    shaders.reserve(8);
    // The loaders sit below the frame; they reach the loading screen through this.
    AssetLoading::tick = [] { GraphicsSystem::Instance().DrawLoadingScreen(); };
}

GraphicsSystem::~GraphicsSystem()
{
    // The scene target frees its GL objects only while the context still exists.
    sceneTarget.reset();
    // A run that never shut the renderer down still owns its skybox; the
    // context is gone by now, so only its own memory is given back.
    if (skybox)
    {
        skybox->~Skybox();
        MemoryPool::Instance().Free(skybox, sizeof(Skybox));
        skybox = nullptr;
    }
}

GraphicsSystem::Letterbox GraphicsSystem::ComputeLetterbox(int width, int height)
{
    const float K = 1.7777778f;
    Letterbox lb;
    lb.height = int(float(width) / K);
    lb.width = width;
    if (height < lb.height)
    {
        lb.width = int(float(height) * K);
        lb.height = height;
    }
    lb.y = int(unsigned(height - lb.height) >> 1);
    lb.x = int(unsigned(width - lb.width) >> 1);
    lb.aspect = lb.height > 0 ? float(lb.width) / float(lb.height) : K;
    return lb;
}

Mat4 GraphicsSystem::Perspective(float fovDegrees, float aspect)
{
    const float t = std::tan(fovDegrees * Math::DegToRad * 0.5f);
    const float n = 1.0f, f = 20000.0f;
    Mat4 p(1.0f / (aspect * t), 0, 0, 0, 0, 1.0f / t, 0, 0, 0, 0, -(f + n) / (f - n), -2.0f * f * n / (f - n), 0, 0, -1,
           0);
    return p;
}

Shader& GraphicsSystem::AddShader(const std::string& name, const std::string& vertexFile,
                                  const std::string& fragmentFile)
{
    auto it = shaders.find(name);
    if (it != shaders.end())
        return it->second;
    Shader built(vertexFile, fragmentFile);
    return shaders.emplace(name, built).first->second;
}

Shader* GraphicsSystem::FindShader(const std::string& name)
{
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : &it->second;
}

void GraphicsSystem::Init()
{
    window = &GameWindow::Instance();
    // Without a context every GL entry point is null: nothing may be started.
    if (!window->contextReady)
    {
        std::cout << "GraphicsSystem::Init: no OpenGL context, the renderer is not started" << std::endl;
        return;
    }
    CameraManager& cams = CameraManager::Instance();
    cams.CreateCamera("FPS", 1);
    cams.CreateCamera("Editor", 2);
    cams.SetActiveCamera("FPS");
    cams.GetActiveCamera()->Init();

    // The glyph tables must exist before the sprite renderer picks its default font.
    FontManager::Instance().LoadFolder();
    SpriteRenderer::Instance().Init();

    for (const std::string& entry : Platform::FindFileNames(ModelsFolder, "*"))
    {
        if (entry.empty() || entry[0] == '.' || entry.find('.') != std::string::npos)
            continue;
        LoadModelFolderTextures(ModelsFolder + entry);
        DrawLoadingScreen();
    }
    // After the folder textures: the models' materials look them up.
    ModelManager::Instance().LoadModels();

    TextureManager::Instance().LoadFolder();

    toon = &AddShader("toon", "animated.vert", "toon.frag");
    outline = &AddShader("outline", "outline.vert", "outline.frag");
    AddShader("depth", "animated.vert", "depth.frag");
    shaders.emplace("depth\n" + std::string(kNoBones), Shader("animated.vert", "depth.frag", kNoBones));

    SpriteSheetLibrary::Instance().LoadAll();

    BillboardRenderer::Instance().Init();
    ParticleRenderer::Instance().Init();

    LightRegistry::Instance().Init();

    shadowMap = &ShadowMap::Instance();
    shadowMap->Init();

    InitScreen();
    Resize(window->width, window->height);

    DebugDraw::Instance().Init();

    skybox = new (MemoryPool::Instance().Allocate(sizeof(Skybox))) Skybox();
    skybox->Init();

    Water::Instance().Init();

    // AddShader may have grown the map; keep the pointers valid.
    toon = FindShader("toon");
    outline = FindShader("outline");
    screen = FindShader("screen");
    depth = FindShader("depth");
    depthNoBones = FindShader("depth\n" + std::string(kNoBones));
}

void GraphicsSystem::InitScreen()
{
    static const float kQuad[] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, (void*)8);
    glBindVertexArray(0);
    RenderBufferDesc d; // RGBA8 colour with a depth-stencil renderbuffer
    if (!sceneTarget)
        sceneTarget = std::make_unique<RenderBuffer>(window->width, window->height, d);
    screen = &AddShader("screen", "screen.vert", "screen.frag");
}

void GraphicsSystem::Resize(int width, int height)
{
    Letterbox lb = ComputeLetterbox(width, height);
    letterboxX = unsigned(lb.x);
    letterboxY = unsigned(lb.y);
    aspectRatio = lb.aspect;
    if (window)
    {
        window->width = lb.width;
        window->height = lb.height;
    }
    glViewport(lb.x, lb.y, lb.width, lb.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsSystem::UpdateCamera()
{
    CameraBase* cam = CameraManager::Instance().GetActiveCamera();
    if (cam)
    {
        cam->dt = float(FrameClock::Instance().m_dt);
        if (window && window->hasFocus)
        {
            cam->Update();
            cam->Zoom();
            cam->UpdateView();
        }
    }
    if (lightsStarted)
        LightRegistry::Instance().Upload();
    else
        lightsStarted = true;
}

void GraphicsSystem::PushModel(const ModelDrawItem& item)
{
    RequestNode* node = new RequestNode;
    node->item = item;
    if (item.bones)
        node->bones = *item.bones;
    node->item.bones = nullptr;
    m_requests.Push(node);
}

void GraphicsSystem::TakeModels()
{
    while (RequestNode* n = m_requests.Pop())
    {
        modelList.push_back(n->item);
        m_frameBones.push_back(std::move(n->bones));
        modelList.back().bones = &m_frameBones.back();
        delete n;
    }
}

void GraphicsSystem::SortModels()
{
    sortList.clear();
    sortList.reserve(modelList.size());
    CameraBase* cam = CameraManager::Instance().GetActiveCamera();
    const Vec3 camPos = cam ? cam->position : Vec3();
    const Vec3 d = cam ? Normalize(cam->front) : Vec3();
    for (ModelDrawItem& item : modelList)
    {
        float key = -INFINITY;
        for (int i = 0; i < 8; ++i)
        {
            Vec4 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f);
            Vec4 w = item.modelMatrix * c;
            key = std::max(key, (w.XYZ() - camPos).Dot(d));
        }
        sortList.emplace_back(&item, key);
    }
    std::sort(sortList.begin(), sortList.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

void GraphicsSystem::DrawModels(const Shader& shader, int pass, bool outlines, const Mat4* viewOverride,
                                const std::vector<char>* only, const Shader* noBones)
{
    for (size_t i = 0; i < sortList.size(); ++i)
    {
        ModelDrawItem* item = sortList[i].first;
        if (only && (i >= only->size() || !(*only)[i]))
            continue;
        // A quit signal has come: this frame will never be seen, and a long
        // one must not hold the shutdown up.
        if (Platform::QuitSignalPending())
            break;
        if (pass == 1 && !item->castShadow)
            continue;
        // Only an outline reads the stencil, and only outlined models write
        // it: the ring of each is held off its own model alone.
        const bool ringed = pass == 0 && outlines && item->outlined;
        if (ringed)
            glClear(GL_STENCIL_BUFFER_BIT);
        DrawModel(noBones && !item->animated ? *noBones : shader, *item, pass);
        if (ringed)
            DrawOutline(*item, viewOverride ? *viewOverride : view);
    }
}

bool GraphicsSystem::Opaque(const ModelDrawItem& item)
{
    if (!item.model || !(item.alpha >= 1.0f) || item.model->meshes.empty())
        return false;
    for (const Mesh& mesh : item.model->meshes)
        if (!mesh.diffuse || !TextureIsOpaque(mesh.diffuse->id))
            return false;
    return true;
}

void GraphicsSystem::DrawDepth(const Mat4& viewMatrix, const Vec4& clipPlane, const std::vector<char>& only)
{
    if (!depth)
        return;
    const Shader& noBones = depthNoBones ? *depthNoBones : *depth;
    for (const Shader* s : {static_cast<const Shader*>(depth), &noBones})
    {
        s->SetMat4("view", viewMatrix);
        s->SetMat4("projection", projection);
        s->SetVec4("u_clipPlane", clipPlane);
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0x00);
    // Two steps of the depth buffer farther than drawn: a fragment of the lit
    // pass then passes the usual less-than test at its own depth, and two
    // surfaces at one depth settle their tie as they always did (the first
    // drawn stays), while whatever lies behind an opaque model fails.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 2.0f);
    for (size_t i = 0; i < sortList.size() && i < only.size(); ++i)
    {
        const ModelDrawItem& item = *sortList[i].first;
        if (!only[i] || !item.model)
            continue;
        const Shader& s = item.animated ? *depth : noBones;
        if (item.bones)
            for (size_t b = 0; b < item.bones->size(); ++b)
                s.SetMat4("gBones[" + std::to_string(b) + "]", (*item.bones)[b]);
        s.SetInt("u_animated", item.animated);
        s.SetMat4("model", item.modelMatrix);
        for (const Mesh& mesh : item.model->meshes)
        {
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
            RenderStats::Count(std::int64_t(mesh.indices.size() / 3));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
}

void GraphicsSystem::DrawModel(const Shader& shader, const ModelDrawItem& item, int pass)
{
    if (!item.model)
        return;
    if (item.bones)
        for (size_t i = 0; i < item.bones->size(); ++i)
            shader.SetMat4("gBones[" + std::to_string(i) + "]", (*item.bones)[i]);
    shader.SetInt("u_animated", item.animated);
    shader.SetMat4("model", item.modelMatrix);
    shader.SetMat3("normalMatrix", item.normalMatrix.Rotation());
    shader.SetVec2("u_tileRepeat", item.tileRepeat);
    shader.SetVec4("u_tintColor", item.tintColor);
    shader.SetFloat("u_tintFactor", item.tintFactor);
    shader.SetFloat("u_alpha", item.alpha);
    shader.SetFloat("u_emiFactor", item.emissiveFactor);
    shader.SetInt("cast_shadow", item.castShadow);
    shader.SetInt("rim_enabled", item.rimEnabled);
    shader.SetVec3("rim_color", item.rimColor);
    shader.SetVec3("u_emissive", item.emissiveColor);
    glStencilMask(item.outlined && pass != 1 ? 0xFF : 0x00);
    for (const Mesh& mesh : item.model->meshes)
        mesh.Draw(shader);
}

void GraphicsSystem::DrawOutline(const ModelDrawItem& item, const Mat4& viewMatrix)
{
    if (!outline || !item.model)
        return;
    outline->SetMat4("projection", projection);
    outline->SetMat4("view", viewMatrix);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    glDisable(GL_DEPTH_TEST);
    outline->SetMat4("model", item.modelMatrix);
    // The bones too, so the outline of a skinned model follows its pose.
    if (item.bones)
        for (size_t i = 0; i < item.bones->size(); ++i)
            outline->SetMat4("gBones[" + std::to_string(i) + "]", (*item.bones)[i]);
    outline->SetInt("u_animated", item.animated);
    outline->SetFloat("thickness", item.outlineThickness);
    outline->SetVec4("line_color", item.outlineColor);
    for (const Mesh& mesh : item.model->meshes)
    {
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
        RenderStats::Count(std::int64_t(mesh.indices.size() / 3));
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

void GraphicsSystem::SetLightingUniforms(const Shader& shader)
{
    CameraBase* cam = CameraManager::Instance().GetActiveCamera();
    shader.SetVec3("viewPosition", cam ? cam->position : Vec3());
    shader.SetMat4("view", view);
    shader.SetMat4("projection", projection);
    ShadowMap& shadow = ShadowMap::Instance();
    shader.SetMat4("lightSpaceMatrix", shadow.lightSpaceMatrix);
    // One shadow-map texel in world units, turned into the light's depth units:
    // the lit programs' bias against self-shadowing.
    const Mat4& ls = shadow.lightSpaceMatrix;
    const float texel = 1.0f / float(std::max(shadow.mapSize, 1));
    const float across = Vec3(ls(0, 0), ls(0, 1), ls(0, 2)).Length();
    const float deep = Vec3(ls(2, 0), ls(2, 1), ls(2, 2)).Length();
    shader.SetFloat("u_shadowBiasUnit", 0.5f * deep * 2.0f * texel / std::max(across, 1e-12f));
    const auto& lights = LightRegistry::Instance().ActiveLights();
    for (const LightData* l : lights)
        l->SetUniforms(shader);
    shader.SetInt("activeLightCount", int(lights.size()));
    glActiveTexture(GL_TEXTURE4);
    shader.SetInt("u_shadowmap", 4);
    glBindTexture(GL_TEXTURE_2D, ShadowMap::Instance().target ? ShadowMap::Instance().target->texture : 0);
    glActiveTexture(GL_TEXTURE0);
}

Shader& GraphicsSystem::LitProgram(const std::string& lights, bool bones)
{
    if (!writeLightsIn)
        return *toon;
    const std::string defines = lights + (bones ? "" : kNoBones);
    const std::string name = "toon\n" + defines;
    if (Shader* made = FindShader(name))
        return *made;
    // Each set costs a program; a level that keeps changing its lights
    // settles on the general one.
    constexpr int kMostSets = 16;
    if (m_litSets >= kMostSets)
        return *toon;
    ++m_litSets;
    return shaders.emplace(name, Shader("animated.vert", "toon.frag", defines)).first->second;
}

void GraphicsSystem::Render()
{
    CameraManager& cams = CameraManager::Instance();
    CameraBase* cam = cams.GetActiveCamera();
    TakeModels();
    if (!cam || !toon || !sceneTarget || !window || !window->contextReady)
    {
        // Nothing can be drawn without a camera; drop the frame's items.
        modelList.clear();
        sortList.clear();
        m_frameBones.clear();
        Water::Instance().EndFrame();
        BillboardDrawItem b;
        while (BillboardRenderer::Instance().PopItem(b))
        {}
        UIDrawItem u;
        while (SpriteRenderer::Instance().PopItem(u))
        {}
        RenderStats::EndFrame();
        return;
    }
    RenderStats::Start();
    SortModels();
    LightRegistry& lights = LightRegistry::Instance();
    LightData* sun = lights.HasDirectionalLight() ? lights.GetDirectionalLight() : nullptr;
    projection = Perspective(cam->fov, aspectRatio);
    view = cam->view;
    Water& water = Water::Instance();
    water.Advance();
    SpriteRenderer& sprites = SpriteRenderer::Instance();
    sprites.TakeItems();
    DebugDraw& debug = DebugDraw::Instance();
    // A picture over the whole drawing area hides every 3-D pass.
    const bool covered = sprites.CoverIndex() >= 0;
    bool direct = false;
    if (covered)
    {
        BillboardRenderer::Instance().Discard();
        ParticleRenderer::Instance().Discard();
        debug.points.clear();
        RenderStats::Begin(RenderStats::Scene);
        direct = BindSceneTarget();
    }
    else
    {
        PlanFrame(sun);
        // Made only for a frame with models: a screen without any (the
        // splash) starts without compiling one.
        bool specular = false;
        for (const ModelDrawItem& item : modelList)
            if (item.model)
                for (const Mesh& mesh : item.model->meshes)
                    specular = specular || mesh.specular;
        if (modelList.empty())
            lit = litNoBones = toon;
        else
        {
            const std::string lights = LitProgramDefines(LightRegistry::Instance().ActiveLights(), specular);
            lit = &LitProgram(lights, true);
            litNoBones = &LitProgram(lights, false);
        }
        if (sun && m_plan.shadow)
        {
            RenderStats::Begin(RenderStats::Shadow);
            ShadowMap::Instance().Render(*sun, m_plan.shadowUpdate);
        }
        if (m_plan.reflection)
        {
            RenderStats::Begin(RenderStats::Reflection);
            water.RenderReflection(&m_plan.inReflection, &m_plan.reflectionPixels, &m_plan.depthInReflection);
        }

        RenderStats::Begin(RenderStats::Scene);
        direct = BindSceneTarget();
        // The sky only where no opaque model will stand: its depth test fails
        // wherever one wrote its depth.
        DrawDepth(view, Vec4(0, 0, 0, 0), m_plan.depthBeforeSky);
        if (skybox)
            skybox->Draw(projection, view);
        if (sun)
            water.DrawSurface(view, projection, *sun, cam->position);
        // After the water: what it may cover must not hide it.
        DrawDepth(view, Vec4(0, 0, 0, 0), m_plan.depthAfterWater);
        SetLightingUniforms(*lit);
        if (litNoBones != lit)
            SetLightingUniforms(*litNoBones);
        DrawModels(*lit, 0, true, nullptr, &m_plan.inView, litNoBones);
        if (!debug.Empty())
            debug.Flush(projection * view);
        BillboardRenderer::Instance().Draw(projection, view);
        ParticleRenderer::Instance().Draw(projection, view);
    }
    RenderStats::Begin(RenderStats::Screen);
    sprites.DrawAll();

    if (!direct)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DrawScreenQuad();
    }
    RenderStats::EndFrame();

    // The big targets are held only while the level uses them.
    if (!sun)
        ShadowMap::Instance().Release();
    if (water.items.empty())
        water.Release();
    modelList.clear();
    sortList.clear();
    m_frameBones.clear();
    water.EndFrame();
}

void GraphicsSystem::DepthFirst(const Mat4& clip, const std::vector<char>& drawn, std::vector<char>& first) const
{
    // A see-through model drawn earlier and nearer keeps a later opaque one
    // from showing where they overlap; what lies behind that one must then
    // still be drawn, so its depth may not go first. Rectangles on the
    // screen and distances along the view decide the overlap.
    struct Shape
    {
        Visibility::Rect rect;
        Visibility::Depths depths;
    };
    std::vector<Shape> seeThrough;
    for (size_t i = 0; i < sortList.size(); ++i)
    {
        if (!drawn[i])
            continue;
        const Shape s{Visibility::Project(clip, m_plan.boxes[i]), Visibility::DepthRange(clip, m_plan.boxes[i])};
        if (!Opaque(*sortList[i].first))
        {
            seeThrough.push_back(s);
            continue;
        }
        first[i] = std::none_of(seeThrough.begin(), seeThrough.end(), [&](const Shape& t) {
            return t.depths.nearest < s.depths.farthest && !t.rect.Intersect(s.rect).Empty();
        });
    }
}

void GraphicsSystem::PlanFrame(const LightData* sun)
{
    using namespace Visibility;
    FramePlan& p = m_plan;
    const size_t n = sortList.size();
    p.boxes.resize(n);
    p.inView.assign(n, 0);
    p.inReflection.assign(n, 0);
    p.casters.assign(n, 0);
    p.depthInView.assign(n, 0);
    p.depthInReflection.assign(n, 0);
    p.reflection = p.shadow = false;
    for (size_t i = 0; i < n; ++i)
        p.boxes[i] = ItemBox(*sortList[i].first);

    const Mat4 clip = projection * view;
    const Planes viewPlanes = FrustumPlanes(clip);
    for (size_t i = 0; i < n; ++i)
    {
        const ModelDrawItem& item = *sortList[i].first;
        // The outline ring reaches its thickness beyond the model.
        const Box box = item.outlined ? p.boxes[i].Grown(item.outlineThickness) : p.boxes[i];
        p.inView[i] = !Outside(viewPlanes, box);
    }

    // Opaque models hide what lies behind them: their depth goes first.
    DepthFirst(clip, p.inView, p.depthInView);

    // The scene pass draws the first water surface, under a sun; its
    // reflection is made only while the surface is in view.
    Water& water = Water::Instance();
    Mat4 reflectedClip;
    Rect reflectedNdc;
    const Water::Item* w = sun && !water.items.empty() ? &water.items.front() : nullptr;
    Box surfaceBox;
    if (w)
    {
        ModelDrawItem surface = w->item;
        surface.bones = &w->bones;
        surfaceBox = ItemBox(surface);
        if (Outside(viewPlanes, surfaceBox))
            w = nullptr;
    }
    p.depthBeforeSky = p.depthInView;
    p.depthAfterWater.assign(n, 0);
    if (w)
    {
        // The water blends over the sky: an opaque model that it may cover
        // writes its depth only after it.
        const Rect shown = Project(clip, surfaceBox);
        const float nearest = DepthRange(clip, surfaceBox).nearest;
        for (size_t i = 0; i < n; ++i)
            if (p.depthInView[i] && !Project(clip, p.boxes[i]).Intersect(shown).Empty() &&
                DepthRange(clip, p.boxes[i]).farthest >= nearest)
                p.depthBeforeSky[i] = 0, p.depthAfterWater[i] = 1;
    }
    if (w && water.hasWater)
    {
        // The surface reads its own screen position, moved by up to the
        // du/dv strength (0.02 of the picture), filtered over one more pixel.
        const Rect screen = Project(clip, surfaceBox).Grown(0.04f, 0.04f).Intersect(Rect::Whole());
        // The reflection's rows run the other way up from the screen's.
        reflectedNdc = Rect{screen.x0, -screen.y1, screen.x1, -screen.y0};
        p.reflectionPixels = ToPixels(reflectedNdc, water.targetWidth, water.targetHeight, 2);
        p.reflection = !p.reflectionPixels.Empty();
        if (p.reflection)
        {
            reflectedClip = projection * CameraManager::Instance().GetReflectedView(w->height);
            const Planes reflected = FrustumPlanes(reflectedClip, reflectedNdc);
            for (size_t i = 0; i < n; ++i)
                // Below the water plane everything is clipped away.
                p.inReflection[i] = !Outside(reflected, p.boxes[i]) && p.boxes[i].max.y >= w->height;
            DepthFirst(reflectedClip, p.inReflection, p.depthInReflection);
        }
    }

    if (!sun)
        return;
    // The shadow map is read by the models of the scene and the reflection
    // passes, each at the points of its view that it draws.
    ShadowMap& shadow = ShadowMap::Instance();
    const Mat4 light = ShadowMap::ComputeLightSpace(shadow.centre, sun->direction, shadow.halfWidth, shadow.halfHeight);
    Rect inScene, inReflection;
    for (size_t i = 0; i < n; ++i)
    {
        if (p.inView[i])
            inScene = inScene.Union(Project(light, p.boxes[i]));
        if (p.inReflection[i])
            inReflection = inReflection.Union(Project(light, p.boxes[i]));
    }
    inScene = inScene.Intersect(ProjectView(light, clip));
    if (p.reflection)
        inReflection = inReflection.Intersect(ProjectView(light, reflectedClip, reflectedNdc));
    else
        inReflection = Rect{};
    // Three texels more: the filtered reads around each point.
    const Rect read = inScene.Union(inReflection).Intersect(Rect::Whole());
    const float texel = 2.0f / float(std::max(shadow.mapSize, 1));
    const Rect region = read.Grown(3 * texel, 3 * texel);
    p.shadowPixels = ToPixels(read, shadow.mapSize, shadow.mapSize, 3);
    p.shadow = !p.shadowPixels.Empty();
    if (!p.shadow)
        return;
    std::vector<ShadowCache::Caster> casters(n);
    for (size_t i = 0; i < n; ++i)
    {
        const ModelDrawItem& item = *sortList[i].first;
        if (!item.castShadow || !item.model)
            continue;
        casters[i] = {item.model, item.modelMatrix, item.animated, Project(light, p.boxes[i])};
        p.casters[i] = !casters[i].rect.Intersect(region).Empty();
    }
    shadow.EnsureTarget(); // a target made now holds nothing yet, as the cache then knows
    p.shadowUpdate = shadow.cache.Next(light, casters, p.shadowPixels, shadow.mapSize);
}

bool GraphicsSystem::BindSceneTarget()
{
    const int w = window->width, h = window->height;
    if (sceneTarget->texWidth != w || sceneTarget->texHeight != h)
    {
        sceneTarget->Bind();
        return false;
    }
    // The bars around the drawing area take the clear colour, as under the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(GLint(letterboxX), GLint(letterboxY), w, h);
    return true;
}

void GraphicsSystem::DrawScreenQuad()
{
    glViewport(GLint(letterboxX), GLint(letterboxY), window->width, window->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    const int w = window->width, h = window->height;
    if (sceneTarget->texWidth == w && sceneTarget->texHeight == h)
    {
        // Texel for pixel: the colours are copied as they are, without a program.
        const GLint x = GLint(letterboxX), y = GLint(letterboxY);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget->framebuffer);
        glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    else
    {
        screen->SetInt("debug", 0);
        screen->SetInt("screenTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(quadVao);
        glBindTexture(GL_TEXTURE_2D, sceneTarget->texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
    RenderStats::Count(2);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
}

Vec2 GraphicsSystem::WorldToScreen(const Vec3& p) const
{
    Mat4 m = projection * view;
    Vec4 c = m * Vec4(p, 1.0f);
    const float W = float(window ? window->width : 1), H = float(window ? window->height : 1);
    return Vec2(float(int((c.x / c.w + 1.0f) * 0.5f * W)), float(int((1.0f - c.y / c.w) * 0.5f * H)));
}

Vec3 GraphicsSystem::ScreenToWorld(const Vec2& s) const
{
    Mat4 inv = (projection * view).Inverse();
    const float W = float(window ? window->width : 1), H = float(window ? window->height : 1);
    Vec4 n(s.x / W * 2.0f - 1.0f, 1.0f - s.y / H * 2.0f, -1.0f, 1.0f);
    Vec4 r = inv * n;
    return Vec3(r.x / r.w, r.y / r.w, r.z / r.w);
}

void GraphicsSystem::LoadModelFolderTextures(const std::string& folder)
{
    TextureCache& cache = TextureManager::Instance().ModelTextures();
    for (const std::string& name : Platform::FindFileNames(folder, "*.dds"))
    {
        TextureRecord& rec = cache[name];
        if (rec.id == 0)
        {
            rec.id = LoadDDS(folder + "/" + name);
            rec.fileName = name;
            // Every lit pixel of a model reads its palette, a few texels each.
            if (rec.id != 0)
            {
                glBindTexture(GL_TEXTURE_2D, rec.id);
                StoreDecoded(256);
                glBindTexture(GL_TEXTURE_2D, 0);
            }
        }
    }
}

Model* GraphicsSystem::FindModel(const std::string& name)
{
    auto it = models.find(name);
    return it == models.end() ? nullptr : it->second.get();
}

void GraphicsSystem::ReleaseTextures()
{
    for (auto& [name, model] : models)
        for (Mesh& mesh : model->meshes)
            mesh.ReleaseBuffers();
    TextureManager::Instance().Release();
    LightRegistry::Instance().Clear();
    if (skybox)
    {
        skybox->Release();
        skybox->~Skybox();
        MemoryPool::Instance().Free(skybox, sizeof(Skybox));
        skybox = nullptr;
    }
    BillboardRenderer::Instance().Release();
    ParticleRenderer::Instance().Release();
    SpriteRenderer::Instance().Release();
    DebugDraw::Instance().Release();
    if (quadVao)
        glDeleteVertexArrays(1, &quadVao);
    if (quadVbo)
        glDeleteBuffers(1, &quadVbo);
    quadVao = quadVbo = 0;
    for (auto& [name, shader] : shaders)
        glDeleteProgram(shader.id);
    shaders.clear();
    m_litSets = 0;
    toon = lit = litNoBones = screen = outline = depth = depthNoBones = nullptr;
    Shader::ForgetCurrentProgram();
}
