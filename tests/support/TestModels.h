#pragma once
// Plain shapes for drawing tests and benchmarks: a unit cube and a unit
// ground quad (scaled by the model matrix), and a lit, shadow-casting draw
// item of one. Building them needs a current GL context. Their vertex box is
// the unit cube, as for a loaded model, so the renderer culls them alike.
#include <cstdint>
#include <memory>

#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"

namespace TestModels
{
// One quad of a unit box: its centre at n / 2, spanned by u and v.
inline void AddFace(Mesh& m, Vec3 n, Vec3 u, Vec3 v)
{
    const std::uint32_t base = std::uint32_t(m.vertices.size());
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : s)
    {
        ModelVertex vx;
        vx.position = (n + u * c[0] + v * c[1]) * 0.5f;
        vx.normal = n;
        vx.texCoord = Vec2(c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f);
        m.vertices.push_back(vx);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

inline std::unique_ptr<Model> Cube()
{
    auto model = std::make_unique<Model>();
    Mesh m;
    AddFace(m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    AddFace(m, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
    AddFace(m, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddFace(m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    AddFace(m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    m.SetupBuffers();
    model->meshes.push_back(std::move(m));
    model->localMin = Vec3(-0.5f, -0.5f, -0.5f);
    model->localMax = Vec3(0.5f, 0.5f, 0.5f);
    return model;
}

// The top face alone, facing up.
inline std::unique_ptr<Model> Ground()
{
    auto model = std::make_unique<Model>();
    Mesh m;
    AddFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    m.SetupBuffers();
    model->meshes.push_back(std::move(m));
    model->localMin = Vec3(-0.5f, 0.5f, -0.5f);
    model->localMax = Vec3(0.5f, 0.5f, 0.5f);
    return model;
}

inline ModelDrawItem Item(Model* model, Vec3 pos, Vec3 scale, Vec4 colour)
{
    ModelDrawItem it;
    it.model = model;
    it.modelMatrix = Mat4::Translation(pos) * Mat4::Scale(scale);
    it.tintColor = colour;
    it.tintFactor = 1.0f;
    it.alpha = 1.0f;
    it.tileRepeat = Vec2(1, 1);
    it.castShadow = true;
    return it;
}
} // namespace TestModels
