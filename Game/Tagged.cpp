/*
 * Turns tag names and child positions into entity pointers, resolving the stored handles afresh on
 * each call. A handle that no longer resolves gives null, or is left out of the list.
 */
#include "Game/Tagged.h"

#include <iterator>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/TagRegistry.h"

Entity* FirstTagged(const std::string& tag)
{
    TagRegistry& tags = TagRegistry::Instance();
    return tags.FindFirst(tags.GetTagIndex(tag)).Get<Entity>();
}

std::vector<Entity*> AllTagged(const std::string& tag)
{
    TagRegistry& tags = TagRegistry::Instance();
    std::vector<Entity*> found;
    const auto [first, last] = tags.tagMap.equal_range(tags.GetTagIndex(tag));
    for (auto it = first; it != last; ++it)
        if (Entity* entity = it->second.Get<Entity>())
            found.push_back(entity);
    return found;
}

Entity* ChildAt(Entity* parent, std::size_t i)
{
    HierarchyComponent* hierarchy = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
    // This check must precede the step below, since advancing an iterator past the end is
    // undefined.
    if (!hierarchy || i >= hierarchy->children.size())
        return nullptr;
    return std::next(hierarchy->children.begin(), static_cast<std::ptrdiff_t>(i))->Get<Entity>();
}
