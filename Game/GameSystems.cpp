/*
 * Hands the application a table of four function pointers and forwards each hook to the game's
 * singletons. No state is kept here, so what this code decides is which systems run in which hook,
 * and in what order.
 */
#include "Game/GameSystems.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Registration/AssetPaths.h"
#include "Game/AIPreferences.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/PatrolPaths.h"
#include "Game/Progression.h"
#include "Game/ShopSystem/ShopSystem.h"

namespace GameSystems
{
namespace
{
void LoadDatabases()
{
    // The shop trackers' threshold table exists before the food database fills it.
    LevelTracker::Thresholds();
    GameController::Instance().LoadFoodSystem();
    DialogueSystem::Instance().LoadDatabase();
    ShopSystem::Instance().Load();
    PatrolPaths::Instance().Load();
}

void SystemsReady()
{
    GameController::Instance().playEnabled = true;
    GameController::Instance().LoadDeveloperKeys();
    XMLHandle preferences;
    // A file that cannot be opened is not fatal: the failure is logged and start-up goes on
    // without loading any preferences.
    if (preferences.Open(DataFolder + "AI/AIPreferences.xml", "AIPreferences", XMLFlags::Read))
        AIPreferences::Instance().Load(preferences);
    else
        HW_LOG("Data/AI/AIPreferences.xml not found: customers have no taste preferences");
}

void FrameDrawn()
{
    DialogueSystem::Instance().Update();
    Progression::Update();
}
} // namespace

void BindLevelScreens()
{
    DialogueSystem::Instance().BindUI();
    ShopSystem::Instance().BindUI();
}

void Install()
{
    // The initialisers are positional, so their order must follow the members of the hook
    // structure, with the level screens before the frame hook.
    Application::game = {&LoadDatabases, &SystemsReady, &BindLevelScreens, &FrameDrawn};
}
} // namespace GameSystems
