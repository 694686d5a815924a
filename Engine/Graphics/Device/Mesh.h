#pragma once
#include <GL/glew.h>
#include <cstdint>
#include <vector>

#include "Engine/Core/Math.h"

class Shader;
struct TextureRecord;

// The GPU vertex layout of models (64 bytes).
struct ModelVertex
{
    Vec3 position;
    Vec3 normal;
    Vec2 texCoord;
    uint32_t boneIds[4] = {0, 0, 0, 0};
    float weights[4] = {0, 0, 0, 0};

    // Puts one influence into the first free slot; a fifth influence is dropped.
    void AddBoneWeight(uint32_t boneIndex, float weight);
};
static_assert(sizeof(ModelVertex) == 64, "vertex layout is shared with the shaders");

class Mesh
{
public:
    // Creates the vertex array and buffers from the lists (main thread).
    void SetupBuffers();
    // Binds the material textures on units 0..2 and draws the triangles.
    void Draw(const Shader& shader) const;
    void ReleaseBuffers();

    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    TextureRecord* diffuse = nullptr;
    TextureRecord* specular = nullptr;
    TextureRecord* normal = nullptr;
    uint32_t materialIndex = 0;
    GLuint vbo = 0, vao = 0, ebo = 0;
};
