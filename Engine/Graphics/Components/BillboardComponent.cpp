/*
 * Turns the component's state into one draw item per update for the billboard renderer. The
 * texture comes either from m_textureName, resolved in Deserialize or SetTexture, or from the
 * embedded sprite player, which Start arms. Update moves the player on before it copies the
 * player's rectangle, so the item shows the current frame.
 */
#include "Engine/Graphics/Components/BillboardComponent.h"

#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"

using namespace VariableFlags;

void BillboardComponent::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    // The name must have been read first, as the lookup uses the new m_textureName.
    if (const auto* id = TextureManager::Instance().FindTexture(m_textureName))
        texture = *id;
}

HW_REGISTER_VARIABLES(BillboardComponent, HW_VARIABLE(m_active, TypeCode::Bool, Shown),
                      HW_VARIABLE(Animated, TypeCode::Bool, Shown), HW_VARIABLE(Play_Once, TypeCode::Bool, Shown),
                      HW_VARIABLE(Play_Reversed, TypeCode::Bool, Shown),
                      HW_VARIABLE(Frames_Per_Sec, TypeCode::Float, Shown),
                      HW_VARIABLE(m_textureName, TypeCode::AssetName, Shown),
                      HW_VARIABLE(m_animationName, TypeCode::AssetName, Shown),
                      HW_VARIABLE(m_alpha, TypeCode::Float, Shown | Range01),
                      HW_VARIABLE(m_tintFactor, TypeCode::Float, Shown | Range01),
                      HW_VARIABLE(m_tintColor, TypeCode::Vector3, Shown | Range255))

namespace
{
// Arms an embedded player the way both sprite components do in their start hooks.
template <class C>
void ArmAnimation(C& c)
{
    if (!c.Animated)
        return;
    // SetAnimation has to come first: it clears the three flags and resets the frame time, so
    // everything set below would be lost.
    c.animation.SetAnimation(c.m_animationName);
    // 24 frames per second gives about 0.042 s per frame; 0 gives 0, which the player treats as
    // standing still.
    const float ft = c.Frames_Per_Sec != 0.0f ? 1.0f / c.Frames_Per_Sec : 0.0f;
    c.animation.frameTime = c.animation.currentFrameTime = ft;
    c.animation.playing = true;
    c.animation.reversed = c.Play_Reversed;
    c.animation.playOnce = c.Play_Once;
}
} // namespace

void BillboardComponent::Start()
{
    ArmAnimation(*this);
}

void BillboardComponent::SetTexture(const std::string& name)
{
    if (const auto* id = TextureManager::Instance().FindTexture(name))
    {
        texture = *id;
        m_textureName = name;
    }
}

void BillboardComponent::Update(float dt)
{
    // An inactive billboard also pauses its animation, since the player gets no time.
    if (!m_active)
        return;
    if (Animated)
        animation.Update(dt);
    const Transform& t = *transform;
    BillboardDrawItem item;
    // Only position and x, y scale enter the matrix; the entity's rotation is left out.
    item.model = Mat4::Translation(t.trans_) * Mat4::Scale(t.sca_.x, t.sca_.y, 1.0f);
    // Colour channels go from 0..255 to 0..1, while m_alpha is already in 0..1.
    item.colour = Vec4(m_tintColor.x / 255.0f, m_tintColor.y / 255.0f, m_tintColor.z / 255.0f, m_alpha);
    item.scale = t.sca_;
    item.tintFactor = m_tintFactor;
    if (Animated)
    {
        item.frameRect = Vec4(animation.uvOrigin.x, animation.uvOrigin.y, animation.uvSize.x, animation.uvSize.y);
        item.texture = animation.texture;
        item.animated = true;
    }
    else
    {
        item.texture = texture;
        item.animated = false;
    }
    BillboardRenderer::Instance().Push(item);
}
