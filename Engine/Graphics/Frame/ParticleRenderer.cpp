/*
 * Draws particles as instanced quads, with at most one draw call per queued item. Push hands heap
 * copies to m_items; Draw moves them into records through Take, uploads each item's matrices,
 * colours and scales to three per-instance buffers, and empties records at the end, so an item
 * lasts for one Draw. Init has to come first, because the vertex array it fills ties those buffers
 * to the shader's inputs.
 */
#include "Engine/Graphics/Frame/ParticleRenderer.h"

#include <algorithm>

#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"

ParticleRenderer& ParticleRenderer::Instance()
{
    static ParticleRenderer instance;
    return instance;
}

void ParticleRenderer::Init()
{
    shader = GraphicsSystem::Instance().AddShader("instance", "instance.vert", "instance.frag");
    records.reserve(1000);
    CreateUnitQuad(vao, quadVbo, quadEbo);
    glBindVertexArray(vao);
    glGenBuffers(1, &matrixVbo);
    glBindBuffer(GL_ARRAY_BUFFER, matrixVbo);
    glBufferData(GL_ARRAY_BUFFER, 160000, nullptr, GL_DYNAMIC_DRAW);
    // The matrix spans four attribute locations, 2 to 5, each reading 16 of its 64 bytes; row 3
    // starts at byte 48. Divisor 1 advances once per instance, not per vertex. Each pointer call
    // records the buffer bound at that moment, so matrixVbo must already be bound.
    for (int row = 0; row < 4; ++row)
    {
        glEnableVertexAttribArray(GLuint(2 + row));
        glVertexAttribPointer(GLuint(2 + row), 4, GL_FLOAT, GL_FALSE, 64, (void*)(uintptr_t(row) * 16));
        glVertexAttribDivisor(GLuint(2 + row), 1);
    }
    glGenBuffers(1, &colourVbo);
    glBindBuffer(GL_ARRAY_BUFFER, colourVbo);
    glBufferData(GL_ARRAY_BUFFER, 160000, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribDivisor(6, 1);
    glGenBuffers(1, &scaleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, scaleVbo);
    glBufferData(GL_ARRAY_BUFFER, 80000, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glVertexAttribDivisor(7, 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void ParticleRenderer::Push(ParticleDrawItem item)
{
    m_items.Push(new ParticleDrawItem(std::move(item)));
}

void ParticleRenderer::Take()
{
    while (ParticleDrawItem* n = m_items.Pop())
    {
        // Pop passes ownership of the node to this loop, which frees it once its contents are
        // moved out.
        records.push_back(std::move(*n));
        delete n;
    }
}

void ParticleRenderer::Draw(const Mat4& projection, const Mat4& view)
{
    Take();
    shader.SetMat4("projection", projection);
    shader.SetMat4("view", view);
    // glBlendFunc below sets the colour and alpha factors together, so all four are saved and put
    // back after the loop.
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    for (const ParticleDrawItem& r : records)
    {
        // Never more instances than the lists hold or the buffers take.
        const unsigned count = std::min<unsigned>({r.count, unsigned(r.matrices.size()), unsigned(r.colours.size()),
                                                   unsigned(r.scales.size()), kMaxInstances});
        if (count == 0)
            continue;
        shader.SetFloat("tintFactor", r.tintFactor);
        shader.SetInt("customblend", r.customBlend);
        // Custom blending adds the source colour without scaling it by alpha; the other branch
        // scales it first.
        if (r.customBlend)
        {
            shader.SetFloat("blendratio", r.blendRatio);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, matrixVbo);
        // Allocating the store anew before each fill lets the driver keep the old one for draws
        // still pending, so items can share one buffer. 640000 bytes hold 10000 matrices, as many
        // as the colour and scale stores below have room for.
        glBufferData(GL_ARRAY_BUFFER, 640000, nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * 64, r.matrices.data());
        glBindBuffer(GL_ARRAY_BUFFER, colourVbo);
        glBufferData(GL_ARRAY_BUFFER, 160000, nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * 16, r.colours.data());
        glBindBuffer(GL_ARRAY_BUFFER, scaleVbo);
        glBufferData(GL_ARRAY_BUFFER, 80000, nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * 8, r.scales.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        RenderStats::Count(2 * std::int64_t(count));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
    glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
    glEnable(GL_DEPTH_TEST);
    records.clear();
}

void ParticleRenderer::Discard()
{
    // Items still queued are taken first, otherwise they would turn up in the next Draw.
    Take();
    records.clear();
}

void ParticleRenderer::Release()
{
    if (vao)
        glDeleteVertexArrays(1, &vao);
    for (GLuint* b : {&quadVbo, &quadEbo, &matrixVbo, &colourVbo, &scaleVbo})
        if (*b)
            glDeleteBuffers(1, b);
    // With the names back at 0, a second Release deletes nothing.
    vao = quadVbo = quadEbo = matrixVbo = colourVbo = scaleVbo = 0;
}
