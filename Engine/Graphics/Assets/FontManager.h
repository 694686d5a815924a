#pragma once
#include <GL/glew.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"

struct Glyph
{
    GLuint texture = 0;
    Vec2 size;    // bitmap width and height, pixels
    Vec2 bearing; // left and top offset, pixels
    Vec2 advance; // 1/64 pixel
};

// Character codes 0..127; anything else has no glyph.
using GlyphTable = std::vector<Glyph>;

// Glyph tables of every font file in the font folder, rendered once at start-up.
class FontManager
{
public:
    static FontManager& Instance();
    static constexpr int kGlyphCount = 128;
    static constexpr int kPixelHeight = 48;

    // Main thread, with a GL context.
    void LoadFolder();
    // False (and an error-log record) when the file cannot be read as a font.
    bool LoadFont(const std::string& path, GlyphTable& table);
    // Null for a name that was not loaded.
    const GlyphTable* Find(const std::string& name) const;

    std::string joinedNames;
    std::vector<std::string> names;
    std::unordered_map<std::string, GlyphTable> fonts;
    std::string folder = "Data/Font/";

private:
    FontManager() = default;
};
