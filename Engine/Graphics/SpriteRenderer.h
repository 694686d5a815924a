#pragma once
#include "Engine/Core/Math.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/UIDrawItem.h"

#include <atomic>
#include <string>

// Screen-space sprites (and texts) in pixels around the screen centre, drawn by depth.
class SpriteRenderer
{
public:
    static SpriteRenderer& Instance();

    void Init();
    // Any thread: queues a copy of the item.
    void Push(const UIDrawItem& item);
    bool PopItem(UIDrawItem& out);
    void DrawAll();
    void Release();

    Shader fontShader;
    Shader spriteShader;
    Mat4 projection;
    float scaleX = 1.0f, scaleY = 1.0f;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint textVao = 0, textVbo = 0;
    std::string currentFont;

private:
    SpriteRenderer() = default;
    ~SpriteRenderer();
    void DrawSprite(const UIDrawItem& item);

    UIDrawItem* m_taken = nullptr;
    std::atomic<UIDrawItem*> m_head{nullptr};
};
