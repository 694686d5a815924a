/*
 * Lists the FontComponent variables for registration, each with its type code and the Shown flag;
 * m_color alone adds Range255. The using-directive lets the entries name flags unqualified.
 */
#include "Engine/Graphics/FontComponent.h"

using namespace VariableFlags;

HW_REGISTER_VARIABLES(FontComponent,
    HW_VARIABLE(m_active, TypeCode::Bool, Shown),
    HW_VARIABLE(Static, TypeCode::Bool, Shown),
    HW_VARIABLE(Letters_Per_Sec, TypeCode::Int, Shown),
    HW_VARIABLE(m_fontName, TypeCode::AssetName, Shown),
    HW_VARIABLE(m_text, TypeCode::String, Shown),
    HW_VARIABLE(m_color, TypeCode::Vector4, Shown | Range255),
    HW_VARIABLE(m_centerAligned, TypeCode::Bool, Shown),
    HW_VARIABLE(m_depth, TypeCode::Float, Shown))
