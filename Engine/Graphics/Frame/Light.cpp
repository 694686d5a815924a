#include "Engine/Graphics/Frame/Light.h"

#include <cmath>

#include "Engine/Graphics/Device/Shader.h"

const char* const LightRegistry::kTypeNames[4] = {"Directional", "Point", "Spot", "None"};

void LightData::SetUniforms(const Shader& shader) const
{
    shader.SetInt(prefix + "type", type);
    const Vec3 diffuse = color * intensity;
    switch (type)
    {
    case 0:
        shader.SetVec3(prefix + "direction", direction);
        shader.SetVec3(prefix + "diffuse", diffuse);
        break;
    case 2:
        shader.SetFloat(prefix + "linearFactor", linear);
        shader.SetFloat(prefix + "quadFactor", quadratic);
        shader.SetVec3(prefix + "direction", direction);
        shader.SetFloat(prefix + "innerCone", std::cos(innerCone * Math::DegToRad));
        shader.SetFloat(prefix + "outerCone", std::cos(outerCone * Math::DegToRad));
        [[fallthrough]];
    case 1:
        shader.SetFloat(prefix + "linearFactor", linear);
        shader.SetFloat(prefix + "quadFactor", quadratic);
        shader.SetVec3(prefix + "diffuse", diffuse);
        shader.SetVec3(prefix + "position", position);
        break;
    default:
        break;
    }
}

LightRegistry::LightRegistry()
{
    Init();
}

LightRegistry& LightRegistry::Instance()
{
    static LightRegistry instance;
    return instance;
}

void LightRegistry::Init()
{
    m_directionalId = -1;
    m_hasDirectional = false;
    m_joinedTypeNames.clear();
    for (const char* n : kTypeNames)
    {
        m_joinedTypeNames += n;
        m_joinedTypeNames += '\0';
    }
}

int LightRegistry::CreateLight(LightData* light)
{
    int id = m_nextId++;
    m_lights[id] = light;
    light->id = id;
    return id;
}

void LightRegistry::ValidateLightType(int id)
{
    auto it = m_lights.find(id);
    if (it == m_lights.end())
        return;
    LightData* light = it->second;
    if (id == m_directionalId && light->type != 0)
    {
        m_hasDirectional = false;
        return;
    }
    if (light->type != 0)
        return;
    if (id == m_directionalId)
    {
        // Made directional again after a change away: it takes the role back when free.
        if (!m_hasDirectional)
            m_hasDirectional = true;
        return;
    }
    if (m_hasDirectional)
    {
        light->type = 3;
        return;
    }
    m_directionalId = id;
    m_hasDirectional = true;
}

void LightRegistry::RemoveLight(int id)
{
    auto it = m_lights.find(id);
    if (it == m_lights.end())
        return;
    if (it->second->type == 0 && id == m_directionalId)
        m_hasDirectional = false;
    m_lights.erase(it);
}

// The role needs the flag and a light that is still directional, so a former
// sun changed to another type no longer drives the shadows and the water.
bool LightRegistry::HasDirectionalLight() const
{
    if (!m_hasDirectional)
        return false;
    auto it = m_lights.find(m_directionalId);
    return it != m_lights.end() && it->second->type == 0;
}

LightData* LightRegistry::GetDirectionalLight() const
{
    auto it = m_lights.find(m_directionalId);
    return it == m_lights.end() ? nullptr : it->second;
}

Vec3 MostLightGathered(const std::vector<LightData*>& lights, bool specular)
{
    // The ambient, then each light's colour times the most its factors give:
    // the sun's band and shadow at most 1 (1.5 with its specular), a lamp's
    // band, cone and attenuation at most 1 while its factors do not fall
    // with distance. Float sums and products rise with their terms, so the
    // program's own sum stays at or below this one.
    float most[3] = {0.25f, 0.25f, 0.25f};
    for (const LightData* l : lights)
    {
        float factor = 0.0f;
        if (l->type == 0)
            factor = specular ? 1.5f : 1.0f;
        else if (l->type == 1 || l->type == 2)
            factor = l->linear >= 0.0f && l->quadratic >= 0.0f ? 1.0f : INFINITY;
        const Vec3 diffuse = l->color * l->intensity;
        const float channel[3] = {diffuse.x, diffuse.y, diffuse.z};
        for (int k = 0; k < 3; ++k)
        {
            if (factor == 0.0f || channel[k] <= 0.0f)
                continue; // adds nothing, or takes light away
            // A colour that is not a number leaves the sum unknown.
            most[k] = std::isnan(channel[k]) ? INFINITY : most[k] + channel[k] * factor;
        }
    }
    return Vec3(most[0], most[1], most[2]);
}

std::string LitProgramDefines(const std::vector<LightData*>& lights, bool specular)
{
    // Past a few lights the program's loop is shorter than the lights written out.
    constexpr size_t kMostWritten = 8;
    // toon.frag's LIGHT_KNEE.
    constexpr float kKnee = 1.25f;
    std::string out = specular ? "" : "#define NO_SPECULAR\n";
    const Vec3 most = MostLightGathered(lights, specular);
    if (most.x <= kKnee && most.y <= kKnee && most.z <= kKnee)
        out += "#define UNDER_KNEE\n";
    if (lights.size() > kMostWritten)
        return out;
    out += "#define LIGHTS";
    for (size_t i = 0; i < lights.size(); ++i)
    {
        const std::string l = "u_lights[" + std::to_string(i) + "]";
        if (lights[i]->type == 0)
            out += " light += SunLight(" + l + ", N, V, specMask);";
        else if (lights[i]->type == 1 || lights[i]->type == 2)
            out += " light += LampLight(" + l + ", N, " + (lights[i]->type == 2 ? "true" : "false") + ");";
    }
    return out + "\n";
}

void LightRegistry::Upload()
{
    m_active.clear();
    m_active.reserve(m_lights.size());
    for (auto& [id, light] : m_lights)
        if (light->isActive)
            m_active.push_back(light);
    // The shaders' array holds 100 lights; more would write past it.
    if (m_active.size() > size_t(kMaxActiveLights))
        m_active.resize(kMaxActiveLights);
    for (size_t i = 0; i < m_active.size(); ++i)
        m_active[i]->prefix = "u_lights[" + std::to_string(i) + "].";
}

void LightRegistry::Clear()
{
    m_lights.clear();
    m_active.clear();
    m_hasDirectional = false;
}
