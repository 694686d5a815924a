/*
 * Registers a shop type and a texture name for reflection, both flagged Marked as well as Shown;
 * Start and Stop do nothing with them.
 */
#include "Engine/Scripts/InteractBehaviour.h"

HW_REGISTER_VARIABLES(InteractBehaviour,
                      HW_VARIABLE(ShopType, TypeCode::Int, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(TextureName, TypeCode::String, VariableFlags::Marked | VariableFlags::Shown))

InteractBehaviour::InteractBehaviour(ScriptComponent* owner) : Script(owner)
{}

InteractBehaviour::~InteractBehaviour() = default;

void InteractBehaviour::Start()
{}

void InteractBehaviour::Stop()
{}
