#version 330 core
// Quads that face the camera: only the position of modelView is used.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
uniform mat4 projection;
uniform mat4 modelView;
uniform vec3 u_scale;
uniform vec2 uvOrigin;
uniform vec2 uvOffset;
out vec2 vUV;
void main() {
    vec4 centre = modelView * vec4(0.0, 0.0, 0.0, 1.0);
    centre.xy += aPos.xy * u_scale.xy;
    vUV = uvOrigin + vec2(aUV.x, -aUV.y) * uvOffset;
    gl_Position = projection * centre;
}
