/*
 * Registers the script's single float as a Shown variable and defines lifecycle methods that leave
 * it untouched.
 */
#include "Engine/Scripts/FarmParticleBehaviour.h"

HW_REGISTER_VARIABLES(FarmParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

FarmParticleBehaviour::FarmParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

FarmParticleBehaviour::~FarmParticleBehaviour() = default;

void FarmParticleBehaviour::Start()
{}

void FarmParticleBehaviour::Stop()
{}
