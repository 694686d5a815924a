#version 330 core
// Copies the scene target to the window; debug shows the first channel as grey.
uniform sampler2D screenTexture;
uniform int debug;
in vec2 vUV;
out vec4 FragColor;
void main() {
    vec4 c = texture(screenTexture, vUV);
    FragColor = debug != 0 ? vec4(vec3(c.r), 1.0) : vec4(c.rgb, 1.0);
}
