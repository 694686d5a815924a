#pragma once
// Small helpers shared by the game controller's source files: tagged entities
// looked up once per tag name, scripts and components of entities that may be
// missing, and the one-shot sound call. Main thread.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"

class FoodBehaviour;
class Scene;
struct FoodRating;
class UIRenderer;

namespace GameDetail
{
inline Entity* EntityOf(Handle h)
{
    return h.Get<Entity>();
}

template <class T>
T* ComponentOf(Entity* e)
{
    return e ? e->GetComponent<T>() : nullptr;
}

// The entity's component of type T, created when it has none (without
// taking a second reference to an existing one).
template <class T>
T* Ensure(Entity* e)
{
    if (!e)
        return nullptr;
    if (T* existing = e->GetComponent<T>())
        return existing;
    return e->AddComponent<T>();
}

template <class T>
T* ScriptOf(Entity* e)
{
    ScriptComponent* scripts = ComponentOf<ScriptComponent>(e);
    return scripts ? scripts->GetScript<T>() : nullptr;
}

// The children of an entity in list order; empty without a hierarchy.
const std::list<Handle>& ChildrenOf(Entity* e);
// The i-th child's entity, or null when there are not that many.
Entity* ChildAt(Entity* e, std::size_t i);

// A tag whose index is looked up when the object is made (keep it in a
// function-local static, so the lookup runs once per run).
struct Tag
{
    explicit Tag(const char* name);
    // The first live entity carrying the tag, or null.
    Entity* First() const;
    // Every live entity carrying the tag, in registration order.
    std::vector<Entity*> All() const;
    std::int32_t index;
};

// m_active of the entity's UIRenderer or FontComponent, when it has one.
void SetUIActive(Entity* e, bool visible);
void SetFontActive(Entity* e, bool visible);
// Shows or hides the first entity of a tag (its UIRenderer).
void ShowTagged(const Tag& tag, bool visible);

// Puts a texture of the texture folder on the renderer. A name the
// texture manager does not hold leaves the picture unchanged and is
// logged; false then.
bool SetPicture(UIRenderer* renderer, const std::string& textureName);

// A picture name with its ".dds" replaced by a suffix ("Dish.dds" with
// "_RIGHT.dds" gives "Dish_RIGHT.dds"); a name without the extension keeps
// all of its characters.
std::string PictureWithSuffix(std::string name, const std::string& suffix);

// Plays a sound once (sound indices come from AudioManager::GetSoundIndex).
void PlayOnce(int sound, float volume, std::uint8_t group = 2);

// Kitchen: a new entity from an archetype in the player's scene (null
// without a player); a cooking piece takes the timing and colour of its
// food base under a cooking method; the barbecue fire lights.
Entity* SpawnInPlayersScene(const std::string& archetype, Entity* player);
// A new entity from an archetype in the scene; null (and nothing created)
// for a name the archetype catalogue does not hold or a missing scene.
Entity* SpawnArchetype(const std::string& archetype, Scene* scene);
void GiveRating(FoodBehaviour* food, const FoodRating& rating);
void SetFireLights(bool on);

// Destroys an entity through its scene, when it is still live.
void Destroy(Handle h);
// Switches the entity's collider off, then destroys it.
void DestroyWithoutCollider(Handle h);
} // namespace GameDetail
