/*
 * Switches a notice sprite on when the player's front entity enters the owner's collider and off
 * when it leaves. Start looks up the sprite and the player and subscribes both callbacks, and Stop
 * takes the same two subscriptions back. The entities are kept as handles and resolved again on
 * use, so one destroyed in between is skipped. DrawEditor lets the inspector pick the texture that
 * the next enter will apply.
 */
#include "Engine/Scripts/World/LevelChangeNotifier.h"

#include <imgui.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Menus/MenuControls.h"

HW_REGISTER_VARIABLES(LevelChangeNotifier,
                      HW_VARIABLE(NotificationImage, TypeCode::AssetName, VariableFlags::Marked | VariableFlags::Shown))

LevelChangeNotifier::LevelChangeNotifier(ScriptComponent* owner) : Script(owner)
{}

LevelChangeNotifier::~LevelChangeNotifier() = default;

void LevelChangeNotifier::Start()
{
    notice = Handle{};
    // The notice may live in another scene than the trigger, so the scenes are searched in order
    // and the first match ends the search.
    if (Level* level = Application::Instance().m_currentLevel)
        for (Scene& scene : level->scenes)
        {
            notice = scene.FindEntityByName("LevelChangeNotification");
            if (!notice.IsNull())
                break;
        }
    if (notice.IsNull())
        HW_LOG("LevelChangeNotifier: the level has no LevelChangeNotification sprite");
    Entity* entity = MenuControls::OwnEntity(*this);
    if (!entity)
        return;
    if (entity->scene)
        playerFront = entity->scene->FindEntityByName("PlayerFront");
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
    {
        collider->AddCallback(ColliderComponent::Enter, &LevelChangeNotifier::OnEnter, this);
        collider->AddCallback(ColliderComponent::Exit, &LevelChangeNotifier::OnExit, this);
    }
}

void LevelChangeNotifier::Stop()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    if (ColliderComponent* collider = entity ? entity->GetComponent<ColliderComponent>() : nullptr)
    {
        collider->RemoveCallback(ColliderComponent::Enter, &LevelChangeNotifier::OnEnter, this);
        collider->RemoveCallback(ColliderComponent::Exit, &LevelChangeNotifier::OnExit, this);
    }
}

namespace
{
// The notice sprite, while its entity lives.
UIRenderer* NoticeSprite(Handle notice)
{
    Entity* e = notice.Get<Entity>();
    return e ? e->GetComponent<UIRenderer>() : nullptr;
}

bool IsPlayerFront(const CEvent& event, Handle playerFront)
{
    // The null test comes first: if Start found no PlayerFront, playerFront may be null too, and
    // two null handles must not count as a match.
    return !event.other.IsNull() && event.other == playerFront && event.other.Get<Entity>();
}
} // namespace

void LevelChangeNotifier::OnEnter(const CEvent& event)
{
    if (!IsPlayerFront(event, playerFront))
        return;
    UIRenderer* sprite = NoticeSprite(notice);
    if (!sprite)
        return;
    sprite->m_active = true;
    // The texture is set on each enter, so a name changed since the last visit shows the next
    // time.
    sprite->SetTexture(NotificationImage);
}

void LevelChangeNotifier::OnExit(const CEvent& event)
{
    if (!IsPlayerFront(event, playerFront))
        return;
    if (UIRenderer* sprite = NoticeSprite(notice))
        sprite->m_active = false;
}

void LevelChangeNotifier::DrawEditor()
{
    const std::vector<std::string>& names = TextureManager::Instance().Names();
    // -1 stands for no match: an empty or unknown name leaves the combo without a selection.
    int shown = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!NotificationImage.empty() && names[i] == NotificationImage)
        {
            shown = static_cast<int>(i);
            break;
        }
    int chosen = shown;
    const std::string& joined = TextureManager::Instance().JoinedNames();
    if (names.empty())
        return;
    // Choosing the entry already shown is no edit, and the range test must pass before chosen
    // indexes names.
    if (!ImGui::Combo("Notification", &chosen, joined.c_str()) || chosen == shown || chosen < 0 ||
        chosen >= static_cast<int>(names.size()))
        return;
    // The old name is copied before it is overwritten, because the callback needs it to describe
    // the edit.
    const std::string before = NotificationImage;
    NotificationImage = names[static_cast<std::size_t>(chosen)];
    if (onNotificationEdited && owner && owner->owner)
        onNotificationEdited(owner->owner->GetHandle(), before);
}
