/*
 * Holds a model as plain structs and turns it into text. Callers fill a ModelDesc, by hand or with
 * AddBox, and Write walks it in a fixed order, using Num and Matrix for the numbers and WriteNode
 * for the node tree. Lists are preceded by their count in angle brackets. The parts refer to each
 * other by index or by name, and nothing here checks those links, so the caller must keep them
 * consistent.
 */
#pragma once
// Writes the text model format from simple in-memory descriptions. Shared by the
// model generator, the benchmarks and the tests.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace lmfgen
{

using M16 = std::array<float, 16>;

inline M16 Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
inline M16 Translate(float x, float y, float z)
{
    // Row by row, with the translation at the end of the first three rows, that is at elements 3,
    // 7 and 11.
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

// vertex is an index into the positions of the mesh that owns the bone.
struct Weight
{
    unsigned vertex;
    float weight;
};
struct Bone
{
    std::string name;
    std::vector<Weight> weights;
    // Takes a vertex from model space to the bone's own space at rest; Identity suits a bone at
    // the origin.
    M16 offset = Identity();
};

// positions, normals and uvs run in parallel, one entry of each per vertex, and faces index into
// them. material is an index into ModelDesc::materials.
struct MeshDesc
{
    std::string name = "Mesh";
    unsigned material = 0;
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<unsigned, 3>> faces;
    std::vector<Bone> bones;
};

struct MaterialDesc
{
    std::string diffuse, specular, normal;
};

struct VecKey
{
    double t;
    float x, y, z;
};
// w comes first, both here and in the written text.
struct RotKey
{
    double t;
    float w, x, y, z;
};
struct Channel
{
    // Must equal the name of the node it moves.
    std::string node;
    std::vector<VecKey> pos, scale;
    std::vector<RotKey> rot;
};
struct AnimDesc
{
    std::string name;
    // The duration and the key times share one unit.
    double duration = 24, tps = 24;
    std::vector<Channel> channels;
};

struct NodeDesc
{
    std::string name;
    // Relative to the parent node.
    M16 transform = Identity();
    std::vector<unsigned> meshes;
    std::vector<NodeDesc> children;
};

struct ModelDesc
{
    std::vector<MeshDesc> meshes;
    std::vector<MaterialDesc> materials;
    std::vector<AnimDesc> animations; // none: no animation section
    NodeDesc root{"Root"};
};

// Seven significant digits hide the noise of float values widened to double: 0.1f prints as 0.1,
// and whole numbers get no decimal point. The longest result is far shorter than the buffer.
inline std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
}

inline std::string Matrix(const M16& m)
{
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += (i ? " " : "") + Num(m[i]);
    return s;
}

// Appends n and then its children depth first, inside n's braces. The child count is written
// before the children.
inline void WriteNode(std::string& out, const NodeDesc& n)
{
    out += "{ " + n.name + " [ " + Matrix(n.transform) + " ]\n";
    out += "Meshes: <" + std::to_string(n.meshes.size()) + ">\n[";
    for (unsigned m : n.meshes)
        out += " " + std::to_string(m);
    out += " ]\nChildren: <" + std::to_string(n.children.size()) + ">\n";
    for (const NodeDesc& c : n.children)
        WriteNode(out, c);
    out += "}\n";
}

inline std::string Write(const ModelDesc& d)
{
    std::string out = "Meshes: <" + std::to_string(d.meshes.size()) + ">\n";
    for (const MeshDesc& m : d.meshes)
    {
        out += "Mesh Name: " + m.name + "\nMaterial Index: " + std::to_string(m.material) + "\nPositions\n";
        out += "Vector3: <" + std::to_string(m.positions.size()) + ">\n";
        for (auto& p : m.positions)
            out += "( " + Num(p[0]) + " " + Num(p[1]) + " " + Num(p[2]) + " )\n";
        out += "Normals\nVector3: <" + std::to_string(m.normals.size()) + ">\n";
        for (auto& p : m.normals)
            out += "( " + Num(p[0]) + " " + Num(p[1]) + " " + Num(p[2]) + " )\n";
        out += "TexCoords\nVector2: <" + std::to_string(m.uvs.size()) + ">\n";
        for (auto& p : m.uvs)
            out += "( " + Num(p[0]) + " " + Num(p[1]) + " )\n";
        out += "Faces: <" + std::to_string(m.faces.size()) + ">\n";
        for (auto& f : m.faces)
            out += "( " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + " )\n";
        out += "Bones: <" + std::to_string(m.bones.size()) + ">\n";
        for (const Bone& b : m.bones)
        {
            out += "Bone: " + b.name + " <" + std::to_string(b.weights.size()) + "> ";
            for (size_t i = 0; i < b.weights.size(); ++i)
                out += (i ? "," : "") + std::string("(") + std::to_string(b.weights[i].vertex) + " " +
                       Num(b.weights[i].weight) + ")";
            out += " [ " + Matrix(b.offset) + " ]\n";
        }
    }
    out += "Materials: <" + std::to_string(d.materials.size()) + ">\n";
    for (const MaterialDesc& m : d.materials)
    {
        // Three flags say which textures exist, and only those names follow, in the same order.
        // With just a diffuse texture the line is ( 1 0 0 Palette.dds ).
        out += "( " + std::string(m.diffuse.empty() ? "0" : "1") + (m.specular.empty() ? " 0" : " 1") +
               (m.normal.empty() ? " 0" : " 1");
        for (const std::string* t : {&m.diffuse, &m.specular, &m.normal})
            if (!t->empty())
                out += " " + *t;
        out += " )\n";
    }
    // Without animations the text ends after the materials, so the node tree is written only for
    // animated models.
    if (d.animations.empty())
        return out;
    out += "Animations: <" + std::to_string(d.animations.size()) + ">\n";
    for (const AnimDesc& a : d.animations)
    {
        out += "Animation Name: " + a.name + " " + Num(a.duration) + " " + Num(a.tps) + "\n";
        out += "NodeAnimations: <" + std::to_string(a.channels.size()) + ">\n";
        for (const Channel& c : a.channels)
        {
            out += "Channel Node: " + c.node + " 0 0\n";
            // Positions first, then scales; both lists have the same layout.
            for (const auto* keys : {&c.pos, &c.scale})
            {
                out += "VectorKeys: <" + std::to_string(keys->size()) + ">\n";
                for (const VecKey& k : *keys)
                    out += "( " + Num(k.t) + " ) ( " + Num(k.x) + " " + Num(k.y) + " " + Num(k.z) + " ) )\n";
            }
            out += "QuatKeys: <" + std::to_string(c.rot.size()) + ">\n";
            for (const RotKey& k : c.rot)
                out +=
                    "( " + Num(k.t) + " ) ( " + Num(k.w) + " " + Num(k.x) + " " + Num(k.y) + " " + Num(k.z) + " ) )\n";
        }
    }
    out += "Nodes:\n";
    WriteNode(out, d.root);
    return out;
}

// An axis-aligned box of 24 vertices (4 per side) and 12 triangles, appended to the mesh.
inline void AddBox(MeshDesc& m, std::array<float, 3> lo, std::array<float, 3> hi)
{
    // Each row holds the two axes of a side and then its normal axis, in cyclic order, so that
    // first × second points along the positive normal. The winding below depends on this.
    static const int kAxes[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
    for (int side = 0; side < 6; ++side)
    {
        const int n = kAxes[side][2], a = kAxes[side][0], b = kAxes[side][1];
        const bool positive = side % 2 == 0;
        // Counting from the present size lets boxes be added to a mesh that already has vertices.
        const unsigned base = unsigned(m.positions.size());
        for (int c = 0; c < 4; ++c)
        {
            std::array<float, 3> p{}, nn{0, 0, 0};
            p[n] = positive ? hi[n] : lo[n];
            // The corners go round the side: (lo, lo), (hi, lo), (hi, hi), (lo, hi).
            const bool ua = c == 1 || c == 2, ub = c >= 2;
            p[a] = ua ? hi[a] : lo[a];
            p[b] = ub ? hi[b] : lo[b];
            nn[n] = positive ? 1.0f : -1.0f;
            m.positions.push_back(p);
            m.normals.push_back(nn);
            m.uvs.push_back({ua ? 1.0f : 0.0f, ub ? 1.0f : 0.0f});
        }
        if (positive)
        {
            m.faces.push_back({base, base + 1, base + 2});
            m.faces.push_back({base, base + 2, base + 3});
        }
        else
        {
            // Seen from outside, the negative side has its corners running the other way, so the
            // order is reversed to keep all faces counter-clockwise. For the second side of an
            // empty mesh, base is 4 and the faces are 4 6 5 and 4 7 6.
            m.faces.push_back({base, base + 2, base + 1});
            m.faces.push_back({base, base + 3, base + 2});
        }
    }
}

} // namespace lmfgen
