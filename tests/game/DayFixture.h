#pragma once
// A temporary working folder with the game's tag table, a small food
// database, and a current level ("Interior" unless a test says otherwise)
// whose scene entities the test tags itself. Everything global it sets is
// put back afterwards.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "tests/game/GameFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEntity.h"

class DayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempFolder>("game", TempFolder::Enter);
        Factory::Instance().RegisterComponents();
        SetTagNames();
        TagRegistry::Instance().ClearEntities();
        FillFoodDatabase();
        logStart = ErrorLog::Instance().m_records.size();
        Application::Instance().m_currentLevel = level = Level::Create("Interior");
        scene = level->AddScene("Main");
    }

    void TearDown() override
    {
        Application& app = Application::Instance();
        if (app.m_pendingLevel && app.m_pendingLevel != app.m_currentLevel)
            app.m_pendingLevel->Destroy();
        if (app.m_currentLevel)
            app.m_currentLevel->Destroy();
        app.m_currentLevel = app.m_pendingLevel = nullptr;
        app.m_changeLevel = false;
        TagRegistry::Instance().ClearEntities();
        FoodSystemDatabase::Clear();
        folder.reset();
    }

    // The game fixture's tags at its positions (the game keeps the indices it
    // looked up once), then the ones the day, town and menu code use.
    static void SetTagNames()
    {
        TagRegistry& tags = TagRegistry::Instance();
        std::size_t i = 0;
        for (const char* tag : GameTestData::Tags)
            tags.names[i++] = tag;
        // The rest go to free slots from the end, leaving other tests' names alone.
        std::size_t free = TagRegistry::TagCount;
        for (const char* tag :
             {"EndDaySummary", "EndDayNotice", "TownLevel1", "TownLevel2", "TownLevel3", "TownLevel4", "TownLevel5",
              "Persistent", "MeatShop", "RecipeShelfMenu", "RecipeInfo", "FridgeMenu", "Button"})
        {
            if (tags.GetTagIndex(tag) != TagRegistry::TagCount)
                continue;
            while (free > i && tags.names[free - 1] != TagRegistry::UnusedName(static_cast<std::int32_t>(free - 1)) &&
                   !tags.names[free - 1].empty())
                --free;
            tags.names[--free] = tag;
        }
    }

    // An entity of the current level's scene carrying the given tags.
    Entity* Make(std::initializer_list<const char*> tags = {})
    {
        Handle handle = scene->CreateEntity();
        Entity* entity = handle.Get<Entity>();
        entity->scene = scene;
        for (const char* tag : tags)
            TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex(tag), handle);
        return entity;
    }

    // Log records since SetUp containing text.
    int LogCount(const std::string& text = "") const
    {
        int n = 0;
        const auto& records = ErrorLog::Instance().m_records;
        for (std::size_t i = logStart; i < records.size(); ++i)
            n += records[i].m_message.find(text) != std::string::npos;
        return n;
    }

    static int Recipe(const std::string& name) { return RecipePosition(name); }

    // Whether the handler is still subscribed to TransitionEvent.
    static bool Subscribed(void (GameController::*handler)(const TransitionEvent&), GameController* game)
    {
        using Handler = EventHandler<TransitionEvent>;
        return Handler::Instance().IsSubscribed(
            Handler::EventFunctor::ClassFunction<GameController>(handler, game).GetKey());
    }

    static FIDWithRating Key(int food, int rating)
    {
        FIDWithRating key;
        key.FID = FoodSystemDatabase::FoodIDs()[static_cast<std::size_t>(food)];
        key.Rating = rating;
        return key;
    }

    // Foods: 0 Onion, 1 Chicken, 2 Sliced Onion, 3 StirFry Chicken.
    static void FillFoodDatabase()
    {
        using namespace FoodSystemDatabase;
        FoodBases() = {"Onion", "Chicken", "Fish"};
        FoodPreps() = {"None", "Sliced", "Skewered"};
        CookingMethods() = {"None", "StirFry", "BBQ"};
        Dimensions() = {"Sweet", "Salty", "Spicy"};
        FoodIDs() = {FoodID{0, 0, 0, "Onion", 1}, FoodID{1, 0, 0, "Chicken", 1}, FoodID{0, 1, 0, "SlicedOnion", 1},
                     FoodID{1, 0, 1, "StirFryChicken", 1}};
        FoodIDNames() = {"Onion", "Chicken", "Sliced Onion", "StirFry Chicken"};
        Recipes().clear();
        for (const char* name :
             {"Empty", "SFryOnionChicken", "MincedChickenWithOnions", "SweetSourMincedChicken", "PimbrelDelight",
              "GingerFish", "SweetSourFish", "ChickenSkewer", "BeefSkewer", "SpringOnionGingerChicken", "DoubleMeat"})
        {
            ::Recipe recipe;
            recipe.Name = name;
            recipe.ShelfIconTexture = std::string(name) + ".dds";
            Recipes().push_back(recipe);
        }
        RecipeNames().clear();
        for (const ::Recipe& recipe : Recipes())
            RecipeNames().push_back(recipe.Name);
    }

    std::unique_ptr<TempFolder> folder;
    std::size_t logStart = 0;
    Level* level = nullptr;
    Scene* scene = nullptr;
};
