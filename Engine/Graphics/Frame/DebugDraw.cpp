/*
 * Collects points on the CPU and draws them through one small GL buffer that is refilled for each
 * batch. Init must come before Flush, since it makes the shader, the vertex array and the storage.
 */
#include "Engine/Graphics/Frame/DebugDraw.h"

#include <algorithm>

#include "Engine/Graphics/Frame/GraphicsSystem.h"

DebugDraw& DebugDraw::Instance()
{
    static DebugDraw instance;
    return instance;
}

void DebugDraw::Init()
{
    shader = GraphicsSystem::Instance().AddShader("points", "points.vert", "points.frag");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Storage only, no data: Flush overwrites it from the start and must not exceed this size.
    glBufferData(GL_ARRAY_BUFFER, kBatchPoints * sizeof(Vec3), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindVertexArray(0);
}

void DebugDraw::AddPoint(const Vec3& point)
{
    points.push_back(point);
}

void DebugDraw::Flush(const Mat4& viewProjection)
{
    shader.SetMat4("viewProjection", viewProjection);
    glPointSize(10.0f);
    glBindVertexArray(vao);
    // The vertex array does not remember this binding, and glBufferSubData writes to whatever is
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The buffer holds 100 points; longer lists go up in several batches.
    for (size_t first = 0; first < points.size(); first += kBatchPoints)
    {
        // 250 points go up as 100, 100 and 50.
        size_t n = std::min(points.size() - first, size_t(kBatchPoints));
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n * sizeof(Vec3)), &points[first]);
        glDrawArrays(GL_POINTS, 0, GLsizei(n));
    }
    glBindVertexArray(0);
    glPointSize(1.0f);
    points.clear();
}

void DebugDraw::Release()
{
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    // Zeroed names make a second Release do nothing.
    vao = vbo = 0;
}
