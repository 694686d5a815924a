/*
 * Lets tests work on levels read from real files, and undoes everything afterwards. SetUp has to
 * run before Load, since the level files are opened by relative path inside the copied folder.
 * Load and Empty note every level they create in one list, which TearDown destroys, so a test must
 * not destroy such a level itself.
 */
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "tests/support/EngineTables.h"
#include "tests/support/TempFolder.h"

// Runs each test in a fresh copy of tests/level/data (Data/Levels, Scenes,
// Archetypes and EntityTags), with the factory and tags loaded from it.
class LevelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        folder = std::make_unique<TempFolder>("level", TempFolder::Enter);
        // The data must be in place before LoadEngineTables reads from it.
        fs::copy(fs::path(HW_SOURCE_DIR) / "tests/level/data", folder->Path(), fs::copy_options::recursive);

        LoadEngineTables();
        // The log outlives a test: with 3 records already there, LogCount starts at index 3.
        logStart = ErrorLog::Instance().m_records.size();
    }

    void TearDown() override
    {
        for (Level* level : levels)
            level->Destroy();
        // The factory is shared by all tests, so documents left here would reach the next one.
        Factory::Instance().archetypeDocuments.clear();
        folder.reset();
    }

    Level* Load(const std::string& name)
    {
        XMLHandle file;
        file.Open("Data/Levels/" + name + ".xml", "Level", XMLFlags::Read);
        Level* level = Level::Create(name);
        // If the file does not open, the level is still listed and returned, just with no scenes
        // loaded.
        if (file)
            level->LoadScenes(file);
        levels.push_back(level);
        return level;
    }

    Level* Empty(const std::string& name)
    {
        Level* level = Level::Create(name);
        levels.push_back(level);
        return level;
    }

    static Entity* Find(Scene* scene, const std::string& name) { return scene->FindEntityByName(name).Get<Entity>(); }

    // Log records added since SetUp that contain text.
    int LogCount(const std::string& text) const
    {
        int n = 0;
        const auto& records = ErrorLog::Instance().m_records;
        for (std::size_t i = logStart; i < records.size(); ++i)
            if (records[i].m_message.find(text) != std::string::npos)
                ++n;
        return n;
    }

    std::unique_ptr<TempFolder> folder;
    std::vector<Level*> levels;
    std::size_t logStart = 0;
};
