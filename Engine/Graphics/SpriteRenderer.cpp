/*
 * Draws a frame's 2-D items by depth from a queue that any thread may fill. Push links a heap copy
 * onto an atomic stack, PopItem takes the whole stack at once and hands it out in push order, and
 * DrawAll sorts and draws what it gets. The taken chain has no lock, so only one thread at a time
 * may pop or draw. Init must come before DrawAll, since it makes the programs, the quad and the
 * projection.
 */
#include "Engine/Graphics/SpriteRenderer.h"

#include "Engine/Graphics/GameWindow.h"
#include "Engine/Graphics/GraphicsSystem.h"

#include <map>

SpriteRenderer& SpriteRenderer::Instance()
{
    static SpriteRenderer instance;
    return instance;
}

SpriteRenderer::~SpriteRenderer()
{
    // The queue owns its nodes; popping frees those already taken and those still on the stack.
    UIDrawItem item;
    while (PopItem(item))
    {
    }
}

void SpriteRenderer::Init()
{
    GraphicsSystem& gs = GraphicsSystem::Instance();
    spriteShader = gs.AddShader("ui", "sprite.vert", "sprite.frag");
    fontShader = gs.AddShader("font", "font.vert", "font.frag");
    GameWindow& w = GameWindow::Instance();
    const float fw = float(w.width > 0 ? w.width : 1), fh = float(w.height > 0 ? w.height : 1);
    // Puts the origin at the centre: in a window 1280 wide, x = 640 becomes 640 * 2 / 1280 = 1,
    // the right edge.
    projection = Mat4(2.0f / fw, 0, 0, 0, 0, 2.0f / fh, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    scaleX = w.scaleX;
    scaleY = w.scaleY;

    static const float kQuad[] = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, -0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f, 0, 1, 1};
    static const unsigned kIndices[] = {0, 1, 2, 1, 3, 2};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &quadEbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so this has to happen while quadVao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex is five floats, 20 bytes: the position, then the texture coordinates from byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, (void*)12);
    glBindVertexArray(0);

    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    // Room for six vertices of four floats, 6 * 16 = 96 bytes, with no contents yet.
    glBufferData(GL_ARRAY_BUFFER, 96, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    glBindVertexArray(0);
}

void SpriteRenderer::Push(const UIDrawItem& item)
{
    UIDrawItem* node = new UIDrawItem(item);
    node->next = m_head.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into node->next, so the loop needs no body. The
    // release order makes the node's contents visible to the thread that takes it.
    while (!m_head.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

bool SpriteRenderer::PopItem(UIDrawItem& out)
{
    // The stack is taken only once the last chain is used up. Pushes of 1, 2, 3 are linked 3, 2, 1
    // and reversed here, which keeps the push order for equal depths.
    if (!m_taken)
    {
        UIDrawItem* chain = m_head.exchange(nullptr, std::memory_order_acquire);
        UIDrawItem* reversed = nullptr;
        while (chain)
        {
            UIDrawItem* next = chain->next;
            chain->next = reversed;
            reversed = chain;
            chain = next;
        }
        m_taken = reversed;
    }
    if (!m_taken)
        return false;
    UIDrawItem* n = m_taken;
    m_taken = n->next;
    out = *n;
    // The copied link would point at a node that the renderer still owns.
    out.next = nullptr;
    delete n;
    return true;
}

// Relies on DrawAll having set the projection and made texture unit 0 active. An item that is not
// animated shows its whole texture, whatever its frameRect holds.
void SpriteRenderer::DrawSprite(const UIDrawItem& item)
{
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
    glBindVertexArray(0);
}

void SpriteRenderer::DrawAll()
{
    // Depths left by earlier drawing must not hide sprites; the clear at the end likewise keeps
    // sprite depths from what is drawn next.
    glClear(GL_DEPTH_BUFFER_BIT);
    spriteShader.SetMat4("projection", projection);
    fontShader.SetMat4("projection", projection);
    glActiveTexture(GL_TEXTURE0);
    // Larger depths come first and equal keys keep their insertion order: depths 5, 1, 5 are drawn
    // as first 5, second 5, then 1.
    std::multimap<float, UIDrawItem, std::greater<float>> ordered;
    UIDrawItem item;
    while (PopItem(item))
        ordered.emplace(item.depth, item);
    // Painter's order: an item at the same depth as an earlier one must still cover it.
    glDepthFunc(GL_LEQUAL);
    for (const auto& [depth, it] : ordered)
    {
        if (it.isText)
            continue; // text drawing comes with the font renderer
        DrawSprite(it);
    }
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void SpriteRenderer::Release()
{
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (quadEbo) glDeleteBuffers(1, &quadEbo);
    if (textVao) glDeleteVertexArrays(1, &textVao);
    if (textVbo) glDeleteBuffers(1, &textVbo);
    // Zeroed names make a second call do nothing.
    quadVao = quadVbo = quadEbo = textVao = textVbo = 0;
}
