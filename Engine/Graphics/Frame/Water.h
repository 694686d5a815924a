#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"
#include "Engine/Graphics/Frame/Visibility.h"

struct LightData;

// One planar-reflecting water surface per frame. The reflection target is
// made (at the drawing size of start-up) when a reflection is first drawn and
// given back when a frame has no water, so only a level with water holds it.
class Water
{
public:
    struct Item
    {
        ModelDrawItem item;
        std::vector<Mat4> bones; // owned copy: the submitting component may go before the draw
        float height = 0.0f;
    };

    static Water& Instance();

    void Init();
    // Any thread, during render preparation.
    void Submit(const ModelDrawItem& item, float height);
    // The du/dv motion: one step in every frame that has water, drawn or not.
    void Advance();
    // The reflection pass. `only` (one flag per entry of the graphics system's
    // sort list) and `region` (the pixels the surface can read) leave out what
    // cannot show in it; null draws everything, everywhere.
    // `depthFirst` flags the models whose depth goes first (GraphicsSystem::DrawDepth).
    void RenderReflection(const std::vector<char>* only = nullptr, const Visibility::Pixels* region = nullptr,
                          const std::vector<char>* depthFirst = nullptr);
    void EnsureTarget();
    void DrawSurface(const Mat4& view, const Mat4& projection, const LightData& light, const Vec3& cameraPosition);
    void EndFrame();
    void Release();

    // One frame's step of the du/dv motion: wraps to 0 on reaching 1.
    static float AdvanceMoveFactor(float moveFactor, float realDt);

    std::unique_ptr<RenderBuffer> reflection;
    std::vector<Item> items;
    Shader shader;
    bool hasWater = false;
    GLuint* dudvTexture = nullptr;
    GLuint* normalTexture = nullptr;
    float moveFactor = 0.0f;
    int targetWidth = 0, targetHeight = 0; // the drawing size when Init ran

private:
    Water() = default;
    std::mutex m_submitLock;
};
