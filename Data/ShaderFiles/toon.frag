#version 330 core
// Banded (toon) lighting from the light array, directional shadows and a rim light.
struct Light {
    int type;          // 0 directional, 1 point, 2 spot, 3 none
    vec3 direction;
    vec3 diffuse;
    float linearFactor;
    float quadFactor;
    vec3 position;
    float innerCone;   // cosines
    float outerCone;
};
struct Material {
    sampler2D texture_diffuse;
    sampler2D texture_specular;
    sampler2D texture_normal;
};

const int MAX_LIGHTS = 100;
uniform Light u_lights[MAX_LIGHTS];
uniform int activeLightCount;
uniform Material u_material;
uniform sampler2DShadow u_shadowmap; // compares: 1 lit, 0 shadowed, filtered
uniform mat4 lightSpaceMatrix;
uniform vec3 viewPosition;
uniform vec4 u_tintColor;
uniform float u_tintFactor;
uniform float u_alpha;
uniform float u_emiFactor;
uniform vec3 u_emissive;
uniform int cast_shadow;
uniform int u_hasSpecular;     // 0: the mesh has no specular map (nothing bound to read)
uniform float u_shadowBiasUnit; // one texel of the map in world units, in the light's depth units
uniform int rim_enabled;
uniform vec3 rim_color;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vLightSpacePos;

out vec4 FragColor;

float Band(float x) {
    return x > 0.6 ? 1.0 : (x > 0.2 ? 0.6 : 0.0);
}

// The light a face gathers, as drawn: up to the kitchen's sunlit faces
// (ambient + a sun of 1) it is left as it is; above, it rises ever more
// slowly towards a ceiling, so the outdoor day's sun of 2 shows colours at
// about 1.5 x instead of 2.25 x, where they burn out to white. Night, dawn
// and the lamps stay as readable as they were.
const float LIGHT_KNEE = 1.25;
const float LIGHT_CEILING = 1.5;
vec3 Response(vec3 light) {
#ifdef UNDER_KNEE
    // The renderer found that no sum of the frame's lights passes the knee:
    // below it the curve gives the light as it is, exactly.
    return light;
#else
    vec3 over = max(light - vec3(LIGHT_KNEE), vec3(0.0));
    float room = LIGHT_CEILING - LIGHT_KNEE;
    return min(light, vec3(LIGHT_KNEE)) + room * (vec3(1.0) - exp(-over / room));
#endif
}

float Shadow(float ndl) {
    vec3 p = vLightSpacePos.xyz / vLightSpacePos.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 0.0;
    // Bias against self-shadow acne, more on slopes and for casters, in the
    // light's depth units (the renderer works out one texel's worth). The
    // filtered read weighs the texels up to a texel from the point; the bias
    // is two texels' worth, as faces at a slant to the sun come out speckled
    // with less.
    float slope = clamp(sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.05), 0.0, 4.0);
    float bias = 2.0 * u_shadowBiasUnit * ((cast_shadow != 0 ? 1.5 : 1.0) + slope);
    // One filtered comparison: the hardware weighs the 2 x 2 depth tests
    // around the point. Each read costs the rasterizer a fetch of four texels
    // of a map far larger than its caches, and the edge it gives differs from
    // a wider block's by a pixel.
    return 1.0 - texture(u_shadowmap, vec3(p.xy, p.z - bias));
}

vec3 SafeNormalize(vec3 v, vec3 fallback) {
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

// The sun's light on a face (the one directional light; it alone casts shadows).
vec3 SunLight(Light l, vec3 N, vec3 V, float specMask) {
    vec3 L = -SafeNormalize(l.direction, vec3(0.0, -1.0, 0.0));
    float ndl = max(dot(N, L), 0.0);
    // Faces turned from the sun are unlit whatever the shadow says.
    float lit = Band(ndl);
    if (lit > 0.0)
        lit *= 1.0 - Shadow(ndl);
    float spec = 0.0;
    if (specMask > 0.0) {
        vec3 H = normalize(L + V);
        spec = step(0.95, pow(max(dot(N, H), 0.0), 32.0)) * specMask * lit;
    }
    return l.diffuse * (lit + 0.5 * spec);
}

// A point light's, or a spot light's with its cone.
vec3 LampLight(Light l, vec3 N, bool spot) {
    vec3 toLight = l.position - vWorldPos;
    float d = length(toLight);
    vec3 L = toLight / max(d, 1e-6);
    float att = 1.0 / (1.0 + l.linearFactor * d + l.quadFactor * d * d);
    float cone = 1.0;
    if (spot) {
        float theta = dot(L, -SafeNormalize(l.direction, vec3(0.0, -1.0, 0.0)));
        cone = clamp((theta - l.outerCone) / max(l.innerCone - l.outerCone, 1e-4), 0.0, 1.0);
    }
    return l.diffuse * Band(max(dot(N, L), 0.0)) * att * cone;
}

void main() {
    vec4 tex = texture(u_material.texture_diffuse, vUV);
    vec3 base = mix(tex.rgb, u_tintColor.rgb, u_tintFactor);
#ifdef NO_SPECULAR
    const float specMask = 0.0; // no mesh of the frame has a specular map
#else
    float specMask = u_hasSpecular != 0 ? texture(u_material.texture_specular, vUV).r : 0.0;
#endif
    vec3 N = SafeNormalize(vNormal, vec3(0.0, 1.0, 0.0));
    vec3 V = SafeNormalize(viewPosition - vWorldPos, vec3(0.0, 0.0, 1.0));

    vec3 light = vec3(0.25);  // ambient
#ifdef LIGHTS
    // The frame's lights, one call per light of its kind, written in by the
    // renderer: the rasterizer runs every side of a branch, so the loop below
    // pays for every kind of light at every light.
    LIGHTS
#else
    int count = min(activeLightCount, MAX_LIGHTS);
    for (int i = 0; i < count; ++i) {
        Light l = u_lights[i];
        if (l.type == 0)
            light += SunLight(l, N, V, specMask);
        else if (l.type == 1 || l.type == 2)
            light += LampLight(l, N, l.type == 2);
    }
#endif

    vec3 colour = base * Response(light) + u_emissive * u_emiFactor;
    if (rim_enabled != 0) {
        float rim = 1.0 - max(dot(N, V), 0.0);
        colour += rim_color * smoothstep(0.6, 0.7, rim);
    }
    FragColor = vec4(colour, tex.a * u_alpha);
}
