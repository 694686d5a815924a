#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 view;        // rotation only
uniform mat4 projection;
out vec3 vDir;
void main() {
    vDir = aPos;
    vec4 p = projection * view * vec4(aPos, 1.0);
    gl_Position = p.xyww; // always on the far plane
}
