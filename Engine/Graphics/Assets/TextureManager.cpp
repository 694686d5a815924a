/*
 * Loads DDS files into GL textures and keeps them in caches keyed by file name. LoadDDS reads,
 * checks and uploads one file and notes whether it is opaque; a result of 0 means failure.
 * LoadFolder fills the folder cache that FindTexture searches, while GetOrLoad fills a separate
 * on-demand cache one name at a time. These functions make GL calls, so they need the thread that
 * has the GL context.
 */
#include "Engine/Graphics/Assets/TextureManager.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/DdsFile.h"
#include "Engine/Graphics/Assets/LoadingTick.h"
#include "Engine/Platform/FileSystem.h"

namespace
{
// Ids of the opaque textures LoadDDS made. They are deleted only at shutdown
// (TextureManager::Release), so no id here can name another texture meanwhile.
std::unordered_set<GLuint>& OpaqueTextures()
{
    // Built on first use, so the set exists whenever a texture is loaded, whatever the order of
    // static initialisation.
    static std::unordered_set<GLuint> ids;
    return ids;
}
} // namespace

bool TextureIsOpaque(GLuint id)
{
    return id != 0 && OpaqueTextures().count(id) != 0;
}

GLuint LoadDDS(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // A missing file returns 0 without a log entry; other read failures are logged.
    if (const Platform::FileRead read = DdsFile::ReadFile(path, bytes); !read)
    {
        // A folder or FIFO named like a texture is listed with the textures.
        if (read.status != Platform::FileRead::Missing)
            HW_LOG("Texture refused (the file " + read.Describe() + "): " + path);
        return 0;
    }
    DdsFile::Info info;
    DdsFile::Error err = DdsFile::Parse(bytes.data(), bytes.size(), info);
    if (err != DdsFile::Error::None)
    {
        HW_LOG(std::string("Texture refused (") + DdsFile::ErrorText(err) + "): " + path);
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The level offsets count from the end of the header, not from the start of the file.
    const uint8_t* data = bytes.data() + DdsFile::kHeaderEnd;
    for (size_t i = 0; i < info.levels.size(); ++i)
    {
        const DdsFile::Level& lv = info.levels[i];
        glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), info.format, GLsizei(lv.width), GLsizei(lv.height), 0,
                               GLsizei(lv.size), data + lv.offset);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Relies on a successful Parse giving at least one level. The minifying filter reads mipmaps,
    // and GL treats a texture with a gap in its chain as incomplete, so a chain that stops before
    // 1 x 1 must be completed or capped. A 256 x 256 texture needs 9 levels.
    const DdsFile::Level& last = info.levels.back();
    bool fullChain = last.width == 1 && last.height == 1;
    if (!fullChain)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Drivers that cannot generate mips for compressed formats: sample only what was uploaded.
        if (glGetError() != GL_NO_ERROR)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(info.levels.size() - 1));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The opacity test reads the file's bytes, which are freed on return, so the result is
    // recorded now.
    if (DdsFile::Opaque(data, info))
        OpaqueTextures().insert(id);
    return id;
}

// Works on whatever 2-D texture is bound, and needs one bound. It reads all levels back as RGBA
// before redefining the first, so the decoded copies come from the untouched texture.
bool StoreDecoded(int largestSide)
{
    const GLenum target = GL_TEXTURE_2D;
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide)
        return false;
    GLint maxLevel = 0;
    glGetTexParameteriv(target, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    std::vector<std::vector<uint8_t>> levels;
    std::vector<std::pair<GLint, GLint>> sizes;
    // The chain ends at the texture's maximum level or at the first level without a size. GL's
    // default maximum is 1000, hence the limit of 31.
    for (GLint level = 0; level <= std::min(maxLevel, 31); ++level)
    {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0)
            break;
        // Four bytes per texel: a 64 x 64 level takes 16384 bytes.
        levels.emplace_back(std::size_t(w) * std::size_t(h) * 4);
        sizes.emplace_back(w, h);
        glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are w * 4 bytes long, so alignment 4 reads them without padding. With 8, a level of
    // width 1 would be read as 8 bytes per row instead of 4. The previous setting is restored
    // below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t level = 0; level < levels.size(); ++level)
        glTexImage2D(target, GLint(level), GL_RGBA8, sizes[level].first, sizes[level].second, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[level].data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

TextureManager& TextureManager::Instance()
{
    static TextureManager instance;
    return instance;
}

// The pointer stays valid while other textures are added, because unordered_map does not move its
// elements, but not after Release. The id it points to is 0 when the file was listed but failed to
// load.
GLuint* TextureManager::FindTexture(const std::string& name)
{
    auto it = m_folderTextures.find(name);
    return it == m_folderTextures.end() ? nullptr : &it->second.id;
}

GLuint* TextureManager::GetOrLoad(const std::string& name, const std::string& fromFolder)
{
    // The key is the bare name, so the folder matters only while the record has no id. A failed
    // load leaves id 0 and is tried again on the next call; the pointer returned is not null even
    // then.
    TextureRecord& rec = m_onDemand[name];
    if (rec.id == 0)
    {
        std::string path = fromFolder;
        if (!path.empty() && path.back() != '/')
            path += '/';
        rec.id = LoadDDS(path + name);
        rec.fileName = name;
    }
    return &rec.id;
}

void TextureManager::LoadFolder()
{
    static const char* kEndings[] = {".png", ".dds"};
    for (const std::string& name : Platform::FindFileNames(folder, "*.*"))
    {
        if (name.empty() || name[0] == '.' || name.find('.') == std::string::npos)
            continue;
        bool accepted = false;
        for (const char* ending : kEndings)
            if (name.find(ending) != std::string::npos)
            {
                accepted = true;
                break;
            }
        if (!accepted)
            continue;
        m_names.push_back(name);
        TextureRecord& rec = m_folderTextures[name];
        // A name that already has a texture keeps it, so the ids handed out earlier stay right.
        if (rec.id == 0)
        {
            std::string path = folder;
            if (!path.empty() && path.back() != '/')
                path += '/';
            rec.id = LoadDDS(path + name);
            rec.fileName = name;
        }
        AssetLoading::Tick();
    }
    // Rebuilt from the whole name list, so the joined string matches m_names.
    m_joinedNames.clear();
    for (const std::string& n : m_names)
    {
        m_joinedNames += n;
        m_joinedNames += '\0';
    }
}

void TextureManager::Release()
{
    for (TextureCache* cache : {&m_modelTextures, &m_folderTextures})
    {
        for (auto& [name, rec] : *cache)
            if (rec.id)
            {
                // GL may hand a deleted id out again, so it must leave the opaque set too, or a
                // later texture with that id would count as opaque.
                OpaqueTextures().erase(rec.id);
                glDeleteTextures(1, &rec.id);
            }
        cache->clear();
    }
}
