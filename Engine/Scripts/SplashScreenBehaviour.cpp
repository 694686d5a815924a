#include "Engine/Scripts/SplashScreenBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (SplashScreenBehaviour::RegisterVariables(VariableList{}), true);
}

SplashScreenBehaviour::SplashScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

SplashScreenBehaviour::~SplashScreenBehaviour() = default;

void SplashScreenBehaviour::Start()
{}

void SplashScreenBehaviour::Stop()
{}
