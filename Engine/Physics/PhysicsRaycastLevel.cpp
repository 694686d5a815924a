#include "Engine/Core/Application.h"
#include "Engine/Physics/PhysicsWorld.h"

// The entity raycasts over the level the application runs.

std::vector<EntityRaycastHit> PhysicsWorld::RaycastEntities(const Vec3& origin, const Vec3& direction,
                                                            float maxDistance) const
{
    return RaycastLevel(Application::Instance().m_currentLevel, origin, direction, maxDistance, true);
}

std::vector<EntityRaycastHit> PhysicsWorld::RaycastCurrentLevel(const Vec3& origin, const Vec3& direction,
                                                                float maxDistance) const
{
    return RaycastLevel(Application::Instance().m_currentLevel, origin, direction, maxDistance, false);
}
