// Feeds arbitrary text to the food database as
// Data/Food/FoodSystemDatabase.xml: the tables it leaves agree with each
// other (one name per food and per recipe, recipes only of foods the table
// holds), a file that cannot be read loads nothing and marks the database
// failed, and the names and ratings the game looks up answer for every entry.
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("food", {"Data/Food"}), true);
    (void)ready;
    using namespace FoodSystemDatabase;
    Clear();
    Fuzz::WriteFile("Data/Food/FoodSystemDatabase.xml", data, size);
    GameController::Instance().LoadFoodSystem();

    if (LoadFailed())
        FUZZ_CHECK(FoodIDs().empty() && Recipes().empty() && Dimensions().empty());
    FUZZ_CHECK(FoodIDNames().size() == FoodIDs().size());
    FUZZ_CHECK(RecipeNames().size() == Recipes().size());
    const int foods = static_cast<int>(FoodIDs().size());
    for (std::size_t i = 0; i < Recipes().size(); ++i)
    {
        const Recipe& recipe = Recipes()[i];
        FUZZ_CHECK(RecipeNames()[i] == recipe.Name);
        for (const std::vector<int>* list : {&recipe.Inputs, &recipe.Outputs})
            for (int food : *list)
                FUZZ_CHECK(food >= 0 && food < foods);
    }
    for (std::size_t i = 0; i < FoodIDs().size(); ++i)
    {
        const FoodID& food = FoodIDs()[i];
        FUZZ_CHECK(FoodIDNames()[i] == food.GetName());
        const int index = FoodID::GetIndex(food);
        FUZZ_CHECK(index >= 0 && index <= static_cast<int>(i));
        Rating(food.FoodBase, food.CookingMethod);
    }
    for (const DimensionVector& values : Condiments().values)
        FUZZ_CHECK(values.size() == Dimensions().size());
    Fuzz::ForgetRecords();
    return 0;
}
