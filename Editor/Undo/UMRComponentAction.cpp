/*
 * Holds the parts of the component undo action that do not depend on the component type, so its
 * template instances share one snapshot counter.
 */
#include "Editor/Undo/UMRComponentAction.h"

namespace ComponentActionDetail
{
int& Counter()
{
    static int counter = 0;
    return counter;
}

const std::string& Type()
{
    static const std::string type = "ComponentAction";
    return type;
}

bool Started(const Entity& entity)
{
    if (!entity.scene)
        return false;
    auto it = entity.scene->entities.find(entity.entityID);
    return it != entity.scene->entities.end() && it->second.state == EntityRecord::Started;
}
} // namespace ComponentActionDetail
