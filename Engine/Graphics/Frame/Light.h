#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Assets/Fnv1a.h"

class Shader;

// One light; the reflected variables of LightComponent address these fields.
struct LightData
{
    Vec3 position;
    Vec3 color{1, 1, 1};
    Vec3 direction;
    int type = 3; // 0 directional, 1 point, 2 spot, 3 none
    float linear = 0.1f;
    float quadratic = 0.01f;
    float intensity = 0.0f;
    float innerCone = 0.0f; // degrees
    float outerCone = 0.0f;
    bool isActive = false;
    int id = -1;
    std::string prefix;

    // Sets this light's entry of "u_lights" on the shader.
    void SetUniforms(const Shader& shader) const;
};

// The lines that write the lights' kinds, in their order, into the lit
// program (toon.frag's LIGHTS, unless too many lights: then its own loop
// runs), leave its specular read out when no mesh has a map, and its light
// curve when no face can gather light past the curve's knee (UNDER_KNEE).
std::string LitProgramDefines(const std::vector<LightData*>& lights, bool specular);
// The most light a face can gather from these lights, per channel, summed in
// the program's order and rounding (so the program's own sum never exceeds
// it); a component above any finite value when a lamp can brighten with distance.
Vec3 MostLightGathered(const std::vector<LightData*>& lights, bool specular);

// Registered lights by id, the active list of the frame and the single directional light.
class LightRegistry
{
public:
    static LightRegistry& Instance();
    static constexpr int kMaxActiveLights = 100; // size of the shaders' light array

    int CreateLight(LightData* light);
    void ValidateLightType(int id);
    void RemoveLight(int id);
    bool HasDirectionalLight() const;
    LightData* GetDirectionalLight() const;
    // Rebuilds the active list and the uniform prefixes.
    void Upload();
    // Level change and shutdown: forgets every light.
    void Clear();
    // Start-up state: no directional light, the type names.
    void Init();

    const std::vector<LightData*>& ActiveLights() const { return m_active; }
    const std::string& JoinedTypeNames() const { return m_joinedTypeNames; }
    int DirectionalId() const { return m_directionalId; }
    bool DirectionalFlag() const { return m_hasDirectional; }
    size_t Count() const { return m_lights.size(); }

    static const char* const kTypeNames[4];

private:
    LightRegistry();

    std::unordered_map<int, LightData*> m_lights;
    int m_nextId = 0;
    int m_directionalId = -1;
    std::vector<LightData*> m_active;
    std::string m_joinedTypeNames;
    bool m_hasDirectional = false;
};
