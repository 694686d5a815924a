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

class GameWindow;
class ShadowMap;
class Skybox;
class Model;
class CameraManager;
class DebugDraw;

// The renderer: shader registry, per-frame model queue, the frame's passes
// into the off-screen scene target and the letterboxed copy to the window.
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
    // Pass 0 the scene, 1 the shadow map. viewOverride replaces the frame's view for outlines.
    void DrawModels(const Shader& shader, int pass, bool outlines = true, const Mat4* viewOverride = nullptr);
    void DrawModel(const Shader& shader, const ModelDrawItem& item, int pass);
    void DrawOutline(const ModelDrawItem& item, const Mat4& viewMatrix);
    void SetLightingUniforms(const Shader& shader);
    void InitScreen();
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
    Shader* screen = nullptr;
    Shader* outline = nullptr;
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
    std::deque<std::vector<Mat4>> m_frameBones; // bone copies of this frame's models
};
