#version 330 core
// Depth of shadow casters as seen from the directional light.
layout(location = 0) in vec3 aPos;
layout(location = 3) in uvec4 aBoneIds;
layout(location = 4) in vec4 aWeights;

const int MAX_BONES = 100;
uniform mat4 gBones[MAX_BONES];
uniform int u_animated;
uniform mat4 model;
uniform mat4 lightSpaceMatrix;

void main() {
    vec4 pos = vec4(aPos, 1.0);
    if (u_animated != 0) {
        mat4 skin = mat4(0.0);
        float total = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (aWeights[i] > 0.0 && aBoneIds[i] < uint(MAX_BONES)) {
                skin += gBones[aBoneIds[i]] * aWeights[i];
                total += aWeights[i];
            }
        }
        if (total > 0.0) pos = skin * pos;
    }
    gl_Position = lightSpaceMatrix * model * pos;
}
