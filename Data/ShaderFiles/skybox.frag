#version 330 core
uniform samplerCube skybox;
uniform vec4 tintColor;
uniform float tintFactor;
in vec3 vDir;
out vec4 FragColor;
void main() {
    vec4 c = texture(skybox, vDir);
    FragColor = vec4(mix(c.rgb, tintColor.rgb, tintFactor), 1.0);
}
