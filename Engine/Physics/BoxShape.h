#pragma once

#include "Engine/Core/Math.h"

// The unit box every collider uses: corners at +-0.5, face i along normal i.
struct BoxShape
{
    Vec4 normals[6];
    Vec4 corners[8];
    Vec4 edges[3];
    int faces[6][4];

    // Debug line-list buffers (8 corners, 12 edges); 0 while no GL context existed.
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;

    void Build();
};

// A collider's box in world space: what the broad phase hands to the narrow phase.
struct WorldShape
{
    Vec4 normals[6];
    Vec4 corners[8];
    Vec4 edges[3];
};

// World box of `box` with the given rotation, centre and edge lengths:
// corners by translation(centre) * rotation * scale(size), normals and edges by rotation.
void BuildWorldShape(const BoxShape& box, const Mat4& rotation, const Vec3& centre, const Vec3& size, WorldShape& out);
