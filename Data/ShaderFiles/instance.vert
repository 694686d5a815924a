#version 330 core
// Camera-facing particle quads; attributes 2..5 are the rows of each instance matrix.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aRow3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec2 aScale;

uniform mat4 projection;
uniform mat4 view;

out vec2 vUV;
out vec4 vColour;

void main() {
    mat4 m = transpose(mat4(aRow0, aRow1, aRow2, aRow3));
    vec4 centre = view * m * vec4(0.0, 0.0, 0.0, 1.0);
    // The matrix carries the size too; only its centre is taken from it.
    vec2 size = aScale;
    centre.xy += aPos.xy * size;
    vUV = aUV;
    vColour = aColour;
    gl_Position = projection * centre;
}
