/*
 * Registers the dialogue script's five variables for reflection and defines its lifecycle methods,
 * which do nothing here; the script's state sits in its public fields.
 */
#include "Engine/Scripts/DialogueBehaviour.h"

#include "Game/DialogueSystem/DialogueSystem.h"

// Fetched before start-up and kept for the whole run.
namespace
{
[[maybe_unused]] DialogueSystem* const dialogueSystem = &DialogueSystem::Instance();
}

// The two TypeCode::Enum entries are backed by plain int fields that start at -1, so a field and
// its type code have to be changed together.
HW_REGISTER_VARIABLES(DialogueBehaviour, HW_VARIABLE(Delay, TypeCode::Bool, VariableFlags::Marked),
                      HW_VARIABLE(DialogueCat, TypeCode::Enum, VariableFlags::Marked),
                      HW_VARIABLE(DialogueSeq, TypeCode::Enum, VariableFlags::Marked),
                      HW_VARIABLE(ForceStart, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(OneTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

DialogueBehaviour::DialogueBehaviour(ScriptComponent* owner) : Script(owner)
{}

DialogueBehaviour::~DialogueBehaviour() = default;

void DialogueBehaviour::Start()
{}

void DialogueBehaviour::Stop()
{}
