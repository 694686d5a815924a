#version 330 core
// Models: optional skinning, world-space outputs for the toon lighting and the shadow lookup.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in uvec4 aBoneIds;
layout(location = 4) in vec4 aWeights;

const int MAX_BONES = 100;
uniform mat4 gBones[MAX_BONES];
uniform int u_animated;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 lightSpaceMatrix;
uniform vec2 u_tileRepeat;
uniform vec4 u_clipPlane;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vLightSpacePos;
// The depth-only pass runs this program too: both must land on the same depths.
invariant gl_Position;

void main() {
    vec4 pos = vec4(aPos, 1.0);
    vec3 nrm = aNormal;
#ifndef NO_BONES
    // The program for models without bones leaves this out: the rasterizer
    // runs every side of a branch, so each vertex would pay for the skinning.
    if (u_animated != 0) {
        mat4 skin = mat4(0.0);
        float total = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (aWeights[i] > 0.0 && aBoneIds[i] < uint(MAX_BONES)) {
                skin += gBones[aBoneIds[i]] * aWeights[i];
                total += aWeights[i];
            }
        }
        if (total > 0.0) {
            pos = skin * pos;
            nrm = mat3(skin) * nrm;
        }
    }
#endif
    vec4 world = model * pos;
    gl_ClipDistance[0] = dot(world, u_clipPlane);
    vWorldPos = world.xyz;
    vNormal = normalMatrix * nrm;
    vUV = aUV * u_tileRepeat;
    vLightSpacePos = lightSpaceMatrix * world;
    gl_Position = projection * view * world;
}
