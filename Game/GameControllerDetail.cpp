/*
 * Looks up tagged entities, components and children and acts on them, treating a missing entity or
 * component mostly as nothing to do. A Tag turns a name into a registry index once, First and All
 * resolve that index to live entities, and the visibility helpers take the result without a null
 * check by the caller. Textures and archetypes are looked up before use, so an unknown name
 * changes nothing. Destruction goes through the scene that owns the entity.
 */
#include "Game/GameControllerDetail.h"

#include <iterator>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"

namespace GameDetail
{
const std::list<Handle>& ChildrenOf(Entity* e)
{
    // One shared empty list lets the function return a reference even without a hierarchy.
    // Otherwise the caller gets the live list, which changes when children are added or destroyed.
    static const std::list<Handle> none;
    const HierarchyComponent* h = ComponentOf<HierarchyComponent>(e);
    return h ? h->children : none;
}

Entity* ChildAt(Entity* e, std::size_t i)
{
    const std::list<Handle>& children = ChildrenOf(e);
    // The check must come first, as stepping a list iterator past the end is undefined.
    if (i >= children.size())
        return nullptr;
    return std::next(children.begin(), static_cast<std::ptrdiff_t>(i))->Get<Entity>();
}

Tag::Tag(const char* name) : index(TagRegistry::Instance().GetTagIndex(name))
{}

Entity* Tag::First() const
{
    return TagRegistry::Instance().FindFirst(index).Get<Entity>();
}

std::vector<Entity*> Tag::All() const
{
    std::vector<Entity*> entities;
    // Handles that no longer resolve are skipped, and the result is a separate vector, so a loop
    // over it does not walk the registry itself.
    auto [first, last] = TagRegistry::Instance().tagMap.equal_range(index);
    for (auto it = first; it != last; ++it)
        if (Entity* e = it->second.Get<Entity>())
            entities.push_back(e);
    return entities;
}

void SetUIActive(Entity* e, bool visible)
{
    if (UIRenderer* r = ComponentOf<UIRenderer>(e))
        r->m_active = visible;
}

void SetFontActive(Entity* e, bool visible)
{
    if (FontComponent* f = ComponentOf<FontComponent>(e))
        f->m_active = visible;
}

void ShowTagged(const Tag& tag, bool visible)
{
    SetUIActive(tag.First(), visible);
}

bool SetPicture(UIRenderer* renderer, const std::string& textureName)
{
    if (!renderer)
        return false;
    const GLuint* id = TextureManager::Instance().FindTexture(textureName);
    if (!id)
    {
        HW_LOG("No texture named \"" + textureName + "\"; the picture stays");
        return false;
    }
    // The texture id and its name are changed together, so the renderer's name keeps matching what
    // it draws.
    renderer->texture = *id;
    renderer->m_textureName = textureName;
    return true;
}

std::string PictureWithSuffix(std::string name, const std::string& suffix)
{
    static const std::string extension = ".dds";
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than four characters.
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
    return name + suffix;
}

void PlayOnce(int sound, float volume, std::uint8_t group)
{
    AudioManager::Instance().PlaySound(group, static_cast<std::uint8_t>(sound), volume, 0);
}

Entity* SpawnInPlayersScene(const std::string& archetype, Entity* player)
{
    return player ? SpawnArchetype(archetype, player->scene) : nullptr;
}

Entity* SpawnArchetype(const std::string& archetype, Scene* scene)
{
    Factory& factory = Factory::Instance();
    // An unknown name would give an empty entity that nothing can use.
    if (!scene || !factory.GetArchetypeDocument(archetype))
        return nullptr;
    return EntityOf(factory.CreateFromArchetype(archetype, *scene));
}

void GiveRating(FoodBehaviour* food, const FoodRating& rating)
{
    // The food pointer is used unchecked, so callers must pass a live component.
    food->perfectCookingDuration = rating.PerfectTime;
    food->chaoTahDuration = rating.ChaotahTime;
    food->perfectCookedColor = Vec3(rating.PerfectColor[0], rating.PerfectColor[1], rating.PerfectColor[2]);
}

void SetFireLights(bool on)
{
    static const Tag fireLight("BBQFireLight");
    for (Entity* e : fireLight.All())
        if (LightComponent* light = e->GetComponent<LightComponent>())
            light->light.isActive = on;
}

void Destroy(Handle h)
{
    Entity* e = h.Get<Entity>();
    // A handle whose entity is already gone does nothing here, so destroying twice is harmless.
    if (e && e->scene)
        e->scene->DestroyEntity(h);
}

void DestroyWithoutCollider(Handle h)
{
    if (ColliderComponent* c = ComponentOf<ColliderComponent>(EntityOf(h)))
        c->active = false;
    Destroy(h);
}
} // namespace GameDetail
