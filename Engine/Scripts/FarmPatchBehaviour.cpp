/*
 * Registers an int and a string as Shown variables of the script; Start and Stop are empty and
 * read neither of them.
 */
#include "Engine/Scripts/FarmPatchBehaviour.h"

HW_REGISTER_VARIABLES(FarmPatchBehaviour, HW_VARIABLE(unlockLevel, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(patchType, TypeCode::String, VariableFlags::Shown))

FarmPatchBehaviour::FarmPatchBehaviour(ScriptComponent* owner) : Script(owner)
{}

FarmPatchBehaviour::~FarmPatchBehaviour() = default;

void FarmPatchBehaviour::Start()
{}

void FarmPatchBehaviour::Stop()
{}
