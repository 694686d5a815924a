#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"

struct LightData;

// One planar-reflecting water surface per frame.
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
    void RenderReflection();
    void DrawSurface(const Mat4& view, const Mat4& projection, const LightData& light, const Vec3& cameraPosition);
    void EndFrame();
    void Release();

    // One frame's step of the du/dv motion: wraps to 0 on reaching 1.
    static float AdvanceMoveFactor(float moveFactor, float realDt);

    std::unique_ptr<RenderBuffer> reflection;
    std::vector<Item> items;
    Shader shader;
    Shader toon;
    bool hasWater = false;
    GLuint* dudvTexture = nullptr;
    GLuint* normalTexture = nullptr;
    float moveFactor = 0.0f;

private:
    Water() = default;
    std::mutex m_submitLock;
};
