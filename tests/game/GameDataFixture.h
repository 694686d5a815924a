#pragma once
// Database tests run in a fresh working folder holding only the files a test
// writes, with every game database table emptied first.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/TagRegistry.h"
#include "Game/AIPreferences.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/support/TempFolder.h"

namespace GameData
{
// Every database and screen back to its state before start-up.
inline void ResetAll()
{
    FoodSystemDatabase::Clear();
    for (auto& list : LevelTracker::Thresholds())
        list.clear();
    GameController& game = GameController::Instance();
    for (LevelTracker& t : game.ShopLevels)
        t = LevelTracker{};
    game.Inventory.clear();
    game.UserRecipes.clear();
    game.Money = 15;
    game.Progression = 0;
    game.dialogueEnded = false;
    game.playEnabled = true;
    game.clockRunning = true;
    game.player = nullptr;
    game.guideMarker = nullptr;
    game.guideEntity = {};
    game.playerRef = {};

    DialogueSystem& d = DialogueSystem::Instance();
    d.categories.clear();
    d.categoryNames.clear();
    d.categoryNameChoices.clear();
    d.uiEntities.clear();
    d.imageRenderers.clear();
    d.dialogueText = d.personText = nullptr;
    d.prompt = d.portrait = nullptr;
    d.imageTransform = nullptr;
    d.dialogueIdle = d.enabled = true;
    d.skipNextConfirm = d.isOpen = d.justClosed = d.pendingOpen = false;
    d.requester = nullptr;
    d.currentCategory = d.currentSequence = d.currentLine = 0;

    ShopSystem& s = ShopSystem::Instance();
    s.ItemLists.clear();
    s.Shops.clear();
    s.ShopNames.clear();
    s.shopNameChoices.clear();
    s.BindUI();
    s.visibleItems.clear();
    s.isOpen = false;
    s.currentShop = -1;
    s.selectedItem = -1;
    s.scrollOffset = 0;
    s.cursor = 0;
    s.quantity = -1;
    s.notEnoughMoney = false;

    for (CustomerPreference& p : AIPreferences::Instance().entries)
        p = CustomerPreference{};
}

// Tag names the screens look up, at fixed positions for every test (clear
// of the ones the game controller's tests use).
inline void NameTags()
{
    const char* names[] = {"DialogueUI", "DialogueImage", "DialogueText", "ShopFeedback", "ShopUI", "ShopConfirmUI"};
    TagRegistry& tags = TagRegistry::Instance();
    for (std::size_t i = 0; i < std::size(names); ++i)
        tags.names[100 + i] = names[i];
    tags.ClearEntities();
}
} // namespace GameData

class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Factory::Instance().IsRegistered("Transform"))
            Factory::Instance().RegisterComponents();
        GameData::NameTags();
        GameData::ResetAll();
        folder = std::make_unique<TempFolder>("gamedata", TempFolder::Enter);
        logStart = ErrorLog::Instance().m_records.size();
    }
    void TearDown() override
    {
        GameData::ResetAll();
        folder.reset();
    }

    void Write(const std::string& path, const std::string& text) { WriteFile(folder->Path() / path, text); }

    std::size_t NewRecords() const { return ErrorLog::Instance().m_records.size() - logStart; }
    std::string LastRecord() const
    {
        const auto& r = ErrorLog::Instance().m_records;
        return r.empty() ? std::string() : r.back().m_message;
    }

    // Loads the shipped file of path (relative to the repository) from the
    // working folder, as the game does.
    void CopyShipped(const std::string& path)
    {
        namespace fs = std::filesystem;
        fs::create_directories((folder->Path() / path).parent_path());
        fs::copy_file(fs::path(HW_SOURCE_DIR) / path, folder->Path() / path);
    }

    std::unique_ptr<TempFolder> folder;
    std::size_t logStart = 0;
};
