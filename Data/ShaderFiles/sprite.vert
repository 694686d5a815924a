#version 330 core
// Screen-space sprites in pixels; the sheet's v axis runs downwards from the frame origin.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
uniform mat4 projection;
uniform mat4 model;
uniform vec2 uvOrigin;
uniform vec2 uvOffset;
uniform float depth;
out vec2 vUV;
void main() {
    vUV = uvOrigin + vec2(aUV.x, -aUV.y) * uvOffset;
    vec4 p = projection * model * vec4(aPos.xy, 0.0, 1.0);
    // Larger depths lie farther back, so the later (smaller-depth) items cover them.
    gl_Position = vec4(p.xy, clamp(depth, -1.0, 1.0) * p.w, p.w);
}
