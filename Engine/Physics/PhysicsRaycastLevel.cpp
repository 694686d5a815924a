/*
 * Picks the level and the UI rule for RaycastLevel: one query takes LevelInUse() and leaves out
 * entities with a UIRenderer, the other takes the application's m_currentLevel and keeps them;
 * both just return its hit list.
 */
#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Physics/PhysicsWorld.h"

// The entity raycasts over the level in use.

std::vector<EntityRaycastHit> PhysicsWorld::RaycastEntities(const Vec3& origin, const Vec3& direction,
                                                            float maxDistance) const
{
    return RaycastLevel(LevelInUse(), origin, direction, maxDistance, true);
}

std::vector<EntityRaycastHit> PhysicsWorld::RaycastCurrentLevel(const Vec3& origin, const Vec3& direction,
                                                                float maxDistance) const
{
    return RaycastLevel(Application::Instance().m_currentLevel, origin, direction, maxDistance, false);
}
