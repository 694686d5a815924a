// The scripts whose own inspector code edits variables tell the undo manager
// through hooks (scripts sit below the editor); the hooks are installed here,
// before the entry point.
#include "Editor/Undo/UMRManager.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "Engine/Scripts/World/LevelChangeNotifier.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"

namespace
{
const bool scriptEditRecordersInstalled = [] {
    // Combo picks are undo steps of their own: never merged.
    ShopBehaviour2::onShopEdited = [](Handle entity, int before) {
        UMRManager::Instance().RecordDataAction<ShopBehaviour2, int>(entity, "Shop", before, false);
    };
    LevelChangeNotifier::onNotificationEdited = [](Handle entity, const std::string& before) {
        UMRManager::Instance().RecordDataAction<LevelChangeNotifier, std::string>(entity, "NotificationImage", before,
                                                                                  false);
    };
    DialogueBehaviour::onFlagEdited = [](Handle entity, const std::string& name, bool before) {
        UMRManager::Instance().RecordDataAction<DialogueBehaviour, bool>(entity, name, before, false);
    };
    DialogueBehaviour::onIndexEdited = [](Handle entity, const std::string& name, int before) {
        UMRManager::Instance().RecordDataAction<DialogueBehaviour, int>(entity, name, before, false);
    };
    return true;
}();
} // namespace
