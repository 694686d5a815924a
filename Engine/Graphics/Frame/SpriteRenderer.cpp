/*
 * Collects sprites and texts pushed during the frame and draws them over the scene from far to
 * near. Push queues a copy, TakeItems drains the queue into a frame list sorted by depth, and
 * DrawAll starts at the last item that hides the whole window, skipping what lies beneath it. Text
 * passes through font selection, splitting into lines and one vertex buffer per line. The selected
 * font is shared state that persists between texts, and the projection is taken from the window
 * size once, in Init, which must run before any drawing.
 */
#include "Engine/Graphics/Frame/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"

SpriteRenderer& SpriteRenderer::Instance()
{
    static SpriteRenderer instance;
    return instance;
}

void SpriteRenderer::Init()
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    spriteShader = gs.AddShader("ui", "sprite.vert", "sprite.frag");
    fontShader = gs.AddShader("font", "font.vert", "font.frag");
    GameWindow& w = GameWindow::Instance();
    // A window without a size counts as 1 by 1, so the projection below never divides by zero.
    const float fw = float(w.width > 0 ? w.width : 1), fh = float(w.height > 0 ? w.height : 1);
    // Puts the origin in the window's centre with y upwards, one unit per pixel: at a width of
    // 1920, x = 960 lands on the right edge at 1.
    projection = Mat4(2.0f / fw, 0, 0, 0, 0, 2.0f / fh, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    scaleX = w.scaleX;
    scaleY = w.scaleY;

    CreateUnitQuad(quadVao, quadVbo, quadEbo);

    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    // Room for one glyph: 6 vertices of 4 floats, 96 bytes. DrawTextLine replaces this storage
    // with one sized for its line.
    glBufferData(GL_ARRAY_BUFFER, 96, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    glBindVertexArray(0);

    SetFont(FallbackFont());
}

std::string SpriteRenderer::FallbackFont()
{
    // The default font cannot ship with the game; the font it does ship
    // stands in for it and for any other name that is not loaded.
    const FontManager& fonts = FontManager::Instance();
    // With no font loaded at all the default name is still returned, and SetFont then changes
    // nothing.
    if (fonts.Find(DefaultFont) || fonts.names.empty())
        return DefaultFont;
    return fonts.names.front();
}

void SpriteRenderer::SetFont(const std::string& name)
{
    const GlyphTable* t = FontManager::Instance().Find(name);
    // An unknown name leaves both the table and currentFont as they were; DrawText relies on this
    // to notice the failure.
    if (!t)
        return;
    glyphs = t;
    currentFont = name;
}

const Glyph* SpriteRenderer::GlyphOf(char c) const
{
    // Through unsigned char a byte above 127 becomes a large index that the size check rejects,
    // not a negative one that would read before the table.
    const int code = (unsigned char)c;
    if (!glyphs || code >= int(glyphs->size()))
        return nullptr;
    return &(*glyphs)[size_t(code)];
}

float SpriteRenderer::CentreShift(const std::string& line, float sx) const
{
    // Half the scaled sum of bearings and glyph widths: two glyphs of bearing 2 and width 10 at
    // scale 0.5 give 24 * 0.5 / 2 = 6.
    float width = 0.0f;
    for (char c : line)
        if (const Glyph* g = GlyphOf(c))
            width += g->bearing.x + g->size.x;
    return width * sx / 2.0f;
}

void SpriteRenderer::DrawText(const std::string& text, const Vec2& position, const Vec2& size, const Vec4& colour,
                              const std::string& fontName, bool centred)
{
    fontShader.SetVec4("textColor", colour);
    // A size of 20 draws the glyphs at their loaded size, since 20 * 0.05 = 1.
    const Vec2 scale(size.x * 0.05f, size.y * 0.05f);
    if (fontName != currentFont)
        SetFont(fontName);
    // Still different after SetFont means the font is not loaded.
    if (fontName != currentFont)
    {
        // insert reports true only for a new name, so each missing font is logged once and not on
        // every draw.
        if (m_unknownFonts.insert(fontName).second)
            HW_LOG("Font " + fontName + " is not loaded: text drawn in " + FallbackFont());
        SetFont(FallbackFont());
    }
    if (!glyphs)
        return;
    for (const auto& [line, at] : LayoutLines(text, position, scale))
        DrawTextLine(line, at, scale, centred);
}

std::vector<std::pair<std::string, Vec2>> SpriteRenderer::LayoutLines(const std::string& text, const Vec2& position,
                                                                      const Vec2& scale) const
{
    std::vector<std::pair<std::string, Vec2>> lines;
    // A backtick is the line break; text without one skips the splitting.
    if (text.find('`') == std::string::npos)
    {
        lines.emplace_back(text, position);
        return lines;
    }
    const Glyph* a = GlyphOf('A');
    const float lineHeight = a ? a->size.y : 0.0f;
    Vec2 at = position;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('`', start);
        if (end == std::string::npos)
            end = text.size();
        // Empty stretches give no line and no step down, so "A``B" yields two lines directly under
        // each other.
        if (end > start)
        {
            lines.emplace_back(text.substr(start, end - start), at);
            // With an 'A' 40 high and a scale of 0.5, the next line starts 1.2 * 40 * 0.5 = 24
            // units lower.
            at.y -= 1.2f * lineHeight * scale.x;
        }
        // Steps over the backtick. After the last stretch this is one past the text's size, which
        // ends the loop.
        start = end + 1;
    }
    return lines;
}

void SpriteRenderer::DrawTextLine(const std::string& line, Vec2 p, const Vec2& scale, bool centred)
{
    // p is this call's own copy and serves as the pen, so moving it does not disturb the caller's
    // position.
    if (centred)
        p.x -= CentreShift(line, scale.x);
    // The whole line goes up in one fresh buffer: rewriting one buffer per
    // glyph would make the driver finish every draw still reading it.
    std::vector<float> quads;
    std::vector<GLuint> textures;
    quads.reserve(line.size() * 24);
    for (char c : line)
    {
        const Glyph* g = GlyphOf(c);
        if (!g)
            continue; // no glyph outside 0..127
        const float left = p.x + g->bearing.x * scale.x;
        // The bearing reaches up from the baseline: at p.y = 100, with bearing 30, height 40 and
        // scale 1, the glyph spans 130 down to 90.
        const float top = p.y + g->bearing.y * scale.y;
        const float bottom = top - g->size.y * scale.y;
        const float right = left + g->size.x * scale.x;
        const float v[24] = {left, top, 0, 0, left,  bottom, 0, 1, right, bottom, 1, 1,
                             left, top, 0, 0, right, bottom, 1, 1, right, top,    1, 0};
        quads.insert(quads.end(), v, v + 24);
        // Kept in step with quads: glyph i owns vertices 6i to 6i + 5, and a skipped character
        // adds to neither list.
        textures.push_back(g->texture);
        // Advances are in 64ths of a pixel: 1280 moves the pen 20 units at scale 1.
        p.x += g->advance.x / 64.0f * scale.x;
        p.y += g->advance.y / 64.0f * scale.y;
    }
    if (textures.empty())
        return;
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(float)), quads.data(), GL_DYNAMIC_DRAW);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glDrawArrays(GL_TRIANGLES, GLint(6 * i), 6);
        RenderStats::Count(2);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void SpriteRenderer::Push(const UIDrawItem& item)
{
    // The queue holds a heap copy, which PopItem deletes once it has copied it out.
    m_items.Push(new UIDrawItem(item));
}

bool SpriteRenderer::PopItem(UIDrawItem& out)
{
    UIDrawItem* n = m_items.Pop();
    if (!n)
        return false;
    out = *n;
    delete n;
    return true;
}

void SpriteRenderer::DrawSprite(const UIDrawItem& item)
{
    // The whole texture, unless the item shows one frame of a sheet: then frameRect gives the
    // origin in x, y and the extent in z, w.
    Vec2 origin(0, 0), size(1, 1);
    if (item.animated)
    {
        origin = Vec2(item.frameRect.x, item.frameRect.y);
        size = Vec2(item.frameRect.z, item.frameRect.w);
    }
    spriteShader.SetVec2("uvOrigin", origin);
    spriteShader.SetVec2("uvOffset", size);
    spriteShader.SetFloat("depth", item.depth);
    glBindVertexArray(quadVao);
    spriteShader.SetMat4("model", item.model);
    spriteShader.SetVec4("tintColor", item.colour);
    spriteShader.SetFloat("tintFactor", item.tintFactor);
    glBindTexture(GL_TEXTURE_2D, item.texture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    RenderStats::Count(2);
    glBindVertexArray(0);
}

void SpriteRenderer::TakeItems()
{
    // Items taken by an earlier call stay in m_frame until DrawAll clears it, so the list is
    // sorted again only when something new arrived.
    const size_t taken = m_frame.size();
    UIDrawItem item;
    while (PopItem(item))
        m_frame.push_back(item);
    // Larger depths come first, and the stable sort keeps items of equal depth in the order they
    // were taken.
    if (m_frame.size() != taken)
        std::stable_sort(m_frame.begin(), m_frame.end(),
                         [](const UIDrawItem& a, const UIDrawItem& b) { return a.depth > b.depth; });
}

bool SpriteRenderer::Covers(const UIDrawItem& item) const
{
    // Anything that lets the picture beneath show through cannot cover it. The negated comparison
    // also turns away a NaN alpha.
    if (item.isText || !(item.colour.w >= 1.0f) || !TextureIsOpaque(item.texture))
        return false;
    const Mat4 m = projection * item.model;
    // Turned or sheared quads never count, whatever their corners say.
    if (m(0, 1) != 0.0f || m(1, 0) != 0.0f || m(3, 0) != 0.0f || m(3, 1) != 0.0f || m(3, 3) != 1.0f)
        return false;
    // The absolute value accepts mirrored quads. In a 1920 wide window, a centred quad 1920 wide
    // has halfX = 1 and just reaches both edges; moved 10 units right, its left edge lies near
    // -0.99 and it no longer covers.
    const float halfX = std::fabs(m(0, 0)) * 0.5f, halfY = std::fabs(m(1, 1)) * 0.5f;
    return m(0, 3) - halfX <= -1.0f && m(0, 3) + halfX >= 1.0f && m(1, 3) - halfY <= -1.0f && m(1, 3) + halfY >= 1.0f;
}

int SpriteRenderer::CoverIndex() const
{
    // Searches from the nearest item back, so the first hit hides the most. This needs the order
    // TakeItems leaves.
    for (int i = int(m_frame.size()) - 1; i >= 0; --i)
        if (Covers(m_frame[size_t(i)]))
            return i;
    return -1;
}

void SpriteRenderer::DrawAll()
{
    TakeItems();
    // The scene's depths must not hide the items. Nothing reads the stencil
    // from here on: clearing it too makes the clear a plain fill, where one
    // of the depth alone must keep every stencil value it overwrites.
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    spriteShader.SetMat4("projection", projection);
    fontShader.SetMat4("projection", projection);
    // DrawSprite and DrawTextLine bind their textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    // Painter's order: an item at the same depth as an earlier one must still cover it.
    glDepthFunc(GL_LEQUAL);
    // Without a covering item the index is -1, which becomes 0 and draws the full list.
    for (size_t i = size_t(std::max(CoverIndex(), 0)); i < m_frame.size(); ++i)
    {
        const UIDrawItem& it = m_frame[i];
        if (it.isText)
        {
            // DrawText does not set the depth itself, so it must be set before the call.
            fontShader.SetFloat("depth", it.depth);
            DrawText(it.text, Vec2(it.textRect.x, it.textRect.y), Vec2(it.textRect.z, it.textRect.w), it.colour,
                     it.fontName, it.centerAligned);
        }
        else if (it.colour.w >= kLeastShownAlpha)
            // Below it the program discards every fragment: a faded-out
            // picture (a full-screen one stays in some levels) costs its
            // whole area of reads otherwise, and changes nothing.
            DrawSprite(it);
    }
    glDepthFunc(GL_LESS);
    // No clear after them: whatever draws next (a frame, the loading screen)
    // clears first.
    m_frame.clear();
}

void SpriteRenderer::Release()
{
    if (quadVao)
        glDeleteVertexArrays(1, &quadVao);
    if (quadVbo)
        glDeleteBuffers(1, &quadVbo);
    if (quadEbo)
        glDeleteBuffers(1, &quadEbo);
    if (textVao)
        glDeleteVertexArrays(1, &textVao);
    if (textVbo)
        glDeleteBuffers(1, &textVbo);
    // Zeroed names make a second Release do nothing.
    quadVao = quadVbo = quadEbo = textVao = textVbo = 0;
}
