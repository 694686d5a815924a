#version 330 core
uniform sampler2D particleTexture;
uniform float tintFactor;
uniform int customblend;
uniform float blendratio;
in vec2 vUV;
in vec4 vColour;
out vec4 FragColor;
void main() {
    vec4 tex = texture(particleTexture, vUV);
    vec3 rgb = mix(tex.rgb, vColour.rgb, tintFactor);
    float a = tex.a * vColour.a;
    if (a < 0.004) discard;
    // Custom blend is drawn with (ONE, ONE_MINUS_SRC_ALPHA): premultiplied colour,
    // with the ratio moving between additive (0) and normal (1) blending.
    FragColor = customblend != 0 ? vec4(rgb * a, a * blendratio) : vec4(rgb, a);
}
