/*
 * Keeps its entity in the NPC manager's set of seats from Start until Stop.
 */
#include "Engine/Scripts/SeatBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Game/NPCManager.h"

HW_REGISTER_VARIABLES(SeatBehaviour,
                      HW_VARIABLE(direction, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

SeatBehaviour::SeatBehaviour(ScriptComponent* owner) : Script(owner)
{}

SeatBehaviour::~SeatBehaviour() = default;

// Customers find seats only through the NPC manager.
void SeatBehaviour::Start()
{
    NPCManager::Instance().RegisterSeat(owner->owner->GetHandle());
}

// Erases the same handle that Start registered, so the manager does not offer a seat whose script
// has stopped.
void SeatBehaviour::Stop()
{
    NPCManager::Instance().seats.erase(owner->owner->GetHandle());
}
