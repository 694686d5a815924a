#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Graphics/Device/Mesh.h"

// Raw records of a model file, as the reader leaves them.
struct VertexWeight
{
    uint32_t vertex = 0;
    float weight = 0.0f;
};

struct BoneData
{
    std::string name;
    Mat4 offset;
    std::vector<VertexWeight> weights;
};

struct MeshData
{
    std::string name;
    uint32_t materialIndex = 0;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> texCoords;
    std::vector<std::array<uint32_t, 3>> faces;
    std::vector<BoneData> bones;
};

struct Material
{
    uint32_t diffuseCount = 0, specularCount = 0, normalCount = 0;
    std::string diffuse, specular, normal;
};

struct VectorKey
{
    double time = 0.0;
    Vec3 value;
};

struct QuatKey
{
    double time = 0.0;
    Quat value;
};

struct NodeAnimation
{
    std::string nodeName;
    std::vector<VectorKey> positionKeys;
    std::vector<VectorKey> scalingKeys;
    std::vector<QuatKey> rotationKeys;
    uint32_t preState = 0, postState = 0; // read, never used
};

struct ModelAnimation
{
    std::vector<NodeAnimation> channels;
    double duration = 0.0;
    double ticksPerSecond = 0.0;
    std::string name;
};

struct ModelNode
{
    std::vector<std::unique_ptr<ModelNode>> children;
    std::vector<uint32_t> meshIndices;
    std::string name;
    Mat4 transformation;
};

// One model file turned into drawable meshes, a bone table and the node tree its
// animations drive. Shared by every renderer that shows it; read-only once loaded.
class Model
{
public:
    Model() = default;
    Model(std::string path, std::string name) : modelPath(std::move(path)), fileName(std::move(name)) {}

    // Reads the file named by modelPath (worker thread, no GL). Bad content never
    // throws: what was valid is kept and loadError describes the first fault.
    void LoadFromFile();
    // Same, from text already in memory (the reader's whole grammar).
    void LoadFromText(const std::string& text);

    int BuildMeshes();
    Mesh BuildMesh(const MeshData& data);
    void LoadBones(const MeshData& data, Mesh& mesh);
    void Normalize();
    // Main thread, after the model-folder textures are loaded.
    void BindMaterialTextures();
    TextureRecord* FindMaterialTexture(const Material& material, const std::string& kind) const;
    void SetupBuffers();
    void ReleaseBuffers();

    static const NodeAnimation* FindChannel(const ModelAnimation& animation, const std::string& nodeName);
    static Mat4 BlendChannelTransforms(const NodeAnimation& from, const NodeAnimation& to, float factor);
    void ComputeBoneTransforms(float time, const ModelAnimation& animation, const ModelNode* node, const Mat4& parent,
                               std::vector<Mat4>& bones) const;
    void ComputeBlendedBoneTransforms(float factor, const ModelAnimation& from, const ModelAnimation& to,
                                      const ModelNode* node, const Mat4& parent, std::vector<Mat4>& bones) const;

    std::vector<Mesh> meshes;
    std::vector<MeshData> meshData;
    std::vector<Material> materials;
    std::vector<ModelAnimation> animations;
    std::unique_ptr<ModelNode> rootNode;
    std::unordered_map<std::string, int32_t> boneMap;
    Mat4 globalInverse;
    Mat4 normalisationTranslation;
    std::vector<Mat4> boneOffsets;
    int32_t boneCount = 0;
    Vec3 boundsMin, boundsMax;
    Vec3 scaledMin, scaledMax;
    // The box of the vertex positions as drawn (after Normalize; the whole of
    // space until then, so that a model built by hand is never culled) and the
    // largest sum of bone weights of one vertex, which bounds how far skinning
    // can move it.
    Vec3 localMin{-1e30f, -1e30f, -1e30f}, localMax{1e30f, 1e30f, 1e30f};
    float maxWeightSum = 1.0f;
    std::string modelPath;
    std::string fileName;
    bool hasAnimations = false;
    std::string loadError; // empty when the file read cleanly

private:
    void BoneWalk(float time, float factor, const ModelAnimation* a, const ModelAnimation* b, const ModelNode* node,
                  const Mat4& parent, std::vector<Mat4>& bones, int depth) const;
};

Vec3 ComputeInterpolatedPosition(float time, const NodeAnimation& channel);
Vec3 ComputeInterpolatedScale(float time, const NodeAnimation& channel);
Quat ComputeInterpolatedRotation(float time, const NodeAnimation& channel);
