#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Game/GameController.h"
#include "Game/GameSystems.h"

void GameController::ClearLevelRegistries()
{
    LightRegistry::Instance().Clear();
    TagRegistry::Instance().ClearEntities();
    PhysicsWorld::Instance().ClearColliders();
}

void GameController::ChangeLevel(std::string levelName)
{
    Application& app = Application::Instance();
    previousLevelName = app.m_currentLevel ? app.m_currentLevel->name : std::string();
    cookingActive = false;
    cookingTime = 0.0f;
    playEnabled = true;
    // Cleared before the new level is built: its scripts store the player
    // and the stove flame again while they are created.
    for (Entity** cached : {&player, &stoveFlame, &heldPlate, &rightHand, &leftHand, &choppingTable, &stove, &bbqTable,
                            &ingredientsTable, &recipeInfo})
        *cached = nullptr;

    ClearLevelRegistries();

    // Built completely now, started when it becomes current.
    app.SetPendingLevel(Application::BuildLevel(levelName));

    GameSystems::BindLevelScreens();
}
