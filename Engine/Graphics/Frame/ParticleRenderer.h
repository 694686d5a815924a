#pragma once

#include <atomic>
#include <vector>

#include "Engine/Core/LockFreeList.h"
#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/Shader.h"

// One emitter's live particles, far to near. The instance lists are copies, so
// the emitter may be destroyed before the frame is drawn.
struct ParticleDrawItem
{
    std::vector<Mat4> matrices;
    std::vector<Vec4> colours;
    std::vector<Vec2> scales;
    float tintFactor = 0.0f;
    unsigned count = 0;
    float blendRatio = 0.0f;
    GLuint texture = 0;
    bool customBlend = false;
    ParticleDrawItem* next = nullptr;
};

// Draws every emitter of the frame with one instanced call each.
class ParticleRenderer
{
public:
    static ParticleRenderer& Instance();
    static constexpr unsigned kMaxInstances = 10000;

    void Init();
    // Any thread: queues the item (moved into the renderer's list).
    void Push(ParticleDrawItem item);
    void Draw(const Mat4& projection, const Mat4& view);
    // Drops the frame's items undrawn (a picture covers the scene).
    void Discard();
    void Release();
    // Main thread: moves every pushed item into records, oldest first.
    void Take();

    Shader shader;
    std::vector<ParticleDrawItem> records;
    GLuint vao = 0, quadVbo = 0, quadEbo = 0, matrixVbo = 0, colourVbo = 0, scaleVbo = 0;

private:
    ParticleRenderer() = default;
    LockFreeList<ParticleDrawItem> m_items;
};
