/*
 * Builds an entity's world matrix and lists the placement's fields for reflection, the
 * parent-relative three flagged apart from the world ones.
 */
#include "Engine/Entity/Transform.h"

Mat4 Transform::GetWorldMatrix() const
{
    // Only the world fields are read, so under a parent a changed local value shows here once the
    // world values are derived from it.
    return Mat4::Translation(trans_) * GetRotationMatrix() * Mat4::Scale(sca_);
}

HW_REGISTER_VARIABLES(Transform, HW_VARIABLE(trans_, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(sca_, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(rot_, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(local_, TypeCode::Bool, VariableFlags::None),
                      HW_VARIABLE(ltrans_, TypeCode::Vector3, VariableFlags::Shown | VariableFlags::ParentRelative),
                      HW_VARIABLE(lsca_, TypeCode::Vector3, VariableFlags::Shown | VariableFlags::ParentRelative),
                      HW_VARIABLE(lrot_, TypeCode::Vector3, VariableFlags::Shown | VariableFlags::ParentRelative))
