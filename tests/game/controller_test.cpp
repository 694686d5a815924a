/*
 * Checks a new game controller's starting values and the calls that show or hide parts of the HUD.
 * The tests build small trees of tagged entities, call the controller, then read active flags,
 * texture names and label texts back from the components. Apart from the first test and the static
 * money feedback call, they work on the controller returned by Game(), so a value set midway, such
 * as the day count, decides what the next call does.
 */
#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "tests/game/GameFixture.h"

using namespace GameTestData;

namespace
{
using ControllerTest = GameTest;

TEST_F(ControllerTest, StartsWithTheInitialValuesOfAPlayThrough)
{
    // A locally built controller is read here, not the one from Game(), so values set by the
    // fixture or another test cannot show up in these checks.
    const GameController fresh;
    EXPECT_EQ(fresh.DaysPassed, 1);
    EXPECT_EQ(fresh.Money, 15);
    EXPECT_EQ(fresh.townLevel, 1);
    EXPECT_EQ(fresh.pendingTownLevel, 1);
    EXPECT_FLOAT_EQ(fresh.maxHearts, 3.0f);
    EXPECT_FLOAT_EQ(fresh.hearts, 3.0f);
    EXPECT_EQ(fresh.hour, 6);
    EXPECT_EQ(fresh.minute, 0);
    EXPECT_TRUE(fresh.clockRunning);
    EXPECT_EQ(fresh.weekday, "Sunday");
    EXPECT_TRUE(fresh.playEnabled);
    EXPECT_FALSE(fresh.fading);
    EXPECT_EQ(fresh.maxSkewerPieces, 4);
    EXPECT_FLOAT_EQ(fresh.fadeSpeed, 2.0f);
    EXPECT_TRUE(fresh.cutsceneShowing);
    EXPECT_FLOAT_EQ(fresh.creditsDuration, 30.0f);
    EXPECT_FLOAT_EQ(fresh.victoryHoldTime, 3.0f);
    EXPECT_FLOAT_EQ(fresh.glowSpinSpeed, 40.0f);
    EXPECT_TRUE(fresh.objectiveSeen);
    EXPECT_EQ(fresh.Progression, 0u);
    EXPECT_TRUE(fresh.Inventory.empty() && fresh.UserRecipes.empty() && fresh.stationCameras.empty());
    EXPECT_EQ(fresh.player, nullptr);
    EXPECT_EQ(fresh.currentDish.FinalStats.size(), 3u) << "one zero per taste dimension known when made";
    // Each shop tracker starts with a null threshold table, so code that levels a shop up needs
    // the table assigned first.
    for (const LevelTracker& t : fresh.ShopLevels)
    {
        EXPECT_EQ(t.Level, 1u);
        EXPECT_EQ(t.Exp, 0u);
        EXPECT_EQ(t.thresholds, nullptr);
    }
    EXPECT_EQ(fresh.choppingTool, HandTools::Empty);
}

TEST_F(ControllerTest, HudSwitchesTouchTheTaggedEntitiesAndTheirChildren)
{
    GameController& game = Game();
    Entity* bar = Make("HeartBar", {"HeartBar"});
    bar->AddComponent<UIRenderer>();
    Entity* heart = Make("Heart");
    heart->AddComponent<UIRenderer>();
    // The bar and the clock are built alike, a tagged parent with one child, but the switch treats
    // them differently: hiding the HUD reaches only the child of the bar, while the clock loses
    // its own sprite and its child's text.
    Adopt(bar, heart);
    Entity* clock = Make("Clock", {"Clock"});
    clock->AddComponent<UIRenderer>();
    Entity* clockText = Make("ClockText");
    clockText->AddComponent<FontComponent>();
    Adopt(clock, clockText);
    Entity* message = Make("Message", {"Message"});
    Entity* panel = Make("Panel");
    panel->AddComponent<UIRenderer>();
    Adopt(message, panel);

    game.ShowHUD(false);
    EXPECT_FALSE(heart->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(bar->GetComponent<UIRenderer>()->m_active) << "the bar's own sprite is left alone";
    EXPECT_FALSE(clock->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(clockText->GetComponent<FontComponent>()->m_active);

    // Switched off by hand so that the two calls below can be told apart: on day 1 the request to
    // show is ignored, on day 2 the same request turns the panel on.
    panel->GetComponent<UIRenderer>()->m_active = false;
    game.ShowMessage(true);
    EXPECT_FALSE(panel->GetComponent<UIRenderer>()->m_active) << "not on the first day";
    game.DaysPassed = 2;
    game.ShowMessage(true);
    EXPECT_TRUE(panel->GetComponent<UIRenderer>()->m_active);
}

TEST_F(ControllerTest, RecipeTimerPictureComesFromTheShelfIcon)
{
    GameController& game = Game();
    Entity* bg = Make("TimerBG", {"RecipeTimerBG"});
    UIRenderer* picture = bg->AddComponent<UIRenderer>();
    Entity* first = Make("First");
    first->AddComponent<UIRenderer>()->m_active = false;
    Adopt(bg, first);
    // The picture's name is built from the shelf icon: the four characters of the extension go and
    // "_RIGHT.dds" is appended, so "Dish.dds" becomes "Dish_RIGHT.dds". Registering that name with
    // id 41 lets the lookup succeed.
    KnowTexture("Dish_RIGHT.dds", 41);

    Recipe recipe;
    recipe.ShelfIconTexture = "Dish.dds";
    game.ShowRecipeTimer(false, recipe);
    EXPECT_TRUE(picture->m_textureName.empty());
    game.ShowRecipeTimer(true, recipe);
    EXPECT_EQ(picture->m_textureName, "Dish_RIGHT.dds");
    EXPECT_EQ(picture->texture, 41u);
    EXPECT_TRUE(first->GetComponent<UIRenderer>()->m_active);

    // Names shorter than the extension, or without it, never throw.
    const std::size_t logBefore = NewLog().size();
    for (const char* name : {"", "a", ".dd", "Dish"})
    {
        recipe.ShelfIconTexture = name;
        game.ShowRecipeTimer(true, recipe);
        // An unknown name leaves the previous picture in place, so the timer keeps its last valid
        // texture.
        EXPECT_EQ(picture->m_textureName, "Dish_RIGHT.dds") << name;
    }
    EXPECT_EQ(NewLog().size(), logBefore + 3) << "one record per unknown picture; \"Dish\" names the known one";
}

TEST_F(ControllerTest, MoneyLabelOnlyWhileTheMoneyDisplayShows)
{
    Level* level = Level::Create("FeedbackTest");
    Scene* scn2 = level->AddScene("Scn2");
    Application& app = Application::Instance();
    // The application outlives this test, so its current level is remembered here and put back
    // before the temporary level is destroyed; otherwise it would keep pointing at a level that is
    // gone.
    Level* previous = app.m_currentLevel;
    app.m_currentLevel = level;

    Entity* money = Make("Money", {"MoneyUI"});
    UIRenderer* display = money->AddComponent<UIRenderer>();
    display->m_active = false;
    GameController::ShowMoneyFeedback(25);
    // With the money display inactive the call creates nothing at all, not even a hidden label.
    EXPECT_EQ(scn2->EntityCount(), 0u);

    display->m_active = true;
    GameController::ShowMoneyFeedback(-5);
    ASSERT_EQ(scn2->EntityCount(), 2u);
    Entity* label = scn2->FindEntityByName("Label").Get<Entity>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<FontComponent>()->m_text, "+$-5");

    app.m_currentLevel = previous;
    level->Destroy();
}
} // namespace
