/*
 * Uploads a model mesh to the GPU once and then draws it from there. SetupBuffers copies the
 * vertex and index lists into GL buffers and records their layout in a vertex array, so Draw needs
 * only that array, the shader's texture units and the index count. The lists stay in memory, and
 * Draw takes its count from the index list, so that list must not change after the upload.
 */
#include "Engine/Graphics/Device/Mesh.h"

#include <cstddef>

#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Device/Shader.h"

void Mesh::SetupBuffers()
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ModelVertex)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, which is why it is made while vao is bound and not
    // undone before vao is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, texCoord));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, stride, (void*)offsetof(ModelVertex, boneIds));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, weights));
    glBindVertexArray(0);
}

void Mesh::Draw(const Shader& shader) const
{
    glActiveTexture(GL_TEXTURE0);
    shader.SetInt("u_material.texture_diffuse", 0);
    if (diffuse)
        glBindTexture(GL_TEXTURE_2D, diffuse->id);
    glActiveTexture(GL_TEXTURE1);
    shader.SetInt("u_material.texture_specular", 1);
    // Without a map of its own the mesh must not read whatever unit 1 holds.
    shader.SetInt("u_hasSpecular", specular != nullptr);
    if (specular)
        glBindTexture(GL_TEXTURE_2D, specular->id);
    glActiveTexture(GL_TEXTURE2);
    shader.SetInt("u_material.texture_normal", 2);
    if (normal)
        glBindTexture(GL_TEXTURE_2D, normal->id);
    // Leaves unit 0 active, so a later bind that selects no unit does not replace the normal map
    // on unit 2.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    RenderStats::Count(std::int64_t(indices.size() / 3));
    glBindVertexArray(0);
}

void Mesh::ReleaseBuffers()
{
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (ebo)
        glDeleteBuffers(1, &ebo);
    // Zero names make a second release do nothing.
    vao = vbo = ebo = 0;
}
