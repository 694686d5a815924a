/*
 * Registers the script's variable table while a file-local constant is initialised; the
 * constructor hands its owner to Script and the other methods are empty.
 */
#include "Engine/Scripts/ExteriorPointLightBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ExteriorPointLightBehaviour::RegisterVariables(VariableList{}), true);
}

ExteriorPointLightBehaviour::ExteriorPointLightBehaviour(ScriptComponent* owner) : Script(owner)
{}

ExteriorPointLightBehaviour::~ExteriorPointLightBehaviour() = default;

void ExteriorPointLightBehaviour::Start()
{}

void ExteriorPointLightBehaviour::Stop()
{}
