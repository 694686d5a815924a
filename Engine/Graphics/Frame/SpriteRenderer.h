#pragma once

#include <atomic>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Engine/Core/LockFreeList.h"
#include "Engine/Core/Math.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Graphics/Frame/UIDrawItem.h"

// Screen-space sprites (and texts) in pixels around the screen centre, drawn by depth.
class SpriteRenderer
{
public:
    static SpriteRenderer& Instance();
    // The sprite and font programs discard fragments whose alpha is below this.
    static constexpr float kLeastShownAlpha = 0.004f;

    void Init();
    // Any thread: queues a copy of the item.
    void Push(const UIDrawItem& item);
    bool PopItem(UIDrawItem& out);
    // Main thread: takes the queued items into this frame's list, in drawing
    // order (larger depths first, equal depths as taken). DrawAll takes them too.
    void TakeItems();
    // The position in that list of the last item that paints every pixel of
    // the drawing area opaquely, or -1: nothing drawn before it can show.
    int CoverIndex() const;
    // A sprite (not a text) that covers the whole drawing area with alpha 1:
    // full opacity, a texture LoadDDS found opaque, not turned.
    bool Covers(const UIDrawItem& item) const;
    // Draws the frame's items from the last cover on and empties the list.
    void DrawAll();
    void Release();

    // A name the font manager lacks keeps the current font.
    void SetFont(const std::string& name);
    // The font text is drawn in when its own is not loaded.
    static std::string FallbackFont();
    static constexpr const char* DefaultFont = "CooperBlackStd.otf";
    void DrawText(const std::string& text, const Vec2& position, const Vec2& size, const Vec4& colour,
                  const std::string& fontName, bool centred);
    void DrawTextLine(const std::string& line, Vec2 position, const Vec2& scale, bool centred);
    // Offset of a centred line: half the sum of bearings and widths, times the scale.
    float CentreShift(const std::string& line, float scaleX) const;
    // The lines of a text (split at grave accents, empty lines skipped) with
    // their origins, under the current font.
    std::vector<std::pair<std::string, Vec2>> LayoutLines(const std::string& text, const Vec2& position,
                                                          const Vec2& scale) const;
    // The glyph of a character, null outside the table.
    const Glyph* GlyphOf(char c) const;

    Shader fontShader;
    Shader spriteShader;
    Mat4 projection;
    float scaleX = 1.0f, scaleY = 1.0f;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint textVao = 0, textVbo = 0;
    std::string currentFont;
    const GlyphTable* glyphs = nullptr;

private:
    SpriteRenderer() = default;
    void DrawSprite(const UIDrawItem& item);

    LockFreeList<UIDrawItem> m_items;
    std::vector<UIDrawItem> m_frame;
    // Font names already reported as not loaded: one record each.
    std::unordered_set<std::string> m_unknownFonts;
};
