#version 330 core
// Pushes the surface out (in view space) for the outline ring. Models are centred
// in their unit cube, so the direction from the model origin grows hard-edged
// meshes without the gaps that per-face normals leave at their corners.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform float thickness;

void main() {
    mat4 modelView = view * model;
    vec4 p = modelView * vec4(aPos, 1.0);
    vec3 outward = length(aPos) > 1e-6 ? normalize(aPos) : aNormal;
    vec3 n = mat3(modelView) * outward;
    float len = length(n);
    if (len > 1e-6) p.xyz += n / len * thickness;
    gl_Position = projection * p;
}
