/*
 * Lists a seat's entity with the NPC manager from Start to Stop, and in the editor marks which way
 * the seat faces.
 */
#include "Engine/Scripts/Shop/SeatBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/DebugDraw.h"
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

void SeatBehaviour::Stop()
{
    NPCManager::Instance().seats.erase(owner->owner->GetHandle());
}

void SeatBehaviour::DrawEditor()
{
    // The point lies along direction seen from above, one unit scaled by the entity's size. With
    // direction (3, 5, 4) the height is dropped, the length is 5 and flat is (0.6, 0.8); at scale
    // 2 the point sits 1.2 and 1.6 away.
    const Transform* t = owner->owner->GetComponent<Transform>();
    if (!t)
        return;
    Vec2 flat(direction.x, direction.z);
    const float length = flat.Length();
    // A zero direction would divide by zero, so it puts the point on the seat itself.
    flat = length > 1.1920929e-7f ? flat / length : Vec2(0.0f, 0.0f);
    DebugDraw::Instance().AddPoint(
        Vec3(t->trans_.x + flat.x * t->sca_.x, t->trans_.y, t->trans_.z + flat.y * t->sca_.z));
}
