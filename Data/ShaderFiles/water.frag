#version 330 core
// Planar reflection distorted by a moving du/dv map, lit by the sun through a normal map.
uniform sampler2D reflectionTex;
uniform sampler2D dudvMap;
uniform sampler2D normalMap;
uniform vec3 lightDir;     // towards the light
uniform vec3 lightColor;
uniform float moveFactor;
uniform vec4 u_tintColor;
uniform float u_tintFactor;
uniform float u_alpha;

in vec4 vClip;
in vec2 vUV;
in vec3 vToCamera;
out vec4 FragColor;

const float kWaveStrength = 0.02;

void main() {
    vec2 ndc = vClip.xy / vClip.w * 0.5 + 0.5;
    vec2 reflectUV = vec2(ndc.x, 1.0 - ndc.y);

    vec2 d = texture(dudvMap, vec2(vUV.x + moveFactor, vUV.y)).rg * 0.1;
    d = vUV + vec2(d.x, d.y + moveFactor);
    vec2 distortion = (texture(dudvMap, d).rg * 2.0 - 1.0) * kWaveStrength;
    reflectUV = clamp(reflectUV + distortion, 0.001, 0.999);
    vec3 reflection = texture(reflectionTex, reflectUV).rgb;

    vec3 n = texture(normalMap, d).rgb;
    vec3 N = normalize(vec3(n.r * 2.0 - 1.0, n.b * 3.0, n.g * 2.0 - 1.0));
    vec3 V = normalize(vToCamera);
    vec3 L = length(lightDir) > 1e-6 ? normalize(lightDir) : vec3(0.0, 1.0, 0.0);
    vec3 R = reflect(-L, N);
    float spec = pow(max(dot(R, V), 0.0), 20.0) * 0.6;

    vec3 water = mix(vec3(0.1, 0.3, 0.5), u_tintColor.rgb, u_tintFactor);
    vec3 colour = mix(reflection, water, 0.25) + lightColor * spec;
    FragColor = vec4(colour, u_alpha);
}
