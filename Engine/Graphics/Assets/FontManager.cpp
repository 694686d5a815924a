/*
 * Renders the first 128 character codes of font files into one GL texture per glyph, using
 * FreeType. LoadFolder chooses the files and has LoadFont fill a table for each; a table is stored
 * under its file name, where Find looks it up, only when that succeeded.
 */
#include "Engine/Graphics/Assets/FontManager.h"

#include <ft2build.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Platform/FileSystem.h"
#include FT_FREETYPE_H

FontManager& FontManager::Instance()
{
    static FontManager instance;
    return instance;
}

const GlyphTable* FontManager::Find(const std::string& name) const
{
    auto it = fonts.find(name);
    // The pointer leads into the map itself; it survives later insertions but not the removal of
    // its entry.
    return it == fonts.end() ? nullptr : &it->second;
}

bool FontManager::LoadFont(const std::string& path, GlyphTable& table)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib))
    {
        HW_LOG("Font library could not start");
        return false;
    }
    // Read here rather than by FreeType, so that only a regular file of a
    // bounded size is read (a FIFO named like a font would block its open).
    std::vector<unsigned char> bytes;
    if (const Platform::FileRead read = Platform::ReadWholeFile(path, bytes); !read)
    {
        HW_LOG("Font could not be read: " + path + " " + read.Describe());
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so bytes must stay alive and unchanged until FT_Done_Face
    // below.
    if (FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face))
    {
        HW_LOG("Font could not be read: " + path);
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelHeight);
    // Glyph rows are packed one byte per pixel. Under the usual alignment of 4, a row of 5 bytes
    // would be read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    table.clear();
    table.reserve(kGlyphCount);
    for (int c = 0; c < kGlyphCount; ++c)
    {
        Glyph g;
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) == 0)
        {
            const FT_GlyphSlot s = face->glyph;
            glGenTextures(1, &g.texture);
            glBindTexture(GL_TEXTURE_2D, g.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, GLsizei(s->bitmap.width), GLsizei(s->bitmap.rows), 0, GL_RED,
                         GL_UNSIGNED_BYTE, s->bitmap.buffer);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            g.size = Vec2(float(s->bitmap.width), float(s->bitmap.rows));
            g.bearing = Vec2(float(s->bitmap_left), float(s->bitmap_top));
            g.advance = Vec2(float(s->advance.x), float(s->advance.y));
        }
        // A code that failed to render is still pushed, with texture 0 and its other fields as
        // default-built, so that the index in the table stays the character code.
        table.push_back(g);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

void FontManager::LoadFolder()
{
    for (const std::string& name : Platform::FindFileNames(folder, "*.*"))
    {
        if (name.empty() || name[0] == '.' || name.find('.') == std::string::npos)
            continue;
        if (name.find(".otf") == std::string::npos && name.find(".ttf") == std::string::npos)
            continue;
        // A name already held keeps its table, so calling this again adds only new files and never
        // repeats a name in the lists.
        if (fonts.count(name))
            continue;
        GlyphTable table;
        // A file FreeType cannot open is skipped: no empty table stands under its name.
        if (!LoadFont(folder + name, table))
            continue;
        names.push_back(name);
        joinedNames += name;
        // The zero byte ends each name inside the joined string: "a.ttf" and "b.ttf" together take
        // 12 bytes.
        joinedNames += '\0';
        fonts.emplace(name, std::move(table));
    }
}
