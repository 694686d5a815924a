#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Device/RenderBuffer.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/Visibility.h"

struct LightData;

// Depth of the shadow casters seen from the directional light through an
// orthographic box around a centre that each level sets. The depth target is
// made on the first shadow pass and given back when a frame has no
// directional light, so only a level with a sun holds its memory.
class ShadowMap
{
public:
    static ShadowMap& Instance();

    // The "shadow" program and the start-up box; the target (mapSize squared)
    // is made again by the next pass.
    void Init();
    // The shadow pass. `casters` (one flag per entry of the graphics system's
    // sort list) and `region` (the texels that frame's fragments read) leave
    // out what cannot reach the picture; null draws everything, everywhere.
    void Render(const LightData& light, const std::vector<char>* casters = nullptr,
                const Visibility::Pixels* region = nullptr);
    void UseExteriorSettings();
    // Makes the depth target when there is none; it compares depths when
    // sampled (a shadow sampler gets lit 1 or shadowed 0 per texel, filtered).
    void EnsureTarget();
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
