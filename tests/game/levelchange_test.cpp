/*
 * Checks how GameController::ChangeLevel prepares the next level and how
 * Application::PerformLevelChange then makes it current. ChangeLevel builds the new level at once
 * and leaves it pending, so a second call in the same frame has to throw the first one away. Small
 * level files written by the tests give each level one tagged entity, and the tag registry shows
 * whose entities are alive.
 */
#include <gtest/gtest.h>

#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "tests/game/DayFixture.h"

namespace
{
// A level with one scene holding one entity named `name` and tagged `tag`.
void WriteLevel(const std::string& level, const std::string& name, const std::string& tag)
{
    // The level file names a scene Main, whose content is read from a second file called after the
    // level and the scene.
    WriteFile("Data/Levels/" + level + ".xml", "<Level><Main /></Level>");
    WriteFile("Data/Scenes/" + level + "_Main.xml",
              "<Scene Name=\"Main\"><Entity EntityID=\"1\" Name=\"" + name + "\"><Tags><Tag Value=\"" + tag +
                  "\" /></Tags><ComponentList><Transform /></ComponentList></Entity></Scene>");
}

Entity* FirstOf(const char* tag)
{
    TagRegistry& tags = TagRegistry::Instance();
    return tags.FindFirst(tags.GetTagIndex(tag)).Get<Entity>();
}
} // namespace

class LevelChangeTest : public DayFixture
{};

TEST_F(LevelChangeTest, TwoChangesInOneFrameSwitchToTheSecond)
{
    WriteLevel("Exterior", "Sign", "Clock");
    WriteLevel("ExteriorZone1", "Bench", "Clock");
    Make({"EndDayNotice"}); // only the old level uses this tag
    GameController& game = GameController::Instance();
    // This entity stands in for pointers into the old level. They are compared by address only.
    TestEntity stale;
    game.player = game.stove = game.recipeInfo = stale.entity;
    game.cookingResult = stale.entity; // the Interior's start sets this one again
    game.cookingActive = true;
    game.cookingTime = 12.0f;
    game.playEnabled = false;

    game.ChangeLevel("Exterior");
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    Entity* first = FirstOf("Clock");
    ASSERT_NE(first, nullptr);
    // A handle is kept because the second change destroys this entity: the handle then yields
    // null, where the plain pointer would dangle.
    const Handle firstHandle = first->GetHandle();
    EXPECT_EQ(game.previousLevelName, "Interior");

    game.ChangeLevel("ExteriorZone1");
    Application& app = Application::Instance();
    // Interior is still the level being left, so the discarded Exterior must not be recorded as
    // the previous one.
    EXPECT_EQ(game.previousLevelName, "Interior");
    ASSERT_NE(app.m_pendingLevel, nullptr);
    EXPECT_EQ(app.m_pendingLevel->name, "ExteriorZone1");
    EXPECT_EQ(firstHandle.Get<Entity>(), nullptr); // the replaced level is gone
    EXPECT_EQ(FirstOf("EndDayNotice"), nullptr);
    ASSERT_NE(FirstOf("Clock"), nullptr);
    EXPECT_EQ(FirstOf("Clock")->name, "Bench");
    EXPECT_FALSE(game.cookingActive);
    EXPECT_EQ(game.cookingTime, 0.0f);
    EXPECT_TRUE(game.playEnabled);
    EXPECT_EQ(game.player, nullptr);
    EXPECT_EQ(game.stove, nullptr);
    EXPECT_EQ(game.recipeInfo, nullptr);
    EXPECT_EQ(game.cookingResult, stale.entity);
    // ChangeLevel leaves this pointer alone, so it is cleared here before the local entity it
    // points to goes away.
    game.cookingResult = nullptr;

    app.PerformLevelChange();
    ASSERT_NE(app.m_currentLevel, nullptr);
    EXPECT_EQ(app.m_currentLevel->name, "ExteriorZone1");
    EXPECT_EQ(app.m_pendingLevel, nullptr);
    // The fixture's pointer has to follow the switch to the level that is now current.
    level = app.m_currentLevel;
}

TEST_F(LevelChangeTest, AMissingLevelFileLeavesEmptyRegistries)
{
    Make({"Clock"});
    GameController& game = GameController::Instance();
    // A level without a file still becomes pending, but with no scenes. The old level's tags and
    // colliders must be gone all the same.
    game.ChangeLevel("Nowhere");
    EXPECT_TRUE(TagRegistry::Instance().tagMap.empty());
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_TRUE(Application::Instance().m_pendingLevel->scenes.empty());
}
