#include "Engine/Scripts/ChopParticleBehaviour.h"

HW_REGISTER_VARIABLES(ChopParticleBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown))

ChopParticleBehaviour::ChopParticleBehaviour(ScriptComponent* owner) : Script(owner)
{}

ChopParticleBehaviour::~ChopParticleBehaviour() = default;

void ChopParticleBehaviour::Start()
{}

void ChopParticleBehaviour::Stop()
{}

void ChopParticleBehaviour::SetColor(float, float, float)
{
    // The station effects' own part of the kitchen fills this in.
}
