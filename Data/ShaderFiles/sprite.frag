#version 330 core
uniform sampler2D spriteTexture;
uniform vec4 tintColor;   // alpha is the opacity
uniform float tintFactor;
in vec2 vUV;
out vec4 FragColor;
void main() {
    vec4 tex = texture(spriteTexture, vUV);
    float a = tex.a * tintColor.a;
    if (a < 0.004) discard;
    FragColor = vec4(mix(tex.rgb, tintColor.rgb, tintFactor), a);
}
