#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/LockFreeList.h"
#include "Engine/Core/Math.h"
#include "Engine/Graphics/Assets/Fnv1a.h"
#include "Engine/Graphics/Assets/ModelManager.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Graphics/Frame/Visibility.h"

class GameWindow;
class ShadowMap;
class Skybox;
class Model;
class CameraManager;
class DebugDraw;
struct LightData;

// The renderer: shader registry, per-frame model queue, the frame's passes
// into the window's drawing area (or an off-screen scene target scaled into it).
class GraphicsSystem
{
public:
    static GraphicsSystem& Instance();

    struct Letterbox
    {
        int x = 0, y = 0, width = 0, height = 0;
        float aspect = 0.0f;
    };
    // 16:9 area inside a client size, computed in 32-bit float.
    static Letterbox ComputeLetterbox(int width, int height);

    void Init();
    void UpdateCamera();
    void Render();
    void Resize(int width, int height);

    // The first registration of a name stays.
    Shader& AddShader(const std::string& name, const std::string& vertexFile, const std::string& fragmentFile);
    Shader* FindShader(const std::string& name);

    // Any thread: queues one model for the next Render. The bone matrices are copied,
    // so the submitting renderer may be destroyed before the frame is drawn.
    void PushModel(const ModelDrawItem& item);

    void SortModels();

    // What each pass of the frame draws, worked out from the sorted models,
    // the camera, the sun and the water before anything is drawn. A pass
    // leaves out every model that cannot reach a pixel it shows, and runs only
    // over the pixels the rest of the frame reads.
    struct FramePlan
    {
        std::vector<Visibility::Box> boxes; // per sort-list entry, world space
        std::vector<char> inView;           // the scene pass (and its outlines)
        std::vector<char> inReflection;     // the reflection pass
        std::vector<char> casters;          // the shadow pass
        std::vector<char> depthInView;      // opaque models of the scene pass, depth first
        // Of those, the ones whose depth goes before the sky (which is then shaded
        // only where nothing opaque stands) and the ones that wait for the water
        // surface, which blends over the sky and may lie in front of them.
        std::vector<char> depthBeforeSky, depthAfterWater;
        std::vector<char> depthInReflection;
        bool reflection = false; // the water shows and reads its reflection
        Visibility::Pixels reflectionPixels;
        bool shadow = false; // some drawn model reads the shadow map
        Visibility::Pixels shadowPixels;
        ShadowCache::Update shadowUpdate; // what the shadow pass draws again
    };
    // The plan for the sorted models of this frame (projection and view set).
    void PlanFrame(const LightData* sun);
    // Flags in `first` the entries of `drawn` whose depth can go first in a pass seen
    // through `clip`: opaque, and not behind a see-through model drawn before them.
    void DepthFirst(const Mat4& clip, const std::vector<char>& drawn, std::vector<char>& first) const;
    const FramePlan& Plan() const { return m_plan; }
    // Pass 0 the scene, 1 the shadow map. viewOverride replaces the frame's view for outlines;
    // `only`, one flag per entry of the sort list, leaves out the entries that are 0;
    // `noBones`, when given, draws the models that are not skinned.
    void DrawModels(const Shader& shader, int pass, bool outlines = true, const Mat4* viewOverride = nullptr,
                    const std::vector<char>* only = nullptr, const Shader* noBones = nullptr);
    // Writes only the depth of the flagged entries (colour and stencil untouched), with
    // the vertex program of the lit pass, so that the lit pass after it shades each
    // pixel once; `clipPlane` as in the lit pass.
    void DrawDepth(const Mat4& viewMatrix, const Vec4& clipPlane, const std::vector<char>& only);
    // True when every pixel the item draws is fully opaque: the texture of each mesh is
    // opaque and the item's alpha is 1, so whatever lies behind it never shows.
    static bool Opaque(const ModelDrawItem& item);
    void DrawModel(const Shader& shader, const ModelDrawItem& item, int pass);
    void DrawOutline(const ModelDrawItem& item, const Mat4& viewMatrix);
    void SetLightingUniforms(const Shader& shader);
    // The lit program for `lights` (LitProgramDefines of the active lights
    // and the meshes about to be drawn): toon.frag with them written in, made
    // once per such set, with the skinning or (for models without bones)
    // without; the general program when writeLightsIn is off or too many
    // sets were made.
    Shader& LitProgram(const std::string& lights, bool bones);
    void InitScreen();
    // Binds where the frame's scene is drawn and clears it: the window itself,
    // inside the letterbox, when the scene target has the drawing area's size
    // (the copy would move its texels as they are), else the scene target.
    // True for the window.
    bool BindSceneTarget();
    void DrawScreenQuad();

    Vec2 WorldToScreen(const Vec3& p) const;
    Vec3 ScreenToWorld(const Vec2& s) const;

    // Model-folder textures into the model-texture cache (keyed by file name).
    void LoadModelFolderTextures(const std::string& folder);
    Model* FindModel(const std::string& name);

    void LoadLoadingScreen();
    void DrawLoadingScreen();

    void ReleaseTextures();

    // Standard OpenGL perspective with near 1 and far 20000.
    static Mat4 Perspective(float fovDegrees, float aspect);

    GameWindow* window = nullptr;
    ShadowMap* shadowMap = nullptr;
    Skybox* skybox = nullptr;
    std::unordered_map<std::string, Shader, Fnv1a> shaders;
    // The model registry lives with the loaders, below the frame.
    std::unordered_map<std::string, std::unique_ptr<Model>, Fnv1a>& models = ModelManager::Instance().models;
    std::vector<ModelDrawItem> modelList;
    std::vector<std::pair<ModelDrawItem*, float>> sortList;
    Shader* toon = nullptr;
    // The frame's LitPrograms, for the scene and the reflection: models with
    // bones and models without.
    Shader* lit = nullptr;
    Shader* litNoBones = nullptr;
    bool writeLightsIn = true;
    Shader* screen = nullptr;
    Shader* outline = nullptr;
    Shader* depth = nullptr;
    Shader* depthNoBones = nullptr; // the depth program without the skinning
    float aspectRatio = 16.0f / 9.0f;
    unsigned letterboxX = 0, letterboxY = 0;
    std::vector<std::string>& modelNames = ModelManager::Instance().modelNames;
    std::string& joinedModelNames = ModelManager::Instance().joinedModelNames;
    Mat4 view;
    Mat4 projection;
    Vec4 clearColor{0, 0, 0, 0};
    bool lightsStarted = false;
    bool ready = false;
    std::unique_ptr<RenderBuffer> sceneTarget;
    GLuint quadVao = 0, quadVbo = 0;

private:
    GraphicsSystem();
    ~GraphicsSystem();

    struct RequestNode
    {
        ModelDrawItem item;
        std::vector<Mat4> bones;
        RequestNode* next = nullptr;
    };
    void TakeModels();

    LockFreeList<RequestNode> m_requests;
    FramePlan m_plan;
    int m_litSets = 0; // lit programs made by LitProgram
    std::deque<std::vector<Mat4>> m_frameBones; // bone copies of this frame's models
};
