/*
 * Puts the four particle settings into the reflected table; Start and Stop are empty.
 */
#include "Engine/Scripts/ParticleBehaviour.h"

// Each entry names a field of the class, and that name is also the saved one, so renaming a field
// affects stored data.
HW_REGISTER_VARIABLES(ParticleBehaviour,
                      HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(reduceSizeOverTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeOverTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(velocity, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

ParticleBehaviour::ParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

ParticleBehaviour::~ParticleBehaviour() = default;

void ParticleBehaviour::Start()
{}

void ParticleBehaviour::Stop()
{}
