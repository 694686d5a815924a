/*
 * Rates finished stir-fry and barbecue dishes on a game controller and checks what the result
 * panel then shows. A test fills the pan through Group, calls RateStirFry or RateBBQ to set the
 * current dish, then builds the panel with Panel and opens it with ShowResult. The panel takes its
 * stars and comments from the controller's state, so rating has to come before showing. Tests that
 * loop over cases rebuild the fixture for each one, because pan contents, penalties and stored
 * recipes would otherwise carry over.
 */
#include <cmath>

#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Kitchen/CookingRatingBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FakeFade.h"

using namespace GameTestData;

namespace
{
class RatingTest : public GameTest
{
protected:
    FakeFade fade; // the result waits for black, as behind the level's overlay
    void SetUp() override
    {
        GameTest::SetUp();
        GameController& game = Game();
        game.stationCameras = {"PlayerCamera"};
        game.currentRecipe = FoodSystemDatabase::Recipes()[1]; // outputs 2 and 3, price 10
        // The order is the reverse of the recipe's outputs on purpose: the perfect dish below
        // still scores 1, so ingredients match in any order.
        game.dishInputs = {3, 2};
    }

    // An ingredient group in the pan whose pieces cooked for the given times.
    Entity* Group(int base, std::vector<float> cookedTimes, float perfect = 10.0f, int pieceCount = -1)
    {
        Entity* group = Make("Group");
        IngredientManager* manager = AddScript<IngredientManager>(group);
        manager->foodID.FoodBase = base;
        // A negative count means one piece per cooked time. Passing 0 explicitly builds a group
        // that has no pieces to count, which is rated differently from an empty pan.
        manager->pieceCount = pieceCount < 0 ? static_cast<int>(cookedTimes.size()) : pieceCount;
        for (float t : cookedTimes)
        {
            Entity* piece = Make("Piece");
            FoodBehaviour* food = AddScript<FoodBehaviour>(piece);
            food->cookedTime = t;
            food->perfectCookingDuration = perfect;
            Adopt(group, piece);
        }
        // The pan list holds the group, not its pieces; the pieces are reached as the group's
        // children.
        Game().panPieces.push_back(group->GetHandle());
        return group;
    }

    // The result panel with its named children.
    Entity* Panel()
    {
        Entity* panel = Make("CookingResult");
        // Every renderer and font here starts inactive, so a test that finds one active knows that
        // showing the result switched it on.
        panel->AddComponent<UIRenderer>()->m_active = false;
        for (const char* name : {"CookingResultTimer", "CookingResultSweet", "CookingResultSalty", "CookingResultSpicy",
                                 "CookingResultComment"})
        {
            Entity* child = Make(name);
            child->AddComponent<FontComponent>()->m_active = false;
            Adopt(panel, child);
            // Calling Panel again overwrites these entries, so after a repeated SetUp the texts
            // must be read only once Panel has run again.
            texts[name] = child->GetComponent<FontComponent>();
        }
        Entity* stars = Make("CookingResultStar");
        stars->AddComponent<UIRenderer>()->m_active = false;
        starScript = AddScript<CookingRatingBehaviour>(stars);
        for (int i = 0; i < 5; ++i)
        {
            Entity* star = Make("Star");
            star->AddComponent<UIRenderer>()->m_active = false;
            Adopt(stars, star);
            // Starting at full scale makes the later check for a scale of 0 meaningful: only
            // showing the result can have brought it down.
            star->GetComponent<Transform>()->lsca_ = Vec3(1.0f, 1.0f, 1.0f);
        }
        // The star parent is adopted last, and the taste panel test relies on this when it fetches
        // it with children.back().
        Adopt(panel, stars);
        Game().cookingResult = panel;
        return panel;
    }

    void ShowResult() { Game().OnShowCookingResult(TransitionEvent{}); }

    std::map<std::string, FontComponent*> texts;
    CookingRatingBehaviour* starScript = nullptr;
};

TEST_F(RatingTest, PanErrorWeighsPiecesIngredientsAndPenalty)
{
    GameController& game = Game();
    Group(Onion, {12.0f, 10.0f}); // errors 0.4 and 0 over 2 pieces: 0.2
    Group(Chicken, {30.0f});      // error capped at 1
    Make("NoScript");
    game.panPieces.push_back(Make("NoScript")->GetHandle()); // counts in n, adds nothing
    game.ingredientPenalty = 0.5f;
    // The group errors 0.2, 1 and 0 average to 0.4, weighted by 0.7 to 0.28. The penalty of 0.5 is
    // weighted by 0.3 to 0.15, so the total is 0.43.
    EXPECT_NEAR(game.PanCookingError(), 0.7f * 1.2f / 3.0f + 0.15f, 1e-5f);
}

TEST_F(RatingTest, EmptyPanAndGroupsWithoutPiecesAreTheWorstDish)
{
    GameController& game = Game();
    // An empty pan returns the full error of 1 directly, without the 0.7 weight, so the score is 0
    // and the price stays at the recipe's base of 10.
    EXPECT_FLOAT_EQ(game.PanCookingError(), 1.0f);
    game.RateStirFry();
    EXPECT_FLOAT_EQ(game.currentDish.Rating, 0.0f);
    EXPECT_EQ(game.currentDish.Stars, 1);
    EXPECT_EQ(game.currentDish.Price, 10);

    SetUp();
    Group(Onion, {}, 10.0f, 0); // no pieces to count
    // A group without pieces has an error of 1, but it goes through the weighting: 0.7 * 1 with no
    // penalty gives 0.7, not 1.
    EXPECT_FLOAT_EQ(Game().PanCookingError(), 0.7f);
}

TEST_F(RatingTest, PerfectStirFryScoresFiveStarsAndIsKept)
{
    GameController& game = Game();
    Group(Onion, {10.0f, 10.0f, 10.0f});
    Group(Chicken, {10.0f, 10.0f});
    game.cookingTime = 65.05f;
    // Both flags are set by hand so that the check after rating proves that RateStirFry stops the
    // cooking and its timer.
    game.cookingActive = game.cookingTimerRunning = true;
    game.RateStirFry();

    EXPECT_FLOAT_EQ(game.dishScore, 1.0f);
    EXPECT_EQ(game.currentDish.Stars, 5);
    EXPECT_EQ(game.currentDish.Price, 25);
    EXPECT_FLOAT_EQ(game.currentDish.Time, 65.05f);
    // Attempts are stored under the recipe's index in the database, which is 1 for the recipe
    // chosen in SetUp.
    ASSERT_EQ(game.UserRecipes.count(1), 1u);
    EXPECT_EQ(game.UserRecipes.at(1).Stars, 5);
    EXPECT_EQ(game.uiState, "RecipeResult");
    EXPECT_FALSE(game.cookingActive || game.cookingTimerRunning);
    EXPECT_EQ(NewLog().back(), "Dish Rating: 1.000000");

    Panel();
    ShowResult();
    EXPECT_EQ(texts["CookingResultComment"]->m_text, "Perfect!` `");
    EXPECT_TRUE(texts["CookingResultComment"]->m_active);
    // 65.05 seconds is still shown although cookingTime ends at 0, so the text has to be written
    // before the time is reset.
    EXPECT_EQ(texts["CookingResultTimer"]->m_text, "1:05");
    EXPECT_EQ(starScript->starCount, 5);
    EXPECT_TRUE(starScript->animating);
    EXPECT_TRUE(game.panPieces.empty() && game.dishInputs.empty()) << "the pan is cleared";
    EXPECT_FLOAT_EQ(game.cookingTime, 0.0f);
}

TEST_F(RatingTest, WrongIngredientsScoreZero)
{
    // The cases are a missing ingredient, a duplicate in place of one, an extra one, a foreign one
    // and none at all. {2, 3, 3} fails although both outputs are present, so counts matter as well
    // as kinds.
    const std::vector<std::vector<int>> wrong = {{2}, {2, 2}, {2, 3, 3}, {4, 2}, {}};
    for (const auto& inputs : wrong)
    {
        // GoogleTest has already run SetUp before the body and runs TearDown after it, so the
        // fixture has to bear both being repeated within one test.
        SetUp();
        GameController& game = Game();
        // The piece is cooked perfectly, so a score of 0 can come only from the ingredient
        // mismatch and not from the cooking error.
        Group(Onion, {10.0f});
        game.dishInputs = inputs;
        game.RateStirFry();
        EXPECT_FLOAT_EQ(game.currentDish.Rating, 0.0f) << inputs.size();
        EXPECT_EQ(game.currentDish.Stars, 1);
        EXPECT_EQ(game.currentDish.Price, 10);
        Panel();
        ShowResult();
        EXPECT_EQ(texts["CookingResultComment"]->m_text, "Ingredients were incorrect.` `");
        TearDown();
    }
}

TEST_F(RatingTest, ATieReplacesTheStoredAttemptAndALowerOneDoesNot)
{
    GameController& game = Game();
    UserRecipe stored;
    // The dish below scores 1 - 0.056 = 0.944, which is under 0.99. Its price would be 24, so
    // finding 99 afterwards proves that the stored entry was left alone.
    stored.Rating = 0.99f;
    stored.Price = 99;
    game.UserRecipes[1] = stored;
    Group(Onion, {10.0f + std::sqrt(0.8f)}); // error 0.08 -> 0.7 * 0.08 = 0.056
    game.RateStirFry();
    EXPECT_EQ(game.UserRecipes.at(1).Price, 99) << "lower than the stored attempt";

    // Only the rating is made equal; the stored price stays at 99, so a changed price shows that
    // the tie replaced the entry.
    game.UserRecipes[1].Rating = game.currentDish.Rating;
    game.dishInputs = {3, 2};
    game.RateStirFry();
    EXPECT_EQ(game.UserRecipes.at(1).Price, game.currentDish.Price) << "a tie replaces";

    Recipe unknown = game.currentRecipe;
    // With a name the database does not know there is no index to store under, so the dish is
    // rated but no attempt is kept.
    unknown.Name = "NotInTheDatabase";
    game.currentRecipe = unknown;
    game.UserRecipes.clear();
    game.dishInputs = {3, 2};
    game.RateStirFry();
    EXPECT_TRUE(game.UserRecipes.empty());
}

// The barbecue error is a sum over pieces; the score never drops below 0.
TEST_F(RatingTest, BarbecueScoreIsClampedAndAddsThePenalty)
{
    // dishScore carries the summed error into RateBBQ and the score out of it. The sum is not
    // weighted by 0.7, but the penalty still counts 0.3: 0.2 + 0.3 * 0.5 = 0.35 gives 0.65, and
    // the price 19.75 is cut to 19.
    const struct
    {
        float summed, penalty, score;
        int stars, price;
    } cases[] = {{0.0f, 0.0f, 1.0f, 5, 25},
                 {0.2f, 0.5f, 0.65f, 5, 19},
                 {0.5f, 0.0f, 0.5f, 4, 17},
                 {3.0f, 0.0f, 0.0f, 1, 10},
                 {1.0f, 1.0f, 0.0f, 1, 10}};
    for (const auto& c : cases)
    {
        SetUp();
        GameController& game = Game();
        // Stopped beforehand so that the check below shows the rating itself sets the clock
        // running again.
        game.clockRunning = false;
        game.dishScore = c.summed;
        game.ingredientPenalty = c.penalty;
        game.RateBBQ();
        EXPECT_NEAR(game.dishScore, c.score, 1e-5f) << c.summed;
        EXPECT_EQ(game.currentDish.Stars, c.stars) << c.summed;
        EXPECT_EQ(game.currentDish.Price, c.price) << c.summed;
        EXPECT_TRUE(game.clockRunning);
        TearDown();
    }
}

TEST_F(RatingTest, CommentsFollowEachIngredientsDeviation)
{
    // Times are judged against a perfect 10. A deviation of exactly 10 percent either way earns no
    // comment, 15 percent is "slightly", and the 30 percent over and 50 percent under cases drop
    // that word.
    const struct
    {
        float t;
        const char* comment;
    } cases[] = {{10.0f, ""},
                 {11.0f, ""},
                 {9.0f, ""},
                 {11.5f, "Onion is slightly over-cooked.` `"},
                 {13.0f, "Onion is over-cooked.` `"},
                 {8.5f, "Onion is slightly under-cooked.` `"},
                 {5.0f, "Onion is under-cooked.` `"}};
    for (const auto& c : cases)
    {
        SetUp();
        Group(Onion, {c.t});
        std::string text;
        Game().AppendIngredientComments(text);
        EXPECT_EQ(text, c.comment) << c.t;
        TearDown();
    }

    SetUp();
    // A group with no pieces is reported as not cooked instead of being skipped, and the sentences
    // follow the order in which the groups entered the pan.
    Group(Chicken, {}, 10.0f, 0);
    Group(Onion, {13.0f});
    std::string text;
    Game().AppendIngredientComments(text);
    EXPECT_EQ(text, "Chicken is not cooked.` `Onion is over-cooked.` `");
}

TEST_F(RatingTest, PoorIngredientsAreMentionedAboveAPenaltyOf2Thirds)
{
    const struct
    {
        float penalty;
        bool mentioned;
    } cases[] = {{0.7f, true}, {0.6f, false}};
    for (const auto& c : cases)
    {
        SetUp();
        GameController& game = Game();
        // A time of 13 gives an error of 0.9, weighted to 0.63. With the penalty 0.7 adding 0.21
        // the score is 0.16, and with 0.6 it is 0.19, so both cases get 2 stars.
        Group(Onion, {13.0f});
        game.ingredientPenalty = c.penalty;
        game.RateStirFry();
        // A five-star dish reads "Perfect!" instead of listing remarks, so the texts below can be
        // expected only under five stars.
        ASSERT_LT(game.currentDish.Stars, 5);
        Panel();
        ShowResult();
        const std::string better = c.mentioned ? "Better ingredients could be used.` `" : "";
        EXPECT_EQ(texts["CookingResultComment"]->m_text, better + "Onion is over-cooked.` `") << c.penalty;
        TearDown();
    }
}

TEST_F(RatingTest, ResultPanelShowsTasteValuesAndClosesAgain)
{
    GameController& game = Game();
    Entity* panel = Panel();
    KnowTexture("SFryOnionChicken_Result.dds", 12);
    // Index 0 is sweet, 1 salty and 2 spicy. The salty value is left unset to show that it reads
    // "0%", and 0.125 becomes "12.5%" with its decimal kept.
    game.currentDish.FinalStats = DimensionVector(3);
    game.currentDish.FinalStats[0] = 0.125f;
    game.currentDish.FinalStats[2] = 0.5f;
    game.currentDish.Stars = 3;
    ShowResult();
    EXPECT_EQ(panel->GetComponent<UIRenderer>()->m_textureName, "SFryOnionChicken_Result.dds");
    EXPECT_TRUE(panel->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(texts["CookingResultSweet"]->m_text, "12.5%");
    EXPECT_EQ(texts["CookingResultSalty"]->m_text, "0%");
    EXPECT_EQ(texts["CookingResultSpicy"]->m_text, "50%");
    Entity* stars = panel->GetComponent<HierarchyComponent>()->children.back().Get<Entity>();
    for (Handle h : stars->GetComponent<HierarchyComponent>()->children)
    {
        EXPECT_TRUE(h.Get<Entity>()->GetComponent<UIRenderer>()->m_active);
        EXPECT_FLOAT_EQ(h.Get<Entity>()->GetComponent<Transform>()->lsca_.x, 0.0f);
    }

    // A taste dimension the database lacks leaves its text alone.
    FoodSystemDatabase::Dimensions() = {"Sweet", "Salty"};
    // The marker text would be overwritten if the third dimension were still written, since
    // FinalStats keeps three values while the database now names two.
    texts["CookingResultSpicy"]->m_text = "kept";
    ShowResult();
    EXPECT_EQ(texts["CookingResultSpicy"]->m_text, "kept");

    game.clockRunning = false;
    // Closing has to let go of whatever the right hand holds, so it is given an entity first.
    game.rightHand = Make("Hand");
    game.OnCloseCookingResult(TransitionEvent{});
    EXPECT_FALSE(panel->GetComponent<UIRenderer>()->m_active);
    for (const auto& [name, font] : texts)
        EXPECT_FALSE(font->m_active) << name;
    EXPECT_FALSE(stars->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_TRUE(game.currentRecipe.Name.empty());
    EXPECT_EQ(game.rightHand, nullptr);
    // The view returns to the camera that SetUp placed in stationCameras.
    EXPECT_EQ(game.uiState, "PlayerCamera");
}
} // namespace
