#pragma once

#include <atomic>

#include "Engine/Core/LockFreeList.h"
#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/Shader.h"

// One camera-facing quad in the scene.
struct BillboardDrawItem
{
    Mat4 model;
    Vec4 colour;
    Vec3 scale;
    Vec4 frameRect; // uv origin x, y and uv size x, y when animated
    float tintFactor = 0.0f;
    GLuint texture = 0;
    bool animated = false;
    BillboardDrawItem* next = nullptr;
};

// Draws the frame's billboards in push order after the models.
class BillboardRenderer
{
public:
    static BillboardRenderer& Instance();

    void Init();
    // Any thread: queues a copy of the item.
    void Push(const BillboardDrawItem& item);
    bool PopItem(BillboardDrawItem& out);
    void Draw(const Mat4& projection, const Mat4& view);
    // Drops the frame's items undrawn (a picture covers the scene).
    void Discard();
    void Release();

    Shader shader;
    GLuint vao = 0, vbo = 0, ebo = 0;

private:
    BillboardRenderer() = default;
    LockFreeList<BillboardDrawItem> m_items;
};

// Creates the unit quad shared by billboards and particles: (x, y, z, u, v) at
// attributes 0 and 1, six indices.
void CreateUnitQuad(GLuint& vao, GLuint& vbo, GLuint& ebo);
