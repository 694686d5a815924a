#version 330 core
layout(location = 0) in vec4 aVertex; // x, y in pixels; u, v
uniform mat4 projection;
uniform float depth;
out vec2 vUV;
void main() {
    vUV = aVertex.zw;
    vec4 p = projection * vec4(aVertex.xy, 0.0, 1.0);
    // Larger depths lie farther back, so the later (smaller-depth) items cover them.
    gl_Position = vec4(p.xy, clamp(depth, -1.0, 1.0) * p.w, p.w);
}
