// The GL side of models: material textures and buffers (main thread only).
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/TextureManager.h"

// The kind picks one of the material's three file names; an unknown kind leaves the name empty and
// gives null. The pointer returned refers to a record inside the model texture cache, so it holds
// only until TextureManager::Release clears that cache.
TextureRecord* Model::FindMaterialTexture(const Material& material, const std::string& kind) const
{
    std::string name;
    if (kind == "texture_diffuse")
        name = material.diffuse;
    else if (kind == "texture_specular")
        name = material.specular;
    else if (kind == "texture_normal")
        name = material.normal;
    // The cache key is the part after the last backslash: "maps\wall.dds" is looked up as
    // "wall.dds".
    size_t bs = name.rfind('\\');
    if (bs != std::string::npos)
        name = name.substr(bs + 1);
    if (name.empty())
        return nullptr;
    TextureCache& cache = TextureManager::Instance().ModelTextures();
    auto it = cache.find(name);
    if (it == cache.end())
        return nullptr;
    // The first material to use a loaded texture fixes its type; later uses under another kind
    // leave it.
    if (it->second.id != 0 && it->second.type.empty())
        it->second.type = kind;
    return &it->second;
}

void Model::BindMaterialTextures()
{
    for (Mesh& mesh : meshes)
    {
        if (mesh.materialIndex >= materials.size())
            continue; // a material the file lacks: the mesh draws untextured
        const Material& m = materials[mesh.materialIndex];
        // A count of 0 gives null without a lookup, which also clears an earlier binding.
        mesh.diffuse = m.diffuseCount ? FindMaterialTexture(m, "texture_diffuse") : nullptr;
        mesh.specular = m.specularCount ? FindMaterialTexture(m, "texture_specular") : nullptr;
        mesh.normal = m.normalCount ? FindMaterialTexture(m, "texture_normal") : nullptr;
    }
}

void Model::SetupBuffers()
{
    for (Mesh& m : meshes)
        m.SetupBuffers();
}

void Model::ReleaseBuffers()
{
    for (Mesh& m : meshes)
        m.ReleaseBuffers();
}
