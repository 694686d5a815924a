/*
 * Loads a UIRenderer from its XML element and lists its fields for the reflection system.
 */
#include "Engine/Graphics/UIRenderer.h"

#include "Engine/Graphics/TextureManager.h"

using namespace VariableFlags;

void UIRenderer::Deserialize(XMLHandle& element)
{
    // The variables come first because the lookup needs the m_textureName they fill in. If no
    // texture is found, the texture member keeps its earlier value.
    DeserializeVariables(element);
    if (const auto* id = TextureManager::Instance().FindTexture(m_textureName))
        texture = *id;
}

HW_REGISTER_VARIABLES(UIRenderer,
    HW_VARIABLE(m_active, TypeCode::Bool, Shown),
    HW_VARIABLE(Animated, TypeCode::Bool, Shown),
    HW_VARIABLE(Play_Once, TypeCode::Bool, Shown),
    HW_VARIABLE(Play_Reversed, TypeCode::Bool, Shown),
    HW_VARIABLE(Frames_Per_Sec, TypeCode::Float, Shown),
    HW_VARIABLE(m_textureName, TypeCode::AssetName, Shown),
    HW_VARIABLE(m_animationName, TypeCode::AssetName, Shown),
    HW_VARIABLE(m_alpha, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(m_tintFactor, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(m_tintColor, TypeCode::Vector3, Shown | Range255),
    HW_VARIABLE(m_depth, TypeCode::Float, Shown))
