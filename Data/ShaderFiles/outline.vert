#version 330 core
// Pushes the surface out (in view space) for the outline ring. Models are centred
// in their unit cube, so the direction from the model origin grows hard-edged
// meshes without the gaps that per-face normals leave at their corners.
// Skinned models are posed like in the toon pass, so the ring follows the animation.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in uvec4 aBoneIds;
layout(location = 4) in vec4 aWeights;

const int MAX_BONES = 100;
uniform mat4 gBones[MAX_BONES];
uniform int u_animated;
uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform float thickness;

void main() {
    vec4 pos = vec4(aPos, 1.0);
    vec3 outward = length(aPos) > 1e-6 ? normalize(aPos) : aNormal;
    if (u_animated != 0) {
        mat4 skin = mat4(0.0);
        float total = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (aWeights[i] > 0.0 && aBoneIds[i] < uint(MAX_BONES)) {
                skin += gBones[aBoneIds[i]] * aWeights[i];
                total += aWeights[i];
            }
        }
        if (total > 0.0) {
            pos = skin * pos;
            outward = mat3(skin) * outward;
        }
    }
    mat4 modelView = view * model;
    vec4 p = modelView * pos;
    vec3 n = mat3(modelView) * outward;
    float len = length(n);
    if (len > 1e-6) p.xyz += n / len * thickness;
    gl_Position = projection * p;
}
