/*
 * Fills the tables of the unit box and turns them into a world-space box for a given rotation,
 * centre and size.
 */
#include "Engine/Physics/BoxShape.h"

void BoxShape::Build()
{
    static const Vec4 kNormals[6] = {{1, 0, 0, 0},  {0, 1, 0, 0},  {0, 0, 1, 0},
                                     {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}};
    static const Vec4 kCorners[8] = {{-0.5f, 0.5f, 0.5f, 1},  {0.5f, 0.5f, 0.5f, 1},   {0.5f, -0.5f, 0.5f, 1},
                                     {-0.5f, -0.5f, 0.5f, 1}, {-0.5f, 0.5f, -0.5f, 1}, {0.5f, 0.5f, -0.5f, 1},
                                     {0.5f, -0.5f, -0.5f, 1}, {-0.5f, -0.5f, -0.5f, 1}};
    static const Vec4 kEdges[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Rows follow kNormals: row 0 lists corners 1, 2, 6 and 5, whose x is +0.5, for the normal +X.
    static const int kFaces[6][4] = {{1, 2, 6, 5}, {0, 1, 5, 4}, {3, 2, 1, 0},
                                     {3, 0, 4, 7}, {2, 3, 7, 6}, {4, 5, 6, 7}};
    for (int i = 0; i < 6; ++i)
    {
        normals[i] = kNormals[i];
        for (int k = 0; k < 4; ++k)
            faces[i][k] = kFaces[i][k];
    }
    for (int i = 0; i < 8; ++i)
        corners[i] = kCorners[i];
    for (int i = 0; i < 3; ++i)
        edges[i] = kEdges[i];
}

void BuildWorldShape(const BoxShape& box, const Mat4& rotation, const Vec3& centre, const Vec3& size, WorldShape& out)
{
    // The scale acts first: with no rotation, size (2, 4, 6) and centre (10, 0, 0), corner 0 lands
    // at (9, 2, 3).
    const Mat4 m = Mat4::Translation(centre) * rotation * Mat4::Scale(size);
    for (int i = 0; i < 8; ++i)
        out.corners[i] = m * box.corners[i];
    // Leaving the size out keeps the normals at unit length, so overlaps measured along them are
    // true distances.
    for (int i = 0; i < 6; ++i)
        out.normals[i] = rotation * box.normals[i];
    for (int i = 0; i < 3; ++i)
        out.edges[i] = rotation * box.edges[i];
}
