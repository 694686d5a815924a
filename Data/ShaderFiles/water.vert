#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform vec2 u_tileRepeat;
uniform vec3 viewPosition;

out vec4 vClip;
out vec2 vUV;
out vec3 vToCamera;

void main() {
    vec4 world = model * vec4(aPos, 1.0);
    vUV = aUV * u_tileRepeat;
    vToCamera = viewPosition - world.xyz;
    vClip = projection * view * world;
    gl_Position = vClip;
}
