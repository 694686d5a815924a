// Rating a finished dish, keeping the best attempt per recipe, and the result
// panel.
#include <algorithm>
#include <cstdio>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Kitchen/CookingRatingBehaviour.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/DishRating.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

namespace
{
void LogRating(float value)
{
    // Room for the longest float: 13 characters of label, a sign, 39 digits, the point and 6
    // decimals make 60, plus the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "Dish Rating: %f", value);
    HW_LOG(text);
}

// The taste value of a dimension as a percentage; a dimension the food
// database does not list leaves the text as it is.
void ShowTaste(FontComponent* font, const DimensionVector& stats, const char* dimension)
{
    const std::vector<std::string>& dimensions = FoodSystemDatabase::Dimensions();
    // The cast turns a negative position into a huge one, so the one upper bound below catches it
    // too.
    const std::size_t i = static_cast<std::size_t>(NameList::IndexOf(dimensions, dimension));
    if (!font)
        return;
    // Switched on before the range check, so an unlisted dimension still shows its old text.
    font->m_active = true;
    if (i >= dimensions.size() || i >= stats.size())
        return;
    font->m_text = FormatFloat3(stats[i] * 100.0f) + "%";
}

std::string FoodBaseName(int base)
{
    const std::vector<std::string>& bases = FoodSystemDatabase::FoodBases();
    return base >= 0 && static_cast<std::size_t>(base) < bases.size() ? bases[static_cast<std::size_t>(base)]
                                                                      : std::string();
}
} // namespace

float GameController::PanCookingError()
{
    // An empty pan is the worst dish.
    if (panPieces.empty())
        return 1.0f;
    // Each group first averages its own pieces, so a group of many pieces weighs no more than a
    // group of few.
    float total = 0.0f;
    for (Handle h : panPieces)
    {
        Entity* group = EntityOf(h);
        const IngredientManager* manager = ScriptOf<IngredientManager>(group);
        if (!manager)
            continue;
        const HierarchyComponent* pieces = ComponentOf<HierarchyComponent>(group);
        // A group that lost its pieces, or has none to count, cooked nothing.
        if (!pieces || manager->pieceCount <= 0)
        {
            total += 1.0f;
            continue;
        }
        float sum = 0.0f;
        for (Handle child : pieces->children)
            if (const FoodBehaviour* food = ScriptOf<FoodBehaviour>(EntityOf(child)))
                sum += DishRating::PieceError(food->cookedTime, food->perfectCookingDuration);
        total += sum / static_cast<float>(manager->pieceCount);
    }
    // Cooking weighs 70 percent and ingredients 30: two groups with errors 0.2 and 0.4 and a
    // penalty of 0.5 give 0.7 * 0.6 / 2 + 0.15 = 0.36.
    return 0.7f * total / static_cast<float>(panPieces.size()) + 0.3f * ingredientPenalty;
}

bool GameController::IngredientsMatchRecipe()
{
    // Sorted copies make the order of cooking irrelevant, while repeats still count: 3, 5, 3
    // matches 3, 3, 5 but not 3, 5. The members themselves keep their order.
    std::vector<int> wanted = currentRecipe.Outputs;
    std::vector<int> cooked = dishInputs;
    std::sort(wanted.begin(), wanted.end());
    std::sort(cooked.begin(), cooked.end());
    return wanted == cooked;
}

namespace
{
// The rating's common end: the dish record, the best attempt, the sound,
// the cleared stations and the fade to the result panel.
void FinishRating(GameController& game, bool barbecue)
{
    // dishScore must be final by now, since the price and the stars are both worked out from it.
    game.currentDish.Rating = game.dishScore;
    game.currentDish.Price = DishRating::Price(game.dishScore, game.currentRecipe.Price);
    game.currentDish.Time = game.cookingTime;
    game.currentDish.Stars = DishRating::Stars(game.dishScore);

    std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    const auto found = FindRecipe(recipes.begin(), recipes.end(), game.currentRecipe);
    if (found != recipes.end())
    {
        // The position in the database is the key of UserRecipes, and SaveGame writes it as
        // RecipeID.
        const int i = static_cast<int>(found - recipes.begin());
        auto stored = game.UserRecipes.find(i);
        // A tie replaces the stored attempt.
        if (stored == game.UserRecipes.end())
            game.UserRecipes.emplace(i, game.currentDish);
        else if (game.currentDish.Rating >= stored->second.Rating)
            stored->second = game.currentDish;
        // Ranks after the store, so that a new best attempt is already in UserRecipes.
        AIPreferences::Instance().RankRecipes();
    }

    if (!barbecue)
        if (StoveFlameBehaviour* flame = ScriptOf<StoveFlameBehaviour>(game.stoveFlame))
            flame->TurnOff();

    static const int foodDone = AudioManager::Instance().GetSoundIndex("Audio_FoodDone.wav");
    PlayOnce(foodDone, 0.6f);

    // The result panel still reads currentRecipe, dishInputs and cookingTime after the fade, so
    // they must outlast this clearing.
    game.ClearKitchen();
    game.ClearTableFoods();
    game.ClearBBQ();
    // After a pan dish the clock waits until OnCloseCookingResult; a barbecue starts it again
    // here.
    if (barbecue)
        game.clockRunning = true;

    game.cookingActive = false;
    game.cookingTimerRunning = false;
    game.ShowRecipeTimer(false, Recipe{});

    game.uiState = "RecipeResult";
    FadeInOutBehaviour::TransitionOrCut(0.5f, &GameController::OnShowCookingResult, &game);
}
} // namespace

void GameController::RateStirFry()
{
    dishScore = DishRating::ScoreFromError(PanCookingError());
    // Wrong ingredients bring the score to 0 however well the pieces were cooked.
    if (!IngredientsMatchRecipe())
        dishScore = 0.0f;
    LogRating(dishScore);
    FinishRating(*this, false);
}

void GameController::RateBBQ()
{
    // dishScore arrives holding the summed error of the skewered pieces.
    dishScore += 0.3f * ingredientPenalty;
    // This logs the summed error, where RateStirFry logs the finished score.
    LogRating(dishScore);
    // A sum over pieces can pass 1; the score stays within 0..1.
    dishScore = DishRating::ScoreFromError(dishScore);
    // Tested after the conversion: a 0 set earlier would go into ScoreFromError as an error of
    // none.
    if (!IngredientsMatchRecipe())
        dishScore = 0.0f;
    FinishRating(*this, true);
}

void GameController::AppendIngredientComments(std::string& text)
{
    for (Handle h : panPieces)
    {
        IngredientManager* manager = ScriptOf<IngredientManager>(EntityOf(h));
        if (!manager)
            continue;
        const std::string name = FoodBaseName(manager->foodID.FoodBase);
        float d = 0.0f;
        // The deviation is signed, positive for over-cooked and negative for under-cooked; a false
        // return means there is none to judge.
        if (!manager->GetCookingDeviation(&d))
        {
            text += name + " is not cooked.` `";
            continue;
        }
        // The larger limit is tested first and both are strict: 0.25 is over-cooked, 0.2 and 0.15
        // slightly so, and anything from -0.1 to 0.1 adds no words.
        if (d > 0.2f)
            text += name + " is over-cooked.` `";
        else if (d > 0.1f)
            text += name + " is slightly over-cooked.` `";
        if (d < -0.2f)
            text += name + " is under-cooked.` `";
        else if (d < -0.1f)
            text += name + " is slightly under-cooked.` `";
    }
}

void GameController::OnShowCookingResult(const TransitionEvent&)
{
    ShowPlayerHUD();
    if (UIRenderer* panel = ComponentOf<UIRenderer>(cookingResult))
    {
        SetPicture(panel, currentRecipe.CookingResult);
        panel->m_active = true;
    }

    for (Handle h : ChildrenOf(cookingResult))
    {
        Entity* child = EntityOf(h);
        if (!child)
            continue;
        FontComponent* font = child->GetComponent<FontComponent>();
        // The time and the tastes show as the comment does: hidden when the
        // panel closes, they would stay hidden from the second dish on.
        if (child->name == "CookingResultTimer")
        {
            if (font)
            {
                font->m_text = DishRating::TimerText(cookingTime);
                font->m_active = true;
            }
        }
        else if (child->name == "CookingResultSweet")
            ShowTaste(font, currentDish.FinalStats, "Sweet");
        else if (child->name == "CookingResultSalty")
            ShowTaste(font, currentDish.FinalStats, "Salty");
        else if (child->name == "CookingResultSpicy")
            ShowTaste(font, currentDish.FinalStats, "Spicy");
        else if (child->name == "CookingResultComment")
        {
            if (!font)
                continue;
            std::string comment;
            // Wrong ingredients hide every other remark, and five stars skip the details; only the
            // remaining dishes get advice ingredient by ingredient.
            if (!IngredientsMatchRecipe())
                comment = "Ingredients were incorrect.` `";
            else if (currentDish.Stars == 5)
                comment = "Perfect!` `";
            else
            {
                // The same weighted penalty as in the score: it passes 0.2 once ingredientPenalty
                // is above about 0.67.
                if (0.3f * ingredientPenalty > 0.2f)
                    comment = "Better ingredients could be used.` `";
                AppendIngredientComments(comment);
            }
            // Assigned even when empty, so the last dish's words do not stay on the panel.
            font->m_text = comment;
            font->m_active = true;
        }
        else if (child->name == "CookingResultStar")
        {
            SetUIActive(child, true);
            if (CookingRatingBehaviour* stars = ScriptOf<CookingRatingBehaviour>(child))
            {
                // The star count comes from the new dish, and the index and the timer go back to 0
                // so that the animation starts over on each showing.
                stars->starCount = currentDish.Stars;
                stars->starIndex = 0;
                stars->animating = true;
                stars->delayTimer = 0.0f;
            }
            // The stars grow from nothing.
            for (Handle star : ChildrenOf(child))
            {
                Entity* e = EntityOf(star);
                SetUIActive(e, true);
                if (Transform* t = ComponentOf<Transform>(e))
                    t->lsca_ = Vec3(0.0f, 0.0f, 0.0f);
            }
        }
    }

    // Cleared only after the loop, because the comment is built from panPieces and dishInputs.
    ClearStove();
    dishInputs.clear();
    cookingTime = 0.0f;
    // Each showing subscribes again through FinishRating; without this, the next transition event
    // would fill the panel from emptied data.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnShowCookingResult, this);
}

void GameController::OnCloseCookingResult(const TransitionEvent&)
{
    SwitchCamera("PlayerCamera");
    rightHand = nullptr;
    leftHand = nullptr;

    SetUIActive(cookingResult, false);
    // The children are switched off one by one, and the stars, a level deeper, need a loop of
    // their own.
    for (Handle h : ChildrenOf(cookingResult))
    {
        Entity* child = EntityOf(h);
        if (!child)
            continue;
        if (child->name == "CookingResultStar")
        {
            SetUIActive(child, false);
            for (Handle star : ChildrenOf(child))
                SetUIActive(EntityOf(star), false);
        }
        else if (child->name == "CookingResultTimer" || child->name == "CookingResultSweet" ||
                 child->name == "CookingResultSalty" || child->name == "CookingResultSpicy" ||
                 child->name == "CookingResultComment")
            SetFontActive(child, false);
    }

    // The recipe is dropped only here: OnShowCookingResult needed it for the picture and the
    // ingredient check.
    currentRecipe = Recipe{};
    clockRunning = true;
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnCloseCookingResult, this);

    // Opened last, so that anything the dialogue does to the clock is not overwritten by the line
    // that starts it.
    if (Progression == 11 && DaysPassed == 1)
        DialogueSystem::Instance().SetOpen(nullptr, true, 0, 11);
}
