#pragma once
// What the playthrough's steps look at in the level on screen: entities by
// name, the player's parts and their scripts, the prompt the player's front
// shows.
#include <functional>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

namespace Sight
{
// The entity of that name in the level on screen, or null.
inline Entity* Named(const std::string& name)
{
    const Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return nullptr;
    for (const Scene& scene : level->scenes)
        if (Entity* e = scene.FindEntityByName(name).Get<Entity>())
            return e;
    return nullptr;
}

template <class T>
T* ScriptOn(Entity* entity)
{
    return GameDetail::ScriptOf<T>(entity);
}

// The child of the player with that name.
inline Entity* PlayerChild(const char* name)
{
    Entity* player = GameController::Instance().player;
    for (const Handle& h : GameDetail::ChildrenOf(player))
        if (Entity* e = h.Get<Entity>(); e && e->name == name)
            return e;
    return nullptr;
}

// The prompt the player's front shows, with the picture of one place.
inline std::function<bool()> FrontPromptOf(const std::string& picture)
{
    return [picture] {
        const auto* front = ScriptOn<PlayerFrontBehaviour>(PlayerChild("PlayerFront"));
        Entity* sprite = front ? front->promptSprite.Get<Entity>() : nullptr;
        const UIRenderer* r = sprite ? sprite->GetComponent<UIRenderer>() : nullptr;
        return r && r->m_active && r->m_textureName == picture;
    };
}
} // namespace Sight
