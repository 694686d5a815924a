// Starting a recipe: hearts spent, its ingredients laid out on the
// ingredients table, a fresh dish record and the countdown.
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

void GameController::StartRecipe(Recipe recipe)
{
    hearts -= recipe.EnergyCost;
    ClearTableFoods();
    panPieces.clear();

    const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
    if (!recipe.Inputs.empty() && recipe.Inputs.size() <= 6)
    {
        InteriorInventory* tableInventory = ScriptOf<InteriorInventory>(ingredientsTable);
        for (std::size_t i = 0; i < recipe.Inputs.size(); ++i)
        {
            const int input = recipe.Inputs[i];
            if (input < 0 || static_cast<std::size_t>(input) >= ids.size())
                continue;
            const FoodID& id = ids[static_cast<std::size_t>(input)];
            const FoodRating rating = FoodSystemDatabase::Rating(id.FoodBase, id.CookingMethod);
            const FoodItem item(id, rating.Delta);

            Entity* food = SpawnInPlayersScene(id.Archetype, player);
            if (food)
            {
                // The table's slots are its children; a table with fewer
                // slots than inputs leaves the rest where the template puts them.
                const Transform* slot = ComponentOf<Transform>(ChildAt(ingredientsTable, i));
                Transform* t = food->GetComponent<Transform>();
                if (slot && t)
                    t->trans_ = slot->trans_;
                tableFoods.push_back(food->GetHandle());

                ScriptComponent* scripts = Ensure<ScriptComponent>(food);
                if (Script* hover = scripts->AddScript("AlphaWhenHandsHover"))
                    scripts->StartScript(hover);
                if (FoodBehaviour* behaviour = scripts->GetScript<FoodBehaviour>())
                {
                    behaviour->foodItem = item;
                    GiveRating(behaviour, rating);
                }
                if (RigidBodyComponent* body = food->GetComponent<RigidBodyComponent>())
                    body->LockX = body->LockY = body->LockZ = true;
            }
            if (tableInventory)
                tableInventory->slots.push_back(item);
        }
    }

    if (Transform* t = ComponentOf<Transform>(player))
    {
        t->trans_.x = 0.0f;
        t->trans_.z = -82.0f;
    }
    SwitchCamera("PlayerCamera");

    currentRecipe = recipe;
    bbqRecipe = recipe.Name == "ChickenSkewer" || recipe.Name == "BeefSkewer";
    if (bbqRecipe)
        SetFireLights(true);

    // The ingredient card chose the pieces just before: the fresh record keeps them.
    std::vector<FIDWithRating> chosen = std::move(currentDish.Ingredients);
    currentDish = UserRecipe{};
    currentDish.Ingredients = std::move(chosen);
    // The barbecue sums its pieces' errors here: each dish starts from none.
    dishScore = 0.0f;
    skewerCount = 0;
    skewersFinished = 0;
    cookingActive = true;
    cookingTime = 0.0f;
    ShowRecipeTimer(true, recipe);
    ShowClock(false);
    clockRunning = false;

    // The early tutorial steps explain the kitchen in dialogue first; the
    // tutorial counts down once that is over.
    if (!(Progression <= 8 && DialogueSystem::Instance().enabled))
        StartCountDown();

    static const Tag shelf("RecipeShelfUI");
    for (Entity* e : shelf.All())
        if (ModelRenderer* model = e->GetComponent<ModelRenderer>())
            model->Outlined = false;

    FadeInOutBehaviour::TransitionOrCut(2.0f, &GameController::OnCloseRecipeShelf, this);
}

void GameController::StartCountDown()
{
    if (CountDownBehaviour* countDown = ScriptOf<CountDownBehaviour>(countDownDisplay))
    {
        countDown->running = true;
        countDown->digit = 3;
        countDown->stepTimer = 0.0f;
        countDown->longFirstStep = true;
    }
    if (UIRenderer* panel = ComponentOf<UIRenderer>(countDownDisplay))
    {
        panel->m_active = true;
        SetPicture(panel, "Number3.dds");
    }
}
