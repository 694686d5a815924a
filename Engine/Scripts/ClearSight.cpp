/*
 * Saves and loads three fade settings through the reflected table, and the player reference beside
 * it through ScriptReferences.
 */
#include "Engine/Scripts/ClearSight.h"

#include "Engine/Scripting/ScriptReferences.h"

HW_REGISTER_VARIABLES(ClearSight,
                      HW_VARIABLE(targetTransparencyValue, TypeCode::Float,
                                  VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeInDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeOutDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown))

ClearSight::ClearSight(ScriptComponent* owner) : Script(owner)
{}

ClearSight::~ClearSight()
{
    // Withdraws a reference still waiting for the load to resolve, which would otherwise be
    // written into a destroyed script.
    ScriptReferences::Forget(player);
}

void ClearSight::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    // An empty or stale player removes the old entry instead of writing one.
    ScriptReferences::Write(element, "player", player);
}

void ClearSight::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "player", player);
}

void ClearSight::Start()
{}

void ClearSight::Stop()
{}
