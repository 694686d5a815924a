// The game controller's per-dish and per-frame work: rating a stir fry of six
// ingredients (three pieces each) and one running frame of its update.
#include <benchmark/benchmark.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Game/AIPreferences.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/NPCManager.h"

namespace
{
constexpr int Inputs = 6;
constexpr int PiecesPerInput = 3;

// A recipe of six stir-fried foods and a pan holding all six.
struct Kitchen
{
    Kitchen() : scene(nullptr, "Bench")
    {
        static const bool registered = (ScriptRegistry::RegisterAll(), Factory::Instance().RegisterComponents(), true);
        (void)registered;
        namespace db = FoodSystemDatabase;
        db::FoodBases() = {"Onion", "Chicken", "Carrot", "Beef", "SpringOnion", "Ginger"};
        db::FoodPreps() = {"None", "Chopped"};
        db::CookingMethods() = {"None", "StirFry"};
        db::Dimensions() = {"Sweet", "Salty", "Spicy"};
        db::FoodIDs().clear();
        Recipe recipe;
        recipe.Name = "SixThings";
        recipe.Price = 30;
        for (int i = 0; i < Inputs; ++i)
        {
            FoodID id;
            id.FoodBase = i;
            id.FoodPrep = 1;
            id.CookingMethod = 1;
            db::FoodIDs().push_back(id);
            recipe.Outputs.push_back(Inputs - 1 - i);
        }
        db::Recipes() = {recipe};
        db::RecipeNames() = {recipe.Name};

        GameController& game = GameController::Instance();
        game.currentRecipe = recipe;
        for (int i = 0; i < Inputs; ++i)
        {
            Entity* group = Make();
            auto* manager =
                static_cast<IngredientManager*>(group->AddComponent<ScriptComponent>()->AddScript("IngredientManager"));
            manager->foodID.FoodBase = i;
            manager->pieceCount = PiecesPerInput;
            HierarchyComponent* pieces = group->AddComponent<HierarchyComponent>();
            for (int p = 0; p < PiecesPerInput; ++p)
            {
                Entity* piece = Make();
                auto* food =
                    static_cast<FoodBehaviour*>(piece->AddComponent<ScriptComponent>()->AddScript("FoodBehaviour"));
                food->perfectCookingDuration = 10.0f;
                food->cookedTime = 8.0f + static_cast<float>(p + i) * 0.5f;
                pieces->AddChild(piece->GetHandle());
            }
            game.panPieces.push_back(group->GetHandle());
        }
    }
    ~Kitchen() { scene.DestroyAllEntities(); }

    Entity* Make()
    {
        const Handle h = scene.CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = &scene;
        e->AddComponent<Transform>();
        return e;
    }

    Scene scene;
};

void BM_PanCookingError(benchmark::State& state)
{
    Kitchen kitchen;
    GameController& game = GameController::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.PanCookingError());
    game.panPieces.clear();
}
BENCHMARK(BM_PanCookingError);

// The whole rating: score, stars, price, the best attempt, the cleared
// stations and the fade request.
void BM_RateStirFry(benchmark::State& state)
{
    Kitchen kitchen;
    GameController& game = GameController::Instance();
    const std::vector<int> inputs = {0, 1, 2, 3, 4, 5};
    std::size_t n = 0;
    for (auto _ : state)
    {
        game.dishInputs = inputs;
        game.RateStirFry();
        benchmark::DoNotOptimize(game.currentDish.Stars);
        if ((++n & 1023) == 0)
            ErrorLog::Instance().m_records.clear(); // one record per rating
    }
    ErrorLog::Instance().m_records.clear();
    game.panPieces.clear();
}
BENCHMARK(BM_RateStirFry);

// One running frame with no developer key down.
void BM_UpdateFrame(benchmark::State& state)
{
    InputManager::Instance().gamepad.buttons.fill(0);
    GameController& game = GameController::Instance();
    for (auto _ : state)
        game.Update();
}
BENCHMARK(BM_UpdateFrame);

// One running frame at midday with three dishes on the menu, at 60 Hz: a
// simulated customer buys all three every 13 s of game time (1 s plus the
// dishes' times over three times the restaurant level), so most frames
// only advance the sales timer.
void BM_UpdateFramePassiveSales(benchmark::State& state)
{
    InputManager::Instance().gamepad.buttons.fill(0);
    GameController& game = GameController::Instance();
    game.hour = 12;
    game.ShopRecipeList = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        UserRecipe dish;
        dish.Price = 10 + i;
        dish.Time = 12.0f;
        game.UserRecipes[i] = dish;
    }
    for (CustomerPreference& type : AIPreferences::Instance().entries)
        type.ranking = {{2, 0.1f}, {0, 0.2f}, {1, 0.3f}};
    game.pendingTownLevel = 5; // no milestones
    FrameClock::Instance().m_scaledDt = 1.0 / 60.0;
    for (auto _ : state)
        game.Update();
    benchmark::DoNotOptimize(game.Money);
    FrameClock::Instance().m_scaledDt = 0.0;
}
BENCHMARK(BM_UpdateFramePassiveSales);
} // namespace
