#include "Editor/Editor.h"
#include "Engine/Core/Application.h"
#include "Engine/Physics/PhysicsWorld.h"

// The entity raycasts over the level in use.

std::vector<EntityRaycastHit> PhysicsWorld::RaycastEntities(const Vec3& origin, const Vec3& direction,
                                                            float maxDistance) const
{
    // While editing, the edited level; without one (the game build) the running level.
    const Editor& editor = Editor::Instance();
    const Level* level = editor.IsEditMode() && editor.editedLevel ? editor.editedLevel
                                                                    : Application::Instance().m_currentLevel;
    return RaycastLevel(level, origin, direction, maxDistance, true);
}

std::vector<EntityRaycastHit> PhysicsWorld::RaycastCurrentLevel(const Vec3& origin, const Vec3& direction,
                                                                float maxDistance) const
{
    return RaycastLevel(Application::Instance().m_currentLevel, origin, direction, maxDistance, false);
}
