#pragma once
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/Shader.h"

// World-space points drawn as large dots over the scene, then forgotten.
class DebugDraw
{
public:
    static DebugDraw& Instance();
    static constexpr int kBatchPoints = 100; // points per buffer upload

    void Init();
    void AddPoint(const Vec3& point);
    // Draws every point (in batches of the buffer's size) and empties the list.
    void Flush(const Mat4& viewProjection);
    void Release();
    bool Empty() const { return points.empty(); }

    std::vector<Vec3> points;
    Shader shader;
    GLuint vao = 0, vbo = 0;

private:
    DebugDraw() = default;
};
