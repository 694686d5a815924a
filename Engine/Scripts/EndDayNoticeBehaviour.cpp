#include "Engine/Scripts/EndDayNoticeBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDayNoticeBehaviour::RegisterVariables(VariableList{}), true);
}

EndDayNoticeBehaviour::EndDayNoticeBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDayNoticeBehaviour::~EndDayNoticeBehaviour() = default;

void EndDayNoticeBehaviour::Start()
{}

void EndDayNoticeBehaviour::Stop()
{}
