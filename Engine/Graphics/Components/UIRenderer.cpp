/*
 * Turns an entity's Transform and the sprite settings into one draw item per update for the sprite
 * renderer. The picture comes either from a single texture, looked up by name, or from the sprite
 * sheet animation, which Start sets going and Update advances. Positions and sizes are converted
 * from the reference space with the scale factors taken at construction.
 */
#include "Engine/Graphics/Components/UIRenderer.h"

#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"

using namespace VariableFlags;

void UIRenderer::Deserialize(XMLHandle& element)
{
    // Has to come first: the lookup below uses the texture name just read.
    DeserializeVariables(element);
    if (const auto* id = TextureManager::Instance().FindTexture(m_textureName))
        texture = *id;
}

HW_REGISTER_VARIABLES(
    UIRenderer, HW_VARIABLE(m_active, TypeCode::Bool, Shown), HW_VARIABLE(Animated, TypeCode::Bool, Shown),
    HW_VARIABLE(Play_Once, TypeCode::Bool, Shown), HW_VARIABLE(Play_Reversed, TypeCode::Bool, Shown),
    HW_VARIABLE(Frames_Per_Sec, TypeCode::Float, Shown), HW_VARIABLE(m_textureName, TypeCode::AssetName, Shown),
    HW_VARIABLE(m_animationName, TypeCode::AssetName, Shown), HW_VARIABLE(m_alpha, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(m_tintFactor, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(m_tintColor, TypeCode::Vector3, Shown | Range255), HW_VARIABLE(m_depth, TypeCode::Float, Shown))

UIRenderer::UIRenderer(Entity* owner) : Component(owner), owner(owner)
{
    const GameWindow& w = GameWindow::Instance();
    // The interface is laid out once, in the 1600 x 900 reference space, and
    // scaled to the drawing size whatever the window's size (not only in a
    // window created full screen): at any other size it would leave the screen.
    screenScaled = true;
    scaleX = w.scaleX;
    scaleY = w.scaleY;
}

void UIRenderer::Start()
{
    if (!Animated)
        return;
    animation.SetAnimation(m_animationName);
    // The player wants seconds per frame: 24 frames per second give about 0.042. A rate of 0 gives
    // 0 instead of a division by zero.
    const float ft = Frames_Per_Sec != 0.0f ? 1.0f / Frames_Per_Sec : 0.0f;
    animation.frameTime = animation.currentFrameTime = ft;
    // Set after SetAnimation, which leaves the player stopped.
    animation.playing = true;
    animation.reversed = Play_Reversed;
    animation.playOnce = Play_Once;
}

void UIRenderer::SetAnimation(const std::string& name)
{
    m_animationName = name;
    animation.SetAnimation(name);
}

void UIRenderer::SetTexture(const std::string& name)
{
    // Id and name change together, so the name that gets serialized belongs to the texture being
    // drawn.
    if (const auto* id = TextureManager::Instance().FindTexture(name))
    {
        texture = *id;
        m_textureName = name;
    }
}

void UIRenderer::Update(float dt)
{
    // An inactive sprite is not drawn, and its animation stands still as well.
    if (!m_active)
        return;
    if (Animated)
        animation.Update(dt);
    const Transform& t = *transform;
    Vec2 position(t.trans_.x, t.trans_.y), size(t.sca_.x, t.sca_.y);
    // With scaleX 1.2, as on a screen 1600 * 1.2 = 1920 wide, x = 800 becomes 960.
    if (screenScaled)
    {
        position = Vec2(position.x * scaleX, position.y * scaleY);
        size = Vec2(size.x * scaleX, size.y * scaleY);
    }
    UIDrawItem item;
    // Scale applies first, then rotation, then translation, so the sprite turns about its own
    // origin. z stays 0, since depth travels separately in the item.
    item.model =
        Mat4::Translation(position.x, position.y, 0.0f) * t.GetRotationMatrix() * Mat4::Scale(size.x, size.y, 1.0f);
    // The tint is stored as 0 to 255 and divided down to 0 to 1; alpha is already in that range.
    item.colour = Vec4(m_tintColor.x / 255.0f, m_tintColor.y / 255.0f, m_tintColor.z / 255.0f, m_alpha);
    item.depth = m_depth;
    item.tintFactor = m_tintFactor;
    if (Animated)
    {
        item.frameRect = Vec4(animation.uvOrigin.x, animation.uvOrigin.y, animation.uvSize.x, animation.uvSize.y);
        item.texture = animation.texture;
        item.animated = true;
    }
    else
        item.texture = texture;
    SpriteRenderer::Instance().Push(item);
}
