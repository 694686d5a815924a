#include "Engine/Scripts/NPC/BenchBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Game/NPCManager.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (BenchBehaviour::RegisterVariables(VariableList{}), true);
}

BenchBehaviour::BenchBehaviour(ScriptComponent* owner) : Script(owner)
{}

BenchBehaviour::~BenchBehaviour() = default;

std::pair<Vec3, Vec3> BenchBehaviour::SeatPoints(int seat) const
{
    // Two seats side by side; a customer steps up from 1.7 units in front.
    const float x = seat == 0 ? -0.25f : 0.25f;
    const Vec4 seatPoint(x, 0.0f, -0.3f, 1.0f);
    const Vec4 approachPoint(x, 0.0f, -2.0f, 1.0f);
    const Transform* t = owner->owner->GetComponent<Transform>();
    if (!t)
        return {Vec3(seatPoint.x, seatPoint.y, seatPoint.z), Vec3(approachPoint.x, approachPoint.y, approachPoint.z)};
    const Mat4 world = Mat4::Translation(t->trans_) * t->GetRotationMatrix() * Mat4::Scale(t->sca_);
    const Vec4 s = world * seatPoint;
    const Vec4 a = world * approachPoint;
    return {Vec3(s.x, s.y, s.z), Vec3(a.x, a.y, a.z)};
}

// The points are taken once: a bench moved later keeps its old seats.
void BenchBehaviour::Start()
{
    const Handle bench = owner->owner->GetHandle();
    for (int seat = 0; seat < 2; ++seat)
    {
        const auto [seatPoint, approachPoint] = SeatPoints(seat);
        NPCManager::Instance().benches.emplace(bench, BenchRecord{seatPoint, approachPoint, false});
    }
}

void BenchBehaviour::Stop()
{
    NPCManager::Instance().benches.erase(owner->owner->GetHandle());
}
