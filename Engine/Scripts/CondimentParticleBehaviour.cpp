/*
 * Registers lifeTime as a shown, unmarked float for a script whose Start and Stop do nothing.
 */
#include "Engine/Scripts/CondimentParticleBehaviour.h"

HW_REGISTER_VARIABLES(CondimentParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

CondimentParticleBehaviour::CondimentParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

CondimentParticleBehaviour::~CondimentParticleBehaviour() = default;

void CondimentParticleBehaviour::Start()
{}

void CondimentParticleBehaviour::Stop()
{}
