/*
 * Turns imported mesh data into vertices and index lists, fits the model into a unit box about its
 * centre, and computes the bone matrices that skin it. BuildMeshes comes first: it fills one bone
 * table shared by the meshes and sets hasAnimations. Normalize reads both, rescales the vertices
 * and changes the bone offsets to match, so it must run once only. The bone functions then walk
 * the node tree, combining the keyed transforms with globalInverse, the adjusted offsets and
 * normalisationTranslation.
 */
#include "Engine/Graphics/Assets/Model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void ModelVertex::AddBoneWeight(uint32_t boneIndex, float weight)
{
    // A weight of zero marks a free slot, so a bone added with weight 0 is overwritten by the next
    // one. Once four slots are taken, further bones are dropped in order of arrival, whatever
    // their weight.
    for (int i = 0; i < 4; ++i)
        if (weights[i] == 0.0f)
        {
            boneIds[i] = boneIndex;
            weights[i] = weight;
            return;
        }
}

int Model::BuildMeshes()
{
    if (rootNode)
        globalInverse = rootNode->transformation.Inverse();
    size_t totalBones = 0;
    for (const MeshData& d : meshData)
        totalBones += d.bones.size();
    // This is an upper bound: a bone used by several meshes is counted for each but stored once.
    boneOffsets.reserve(totalBones);
    meshes.reserve(meshData.size());
    for (const MeshData& d : meshData)
        meshes.push_back(BuildMesh(d));
    const int count = int(animations.size());
    hasAnimations = count != 0;
    return count;
}

Mesh Model::BuildMesh(const MeshData& data)
{
    Mesh mesh;
    const size_t n = data.positions.size();
    mesh.vertices.resize(n);
    for (size_t j = 0; j < n; ++j)
    {
        ModelVertex& v = mesh.vertices[j];
        v.position = data.positions[j];
        // Short lists are file faults; the missing entries stay zero.
        if (j < data.normals.size())
            v.normal = data.normals[j];
        if (j < data.texCoords.size())
            v.texCoord = data.texCoords[j];
    }
    // The vertices must have their final count by now, as weights for a vertex past the end are
    // skipped.
    LoadBones(data, mesh);
    mesh.indices.reserve(data.faces.size() * 3);
    for (const auto& f : data.faces)
    {
        // A face naming a vertex that does not exist would make the GPU read
        // past the vertex buffer: it is dropped.
        if (f[0] >= n || f[1] >= n || f[2] >= n)
            continue;
        mesh.indices.insert(mesh.indices.end(), f.begin(), f.end());
    }
    mesh.materialIndex = data.materialIndex;
    return mesh;
}

void Model::LoadBones(const MeshData& data, Mesh& mesh)
{
    for (const BoneData& bone : data.bones)
    {
        int32_t index;
        auto it = boneMap.find(bone.name);
        if (it == boneMap.end())
        {
            // The number and the offset are added together, which keeps boneMap's indices in step
            // with boneOffsets. A later mesh naming the same bone reuses both, and its own offset
            // is ignored.
            index = boneCount++;
            boneOffsets.push_back(bone.offset);
            boneMap.emplace(bone.name, index);
        }
        else
            index = it->second;
        for (const VertexWeight& w : bone.weights)
            if (w.vertex < mesh.vertices.size())
                mesh.vertices[w.vertex].AddBoneWeight(uint32_t(index), w.weight);
    }
}

void Model::Normalize()
{
    Vec3 mn(FLT_MAX, FLT_MAX, FLT_MAX), mx(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    bool any = false;
    for (const Mesh& m : meshes)
        for (const ModelVertex& v : m.vertices)
        {
            any = true;
            for (int a = 0; a < 3; ++a)
            {
                mn[a] = std::min(mn[a], v.position[a]);
                mx[a] = std::max(mx[a], v.position[a]);
            }
        }
    if (!any)
    {
        boundsMin = boundsMax = scaledMin = scaledMax = Vec3();
        localMin = Vec3(1e30f, 1e30f, 1e30f); // nothing to draw
        localMax = Vec3(-1e30f, -1e30f, -1e30f);
        return;
    }
    const Vec3 centre = (mn + mx) * 0.5f;
    Vec3 size = mx - mn;
    Vec3 scale;
    for (int a = 0; a < 3; ++a)
    {
        // A flat axis has no extent to divide by; a size of 1 leaves its vertices at 0 after
        // centring.
        if (size[a] == 0.0f)
            size[a] = 1.0f;
        scale[a] = 1.0f / size[a];
    }
    // Each axis with an extent ends up spanning -0.5 to 0.5: for x from 2 to 6 the centre is 4 and
    // the scale 0.25, so 6 becomes 0.5.
    for (Mesh& m : meshes)
        for (ModelVertex& v : m.vertices)
            v.position = (v.position - centre) * scale;
    boundsMin = mn;
    boundsMax = mx;
    // These bounds are scaled but not centred: x from 2 to 6 gives 0.5 to 1.5 here, and -0.5 to
    // 0.5 in the local bounds.
    scaledMin = mn * scale;
    scaledMax = mx * scale;
    localMin = (mn - centre) * scale;
    localMax = (mx - centre) * scale;
    // The skinning shaders sum the weights of bones 0..99 that are above 0.
    maxWeightSum = 0.0f;
    for (const Mesh& m : meshes)
        for (const ModelVertex& v : m.vertices)
        {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                if (v.weights[i] > 0.0f && v.boneIds[i] < 100u)
                    sum += v.weights[i];
            maxWeightSum = std::max(maxWeightSum, sum);
        }
    if (hasAnimations)
    {
        normalisationTranslation = Mat4::Translation(-(scale * centre));
        // The offsets expect the file's coordinates, but the vertices are now normalised. This
        // matrix undoes that first, using the size with flat axes already set to 1: 0.5 * 4 + 4
        // gives back 6.
        const Mat4 fit = Mat4::Translation(centre) * Mat4::Scale(size);
        for (Mat4& o : boneOffsets)
            o = o * fit;
    }
}

const NodeAnimation* Model::FindChannel(const ModelAnimation& animation, const std::string& nodeName)
{
    // The scan does not stop at a match, so of several channels for one node the last wins. Null
    // means the node has none.
    const NodeAnimation* found = nullptr;
    for (const NodeAnimation& c : animation.channels)
        if (c.nodeName == nodeName)
            found = &c;
    return found;
}

namespace
{
// Finds the first pair of keys whose later one lies after t, and how far t is between them: keys
// at 0, 10 and 20 with t = 15 give i = 1 and factor 0.5. There must be at least two keys, as
// keys[i + 1] is read without a check; callers deal with shorter lists first.
template <class Key>
bool FindSpan(float t, const std::vector<Key>& keys, size_t& i, float& factor)
{
    i = 0;
    for (size_t k = 0; k + 1 < keys.size(); ++k)
        if (double(t) < keys[k + 1].time)
        {
            i = k;
            break;
        }
    const double span = keys[i + 1].time - keys[i].time;
    // Two keys at one time: take the first rather than divide by zero.
    factor = span != 0.0 ? float((double(t) - keys[i].time) / span) : 0.0f;
    return true;
}

Vec3 InterpolateVec(float t, const std::vector<VectorKey>& keys, const Vec3& fallback)
{
    // The fallback is the value that changes nothing, 0 for a position and 1 for a scale, so a
    // channel lacking such keys does not collapse the bone.
    if (keys.empty())
        return fallback;
    if (keys.size() == 1)
        return keys[0].value;
    size_t i;
    float f;
    FindSpan(t, keys, i, f);
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}
} // namespace

Vec3 ComputeInterpolatedPosition(float time, const NodeAnimation& channel)
{
    return InterpolateVec(time, channel.positionKeys, Vec3(0, 0, 0));
}

Vec3 ComputeInterpolatedScale(float time, const NodeAnimation& channel)
{
    return InterpolateVec(time, channel.scalingKeys, Vec3(1, 1, 1));
}

Quat ComputeInterpolatedRotation(float time, const NodeAnimation& channel)
{
    const auto& keys = channel.rotationKeys;
    if (keys.empty())
        return Quat();
    if (keys.size() == 1)
        return keys[0].value;
    size_t i;
    float f;
    FindSpan(time, keys, i, f);
    // Spherical interpolation keeps the result a unit rotation, which mixing the components would
    // not.
    return Quat::Slerp(keys[i].value, keys[i + 1].value, f);
}

// Blends from the last keys of one channel to the first keys of the other, whatever time either
// animation had reached. Factor 0 gives the end pose of the first and factor 1 the start pose of
// the second; missing keys count as no movement, no turn and scale 1.
Mat4 Model::BlendChannelTransforms(const NodeAnimation& from, const NodeAnimation& to, float factor)
{
    auto lastVec = [](const std::vector<VectorKey>& k, Vec3 d) { return k.empty() ? d : k.back().value; };
    auto firstVec = [](const std::vector<VectorKey>& k, Vec3 d) { return k.empty() ? d : k.front().value; };
    const Vec3 s0 = lastVec(from.scalingKeys, Vec3(1, 1, 1)), s1 = firstVec(to.scalingKeys, Vec3(1, 1, 1));
    const Vec3 p0 = lastVec(from.positionKeys, Vec3()), p1 = firstVec(to.positionKeys, Vec3());
    const Quat r0 = from.rotationKeys.empty() ? Quat() : from.rotationKeys.back().value;
    const Quat r1 = to.rotationKeys.empty() ? Quat() : to.rotationKeys.front().value;
    const Vec3 s = s0 + (s1 - s0) * factor;
    const Vec3 p = p0 + (p1 - p0) * factor;
    const Quat r = Quat::Slerp(r0, r1, factor);
    return Mat4::Translation(p) * r.ToMatrix() * Mat4::Scale(s);
}

// One depth-first walk serves both public functions. Without b, animation a is sampled at time;
// with b, time is ignored and factor blends a into b.
void Model::BoneWalk(float time, float factor, const ModelAnimation* a, const ModelAnimation* b, const ModelNode* node,
                     const Mat4& parent, std::vector<Mat4>& bones, int depth) const
{
    // The depth limit bounds the recursion; bones below it keep what the caller's array held.
    if (!node || depth > 512)
        return;
    // This stays in force for a node without a channel, and in a blend for one that lacks a
    // channel in either animation.
    Mat4 nodeTransform = node->transformation;
    if (!b)
    {
        if (const NodeAnimation* ch = FindChannel(*a, node->name))
            nodeTransform = Mat4::Translation(ComputeInterpolatedPosition(time, *ch)) *
                            ComputeInterpolatedRotation(time, *ch).ToMatrix() *
                            Mat4::Scale(ComputeInterpolatedScale(time, *ch));
    }
    else
    {
        const NodeAnimation* from = FindChannel(*a, node->name);
        const NodeAnimation* to = FindChannel(*b, node->name);
        if (from && to)
            nodeTransform = BlendChannelTransforms(*from, *to, factor);
    }
    // Computed for nodes that are not bones too, since their movement must still reach the bones
    // beneath them.
    const Mat4 global = parent * nodeTransform;
    auto it = boneMap.find(node->name);
    // The caller sizes the array; it is not grown here, and a bone past its end is left out.
    if (it != boneMap.end() && it->second >= 0 && size_t(it->second) < bones.size() &&
        size_t(it->second) < boneOffsets.size())
    {
        const Mat4 x = globalInverse * global * boneOffsets[size_t(it->second)];
        // Each axis is brought back to unit length; one scaled to nothing (a
        // bone keyed to zero size) stays collapsed instead of becoming NaN.
        auto unit = [&](int c) {
            const float l = std::sqrt(x[c] * x[c] + x[c + 4] * x[c + 4] + x[c + 8] * x[c + 8]);
            return l > 0.0f ? 1.0f / l : 1.0f;
        };
        // When the node matrices cancel the file's offset, x is just the fit matrix: its axis
        // lengths are the model's sizes, the scaling removes them, and the translation takes the
        // centre back to 0. The bone then leaves the normalised vertices where they are.
        bones[size_t(it->second)] = normalisationTranslation * Mat4::Scale(unit(0), unit(1), unit(2)) * x;
    }
    for (const auto& child : node->children)
        BoneWalk(time, factor, a, b, child.get(), global, bones, depth + 1);
}

void Model::ComputeBoneTransforms(float time, const ModelAnimation& animation, const ModelNode* node,
                                  const Mat4& parent, std::vector<Mat4>& bones) const
{
    // The null second animation is what selects sampling by time.
    BoneWalk(time, 0.0f, &animation, nullptr, node, parent, bones, 0);
}

void Model::ComputeBlendedBoneTransforms(float factor, const ModelAnimation& from, const ModelAnimation& to,
                                         const ModelNode* node, const Mat4& parent, std::vector<Mat4>& bones) const
{
    BoneWalk(0.0f, factor, &from, &to, node, parent, bones, 0);
}
