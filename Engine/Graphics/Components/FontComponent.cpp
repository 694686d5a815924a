/*
 * Builds one text item per update for the sprite renderer, with position and size scaled from the
 * reference space to the window. While Static is clear, Update reveals the text letter by letter
 * and sets Static once all of it shows.
 */
#include "Engine/Graphics/Components/FontComponent.h"

#include <cmath>

#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"

using namespace VariableFlags;

HW_REGISTER_VARIABLES(FontComponent, HW_VARIABLE(m_active, TypeCode::Bool, Shown),
                      HW_VARIABLE(Static, TypeCode::Bool, Shown), HW_VARIABLE(Letters_Per_Sec, TypeCode::Int, Shown),
                      HW_VARIABLE(m_fontName, TypeCode::AssetName, Shown), HW_VARIABLE(m_text, TypeCode::String, Shown),
                      HW_VARIABLE(m_color, TypeCode::Vector4, Shown | Range255),
                      HW_VARIABLE(m_centerAligned, TypeCode::Bool, Shown), HW_VARIABLE(m_depth, TypeCode::Float, Shown))

FontComponent::FontComponent(Entity* owner) : Component(owner), owner(owner)
{
    const GameWindow& w = GameWindow::Instance();
    // Laid out in the 1600 x 900 reference space like every UI sprite (see UIRenderer).
    screenScaled = true;
    scaleX = w.scaleX;
    scaleY = w.scaleY;
}

void FontComponent::Start()
{
    const GameWindow& w = GameWindow::Instance();
    scaleX = w.scaleX;
    scaleY = w.scaleY;
}

void FontComponent::Update(float dt)
{
    size_t shown = m_text.size();
    if (!Static)
    {
        // At 10 letters per second, 0.35 s gives a progress of 3.5 and shows 3 letters. This runs
        // before the m_active test, so hidden text keeps typing.
        revealProgress += float(Letters_Per_Sec) * dt;
        const float n = std::floor(revealProgress);
        if (n < float(m_text.size()))
            shown = n > 0.0f ? size_t(n) : 0;
        else
            Static = true;
    }
    if (!m_active)
        return;
    const Transform& t = *transform;
    UIDrawItem item;
    item.text = m_text.substr(0, shown);
    item.fontName = m_fontName;
    // Only the three colour channels are divided by 255; w is passed on as it is.
    item.colour = Vec4(m_color.x / 255.0f, m_color.y / 255.0f, m_color.z / 255.0f, m_color.w);
    item.textRect = Vec4(t.trans_.x, t.trans_.y, t.sca_.x, t.sca_.y);
    // With a scaleX of 1.2, an x of 800 becomes 960; widths scale by the same factor.
    if (screenScaled)
        item.textRect = Vec4(item.textRect.x * scaleX, item.textRect.y * scaleY, item.textRect.z * scaleX,
                             item.textRect.w * scaleY);
    item.depth = m_depth;
    item.centerAligned = m_centerAligned;
    item.isText = true;
    SpriteRenderer::Instance().Push(item);
}
