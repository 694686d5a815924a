/*
 * Registers the script's one reflected variable as a plain string, marked and shown; the start and
 * stop hooks have empty bodies.
 */
#include "Engine/Scripts/LevelChangeTrigger.h"

HW_REGISTER_VARIABLES(LevelChangeTrigger,
                      HW_VARIABLE(LevelToChange, TypeCode::String, VariableFlags::Marked | VariableFlags::Shown))

LevelChangeTrigger::LevelChangeTrigger(ScriptComponent* owner) : Script(owner)
{}

LevelChangeTrigger::~LevelChangeTrigger() = default;

void LevelChangeTrigger::Start()
{}

void LevelChangeTrigger::Stop()
{}
