#include "Engine/Scripts/ShopQueueBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Game/NPCManager.h"

HW_REGISTER_VARIABLES(ShopQueueBehaviour, HW_VARIABLE(StartPos, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(EndPos, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(Support, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(MaxCount, TypeCode::Float, VariableFlags::Shown))

ShopQueueBehaviour::ShopQueueBehaviour(ScriptComponent* owner) : Script(owner)
{}

ShopQueueBehaviour::~ShopQueueBehaviour() = default;

// Customers find queues only through the NPC manager. Placing the queue's
// chefs belongs to the kitchen scripts' work and is not done here yet.
void ShopQueueBehaviour::Start()
{
    NPCManager::Instance().RegisterQueue(owner->owner->GetHandle());
}

void ShopQueueBehaviour::Stop()
{
    NPCManager::Instance().shopQueues.erase(owner->owner->GetHandle());
}
