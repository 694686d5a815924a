/*
 * Makes a customer queue known to the NPC manager and staffs it. Start registers the entity, then
 * spawns chefs as its children according to a restaurant level, and Stop takes the queue off the
 * manager's list. The editor draws its three positions as points.
 */
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/DebugDraw.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"

HW_REGISTER_VARIABLES(ShopQueueBehaviour, HW_VARIABLE(StartPos, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(EndPos, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(Support, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(MaxCount, TypeCode::Float, VariableFlags::Shown))

ShopQueueBehaviour::ShopQueueBehaviour(ScriptComponent* owner) : Script(owner)
{}

ShopQueueBehaviour::~ShopQueueBehaviour() = default;

namespace
{
// Where the chefs stand under the queue, one per restaurant level.
const Vec3 kChefOffsets[4] = {Vec3(0.25f, -0.35f, 0.3f), Vec3(0.25f, -0.35f, 0.15f), Vec3(0.25f, -0.35f, -0.15f),
                              Vec3(0.25f, -0.35f, -0.3f)};
} // namespace

// Customers find queues only through the NPC manager.
void ShopQueueBehaviour::Start()
{
    Entity* self = owner->owner;
    NPCManager::Instance().RegisterQueue(self->GetHandle());
    // Chefs are spawned into the scene, so a queue without one is registered but gets none.
    if (!self->scene)
        return;
    // The table has four places: a higher level places no more chefs.
    const unsigned level = GameController::Instance().ShopLevels[2].Level;
    // The limit also keeps i inside kChefOffsets: level 2 fills the first two places, level 6 all
    // four.
    const unsigned chefs = level < 4 ? level : 4;
    for (unsigned i = 0; i < chefs; ++i)
    {
        Entity* chef = GameDetail::SpawnArchetype("Chef", self->scene);
        if (!chef)
            continue;
        // The chef becomes a child first, since its offset is local to the queue.
        GameDetail::Ensure<HierarchyComponent>(self)->AddChild(chef->GetHandle());
        if (Transform* t = chef->GetComponent<Transform>())
            t->ltrans_ = kChefOffsets[i];
    }
    // One update after the loop carries the local offsets of all the chefs into world positions.
    if (HierarchyComponent* hierarchy = self->GetComponent<HierarchyComponent>())
        hierarchy->UpdateWorldTransform(true);
}

void ShopQueueBehaviour::Stop()
{
    NPCManager::Instance().shopQueues.erase(owner->owner->GetHandle());
}

void ShopQueueBehaviour::DrawEditor()
{
    DebugDraw& debug = DebugDraw::Instance();
    debug.AddPoint(StartPos);
    debug.AddPoint(EndPos);
    debug.AddPoint(Support);
}
