/*
 * Joins a fixed mesh, bone and material text with the caller's animations and a Root-to-B node
 * tree; with no animations the tree is left out too.
 */
#include "Fixtures.h"

std::string OneBoneModel(const std::string& animations)
{
    // Two opposite corners and one more point are enough to span the unit box.
    std::string s = "Meshes: <1>\nMesh Name: Cube\nMaterial Index: 0\nPositions\nVector3: <3>\n"
                    "( -0.5 -0.5 -0.5 )\n( 0.5 0.5 0.5 )\n( 0.5 -0.5 0 )\n"
                    "Normals\nVector3: <3>\n( 0 0 1 )\n( 0 0 1 )\n( 0 0 1 )\n"
                    "TexCoords\nVector2: <0>\nFaces: <1>\n( 0 1 2 )\n"
                    "Bones: <1>\nBone: B <3> (0 1),(1 1),(2 1) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\n"
                    "Materials: <1>\n( 0 0 0 )\n";
    if (animations.empty())
        return s;
    return s + animations +
           "Nodes:\n{ Root [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\nMeshes: <1>\n[ 0 ]\nChildren: <1>\n"
           "{ B [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\nMeshes: <0>\n[ ]\nChildren: <0>\n}\n}\n";
}
