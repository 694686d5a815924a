#pragma once
#include <GL/glew.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Graphics/Assets/Fnv1a.h"
#include "Engine/Registration/AssetPaths.h"

// One texture file in a cache; id 0 = not loaded.
struct TextureRecord
{
    GLuint id = 0;
    std::string type; // "texture_diffuse" ... once a material uses it
    std::string fileName;
};

using TextureCache = std::unordered_map<std::string, TextureRecord, Fnv1a>;

// Loads a DXT1/3/5 DDS file into a new 2-D texture; 0 when the file is missing
// or unusable (a present but broken file also leaves one error-log record).
GLuint LoadDDS(const std::string& path);
// True for a texture LoadDDS made whose every texel has alpha 255.
bool TextureIsOpaque(GLuint id);
// Stores the compressed levels of the bound 2-D texture again as their
// decoded 8-bit texels: the same texels, which the software rasterizer then
// samples without decoding a block per read. For small textures that cover
// much of a frame (the models' palette), at four to eight times their
// memory: false, leaving it as it is, when a side passes `largestSide`.
bool StoreDecoded(int largestSide);

// The game's 2-D textures, found by file name.
class TextureManager
{
public:
    static TextureManager& Instance();

    // The GL id of a texture of the texture folder, or null for a name not in it.
    GLuint* FindTexture(const std::string& name);
    // The on-demand record of `name`, loading folder + "/" + name when not loaded yet.
    GLuint* GetOrLoad(const std::string& name, const std::string& folder);
    // Loads every DDS of the texture folder (one loading-screen tick per file).
    void LoadFolder();
    // Deletes the model-folder and texture-folder textures and empties both caches.
    void Release();

    TextureCache& ModelTextures() { return m_modelTextures; }
    TextureCache& FolderTextures() { return m_folderTextures; }
    TextureCache& OnDemandTextures() { return m_onDemand; }
    const std::vector<std::string>& Names() const { return m_names; }
    // The names with a NUL after each (editor combo boxes).
    const std::string& JoinedNames() const { return m_joinedNames; }

    std::string folder = TexturesFolder;

private:
    TextureManager() = default;

    TextureCache m_modelTextures;
    TextureCache m_folderTextures;
    TextureCache m_onDemand;
    std::vector<std::string> m_names;
    std::string m_joinedNames;
};
