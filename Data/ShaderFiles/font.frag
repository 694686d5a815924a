#version 330 core
uniform sampler2D text;   // glyph coverage in the red channel
uniform vec4 textColor;
in vec2 vUV;
out vec4 FragColor;
void main() {
    float a = texture(text, vUV).r * textColor.a;
    if (a < 0.004) discard;
    FragColor = vec4(textColor.rgb, a);
}
