/*
 * Queues billboards from other code and draws them as textured quads that share one unit quad.
 * Push copies an item to the heap, and PopItem copies it back out and frees it, so the list owns
 * an item only in between. Draw empties the queue, skipping quads outside the view; Discard
 * empties it without drawing. Init must run before Draw, since it makes the shader and the quad.
 */
#include "Engine/Graphics/Frame/BillboardRenderer.h"

#include <cmath>

#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Visibility.h"

void CreateUnitQuad(GLuint& vao, GLuint& vbo, GLuint& ebo)
{
    // Four corners of x, y, z, u, v: top left, bottom left, top right, bottom right. Five floats
    // make the 20-byte stride, and u, v start after three of them, at byte 12. Both triangles
    // below run counter-clockwise, so they face the same way.
    static const float kQuad[] = {-0.5f, 0.5f, 0, 0, 1, -0.5f, -0.5f, 0, 0, 0,
                                  0.5f,  0.5f, 0, 1, 1, 0.5f,  -0.5f, 0, 1, 0};
    static const unsigned kIndices[] = {0, 1, 2, 1, 3, 2};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, (void*)12);
    glBindVertexArray(0);
}

BillboardRenderer& BillboardRenderer::Instance()
{
    static BillboardRenderer instance;
    return instance;
}

void BillboardRenderer::Init()
{
    shader = GraphicsSystem::Instance().AddShader("billboard", "billboard.vert", "billboard.frag");
    CreateUnitQuad(vao, vbo, ebo);
}

void BillboardRenderer::Push(const BillboardDrawItem& item)
{
    m_items.Push(new BillboardDrawItem(item));
}

bool BillboardRenderer::PopItem(BillboardDrawItem& out)
{
    // Null means the queue is empty; out is then left untouched.
    BillboardDrawItem* n = m_items.Pop();
    if (!n)
        return false;
    out = *n;
    delete n;
    return true;
}

void BillboardRenderer::Draw(const Mat4& projection, const Mat4& view)
{
    shader.SetMat4("projection", projection);
    const Visibility::Planes inView = Visibility::FrustumPlanes(projection * view);
    BillboardDrawItem it;
    while (PopItem(it))
    {
        // The quad faces the camera around its centre: a ball of half its diagonal holds it.
        const Vec3 centre(it.model(0, 3), it.model(1, 3), it.model(2, 3));
        // The diagonal is used because the quad may turn to any angle. A scale of 6 by 8 gives 0.5
        // * sqrt(36 + 64) = 5, so the box tested reaches 5 units from the centre along each axis.
        const float r = 0.5f * std::sqrt(it.scale.x * it.scale.x + it.scale.y * it.scale.y);
        if (Visibility::Outside(inView, Visibility::Box{centre - Vec3(r, r, r), centre + Vec3(r, r, r)}))
            continue;
        // The whole texture by default; an animated item narrows this to its frame's rectangle.
        Vec2 origin(0, 0), size(1, 1);
        if (it.animated)
        {
            origin = Vec2(it.frameRect.x, it.frameRect.y);
            size = Vec2(it.frameRect.z, it.frameRect.w);
        }
        shader.SetVec2("uvOrigin", origin);
        shader.SetVec2("uvOffset", size);
        shader.SetMat4("modelView", view * it.model);
        shader.SetVec3("u_scale", it.scale);
        shader.SetVec4("tintColor", it.colour);
        shader.SetFloat("tintFactor", it.tintFactor);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, it.texture);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        RenderStats::Count(2);
        glBindVertexArray(0);
    }
}

// Each pop frees a heap node. Left in the queue, the items would appear in the next Draw.
void BillboardRenderer::Discard()
{
    BillboardDrawItem it;
    while (PopItem(it))
    {}
}

void BillboardRenderer::Release()
{
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (ebo)
        glDeleteBuffers(1, &ebo);
    vao = vbo = ebo = 0;
}
