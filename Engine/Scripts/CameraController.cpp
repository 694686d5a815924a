/*
 * Saves and loads a set of camera values together with a reference to another entity. The values
 * go through the reflected table, while player travels beside it through ScriptReferences.
 */
#include "Engine/Scripts/CameraController.h"

#include "Engine/Scripting/ScriptReferences.h"

HW_REGISTER_VARIABLES(CameraController,
                      HW_VARIABLE(xSensitivity, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(ySensitivity, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(yMinAngle, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(yMaxAngle, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(offsetFromPlayer, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

CameraController::CameraController(ScriptComponent* owner) : Script(owner)
{}

CameraController::~CameraController()
{
    // A load may still have this handle queued, and resolving it after destruction would write
    // into freed memory.
    ScriptReferences::Forget(player);
}

void CameraController::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "player", player);
}

void CameraController::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    // This only queues the reference, so player must not be relied on until the load has resolved.
    ScriptReferences::Read(element, "player", player);
}

void CameraController::Start()
{}

void CameraController::Stop()
{}
