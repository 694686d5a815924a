/*
 * Registers a centre, a height and a radius as marked and shown variables, with empty Start and
 * Stop. The active flag is left out of the table, so it is not saved with them.
 */
#include "Engine/Scripts/BoundingBehaviour.h"

HW_REGISTER_VARIABLES(BoundingBehaviour,
                      HW_VARIABLE(Center, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(Height, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(Radius, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown))

BoundingBehaviour::BoundingBehaviour(ScriptComponent* owner) : Script(owner)
{}

BoundingBehaviour::~BoundingBehaviour() = default;

void BoundingBehaviour::Start()
{}

void BoundingBehaviour::Stop()
{}
