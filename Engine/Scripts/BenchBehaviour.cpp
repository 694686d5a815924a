#include "Engine/Scripts/BenchBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
    const bool variablesRegistered = (BenchBehaviour::RegisterVariables(VariableList{}), true);
}

BenchBehaviour::BenchBehaviour(ScriptComponent* owner) : Script(owner) {}

BenchBehaviour::~BenchBehaviour() = default;

void BenchBehaviour::Start() {}

void BenchBehaviour::Stop() {}
