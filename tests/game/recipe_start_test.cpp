/*
 * Starts recipes in the kitchen and checks the state a new dish begins with: foods laid out on the
 * ingredients table, the player moved into place, counters reset and the barbecue light set. A
 * second fixture adds the countdown display, which either starts with the recipe or waits for the
 * tutorial. In the waiting case control passes from StartRecipe to Progression::RunStep, and the
 * player can move again once the countdown's updates have run out.
 */
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Game/Progression.h"
#include "tests/game/KitchenFixture.h"

namespace
{
using RecipeStartTest = CookingTest;

TEST_F(RecipeStartTest, StartRecipeLaysOutTheIngredientsAndStartsTheDish)
{
    GameController& game = Game();
    // The player starts away from the cooking spot with a distinct height. StartRecipe sets x and
    // z to 0 and -82 but has to keep y, as the checks below show.
    game.player->GetComponent<Transform>()->trans_ = Vec3(5.0f, 101.5f, 7.0f);
    game.cookingTime = 9.0f;
    const Recipe recipe = FoodSystemDatabase::Recipes()[1]; // raw onion, raw chicken
    game.StartRecipe(recipe);

    EXPECT_FLOAT_EQ(game.hearts, 2.0f);
    ASSERT_EQ(game.tableFoods.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        Entity* food = game.tableFoods[i].Get<Entity>();
        ASSERT_NE(food, nullptr);
        // Each food takes the position of the table slot with the same index, so the order of the
        // recipe's inputs decides who lies where.
        EXPECT_FLOAT_EQ(food->GetComponent<Transform>()->trans_.x, 100.0f + static_cast<float>(i));
        const FoodBehaviour* behaviour = Script<FoodBehaviour>(food);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->foodItem.Archetype, i == 0 ? "Onion" : "Chicken");
        const RigidBodyComponent* body = food->GetComponent<RigidBodyComponent>();
        // All three axes are locked, so physics cannot shift the food from its slot.
        EXPECT_TRUE(body->LockX && body->LockY && body->LockZ);
        const auto& entries = food->GetComponent<ScriptComponent>()->Scripts();
        const int hover = ScriptRegistry::GetID("AlphaWhenHandsHover");
        ASSERT_EQ(entries.count(hover), 1u);
        EXPECT_EQ(entries.at(hover).state, ScriptComponent::StateLive) << "started at once, and only once";
    }
    EXPECT_EQ(Script<InteriorInventory>(game.ingredientsTable)->slots.size(), 2u);
    const Vec3 at = game.player->GetComponent<Transform>()->trans_;
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 101.5f);
    EXPECT_FLOAT_EQ(at.z, -82.0f);
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_EQ(game.currentRecipe.Name, "SFryOnionChicken");
    EXPECT_EQ(game.currentDish.FinalStats.size(), 3u);
    EXPECT_TRUE(game.cookingActive);
    // The clock stands still while a dish is being cooked; rating the dish or closing its result
    // sets it running again.
    EXPECT_FALSE(game.clockRunning);
    EXPECT_FLOAT_EQ(game.cookingTime, 0.0f);
    EXPECT_FALSE(game.bbqRecipe);
}

TEST_F(RecipeStartTest, TooManyInputsSpawnNothingAndSkewerRecipesLightTheFire)
{
    GameController& game = Game();
    Entity* fire = Make("Fire", {"BBQFireLight"});
    LightComponent* light = fire->AddComponent<LightComponent>();
    light->light.isActive = false;

    Recipe big = FoodSystemDatabase::Recipes()[1];
    // Seven inputs are more than StartRecipe will lay out. It spawns none of them rather than the
    // first few, yet the hearts are still set.
    big.Inputs = {0, 1, 0, 1, 0, 1, 0};
    game.StartRecipe(big);
    EXPECT_TRUE(game.tableFoods.empty());
    EXPECT_FLOAT_EQ(game.hearts, 2.0f);
    EXPECT_FALSE(light->light.isActive);

    // The same controller must be able to start a valid recipe after the refused one.
    game.StartRecipe(FoodSystemDatabase::Recipes()[2]); // ChickenSkewer
    EXPECT_TRUE(game.bbqRecipe);
    EXPECT_TRUE(light->light.isActive);
    EXPECT_EQ(game.tableFoods.size(), 1u) << "the earlier table foods were cleared";
}

TEST_F(RecipeStartTest, ADishStartsWithNoBarbecueErrorOrSkewersCarriedOver)
{
    GameController& game = Game();
    // What a rated stir-fry leaves behind: its score, and counters of a skewer dish.
    game.dishScore = 0.8f;
    game.skewerCount = 2;
    game.skewersFinished = 1;
    game.StartRecipe(FoodSystemDatabase::Recipes()[2]); // ChickenSkewer
    // RateBBQ reads dishScore as the summed error, so a leftover 0.8 would cost a flawless skewer
    // dish most of its score: 1 - 0.8 leaves 0.2.
    EXPECT_EQ(game.dishScore, 0.0f);
    EXPECT_EQ(game.skewerCount, 0);
    EXPECT_EQ(game.skewersFinished, 0);
}

// The countdown panel a recipe start drives, hidden until it counts.
class RecipeCountDownTest : public CookingTest
{
protected:
    void SetUp() override
    {
        CookingTest::SetUp();
        GameController& game = Game();
        game.countDownDisplay = Make("CountDown");
        panel = game.countDownDisplay->AddComponent<UIRenderer>();
        panel->m_active = false;
        countDown = AddScript<CountDownBehaviour>(game.countDownDisplay);
        countDown->Start();
        KnowTexture("Number3.dds", 3);
    }

    UIRenderer* panel = nullptr;
    CountDownBehaviour* countDown = nullptr;
};

TEST_F(RecipeCountDownTest, CountdownStartsUnlessTheTutorialIsStillExplaining)
{
    GameController& game = Game();

    // Stage 8 is the last in which the recipe holds its countdown back; from 9 on StartRecipe
    // begins it at once.
    game.Progression = 8;
    game.StartRecipe(FoodSystemDatabase::Recipes()[4]);
    EXPECT_FALSE(countDown->running);
    EXPECT_FALSE(panel->m_active);

    game.Progression = 9;
    // Stale values from an earlier run are planted here to show that starting resets the digit to
    // 3 and the step timer to 0.
    countDown->digit = 0;
    countDown->stepTimer = 0.7f;
    game.StartRecipe(FoodSystemDatabase::Recipes()[4]);
    EXPECT_TRUE(countDown->running && countDown->longFirstStep);
    EXPECT_EQ(countDown->digit, 3);
    EXPECT_FLOAT_EQ(countDown->stepTimer, 0.0f);
    EXPECT_TRUE(panel->m_active);
    EXPECT_EQ(panel->m_textureName, "Number3.dds");
}

// A recipe begun while the tutorial explains the kitchen holds its countdown
// back; once the words on the ingredients table are over the tutorial counts
// down, and only the countdown's end lets the player walk again.
TEST_F(RecipeCountDownTest, TheTutorialsWordsOverTheCountdownGivesThePlayerBack)
{
    GameController& game = Game();

    game.Progression = 8;
    game.StartRecipe(FoodSystemDatabase::Recipes()[4]);
    ASSERT_FALSE(countDown->running);
    game.Progression = 9; // the dialogue on the ingredients table closed
    Progression::RunStep();
    // The player stays locked while the digits run, so the unlocking checked after the loop can
    // come only from the countdown's end.
    EXPECT_FALSE(game.playEnabled);
    EXPECT_TRUE(countDown->running);
    EXPECT_TRUE(panel->m_active);
    // The loop stops as soon as the countdown does. The bound of 20 steps, 10 seconds in all,
    // keeps a countdown that never ends from hanging the test.
    for (int step = 0; step < 20 && countDown->running; ++step)
        countDown->Update(0.5);
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.cookingTimerRunning);

    // Without a recipe under way the step has nothing to count down.
    countDown->running = false;
    game.cookingActive = false;
    Progression::RunStep();
    EXPECT_FALSE(countDown->running);
}

// Fewer table slots than inputs, or no table at all: nothing is read past them.
TEST_F(RecipeStartTest, MissingTableSlotsLeaveTheFoodWhereItsTemplatePutsIt)
{
    GameController& game = Game();
    Recipe three = FoodSystemDatabase::Recipes()[1];
    // Three inputs meet a table with a single slot: the first food moves to the slot's x of 7,
    // while the third keeps its own 0.
    three.Inputs = {0, 1, 0};
    Entity* small = Make("SmallTable");
    Entity* slot = Make("Slot");
    slot->GetComponent<Transform>()->trans_ = Vec3(7.0f, 0.0f, 0.0f);
    Adopt(small, slot);
    game.ingredientsTable = small;
    game.StartRecipe(three);
    ASSERT_EQ(game.tableFoods.size(), 3u);
    EXPECT_FLOAT_EQ(game.tableFoods[0].Get<Entity>()->GetComponent<Transform>()->trans_.x, 7.0f);
    EXPECT_FLOAT_EQ(game.tableFoods[2].Get<Entity>()->GetComponent<Transform>()->trans_.x, 0.0f);

    // With no table, all three foods must still be spawned, just without being placed.
    game.ingredientsTable = nullptr;
    game.StartRecipe(three);
    EXPECT_EQ(game.tableFoods.size(), 3u);
}
} // namespace
