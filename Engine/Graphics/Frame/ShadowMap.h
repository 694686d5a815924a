#pragma once
#include <memory>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"

struct LightData;

// Depth of the shadow casters seen from the directional light through an
// orthographic box around a centre that each level sets.
class ShadowMap
{
public:
    static ShadowMap& Instance();

    // Creates the depth target (mapSize squared) and the "shadow" program.
    void Init();
    void Render(const LightData& light);
    void UseExteriorSettings();
    void Release();

    // View and projection of the light for a box around `centre`. A zero
    // direction falls back to straight down, and a vertical one picks another
    // up vector, so the matrix never collapses.
    static Mat4 ComputeLightSpace(const Vec3& centre, const Vec3& direction, float halfWidth, float halfHeight);

    // Side of the square depth target; set before Init (tests use small ones).
    int mapSize = 8192;
    std::unique_ptr<RenderBuffer> target;
    Shader shader;
    Mat4 lightSpaceMatrix;
    float halfWidth = 6000.0f;
    float halfHeight = 6000.0f;
    Vec3 centre{0, 450, 0};

private:
    ShadowMap() = default;
};
