#pragma once

#include <string>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;
class UIRenderer;

// While the player's front trigger stands in the area, the level's
// "LevelChangeNotification" sprite shows NotificationImage.
class LevelChangeNotifier : public Script
{
    HW_REFLECTED_SCRIPT(LevelChangeNotifier)

public:
    explicit LevelChangeNotifier(ScriptComponent* owner);
    ~LevelChangeNotifier() override;

    void Start() override;
    void Stop() override;
    void DrawEditor() override;

    void OnEnter(const CEvent& event);
    void OnExit(const CEvent& event);

    // Told when the inspector's "Notification" combo changes
    // NotificationImage, with the entity and the name before; the editor's
    // undo installs it.
    static inline void (*onNotificationEdited)(Handle entity, const std::string& before) = nullptr;

    // Reflected variables, saved under these names.
    std::string NotificationImage = "";

    Handle playerFront;
    Handle notice; // the entity drawing the notice
};
