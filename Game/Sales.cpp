// Dish sales: the money, the restaurant's level and the two sales milestones.
#include <algorithm>

#include "Game/GameController.h"

bool UserRecipe::Sell(bool showFeedback)
{
    GameController& game = GameController::Instance();
    game.Money = AddClamped(game.Money, Price);
    if (showFeedback)
        GameController::ShowMoneyFeedback(Price);
    game.todayEarnings = AddClamped(game.todayEarnings, Price);
    // One call per sale, whatever the price.
    game.ShopLevels[2].AddExp();

    // The milestones compare the money after this sale, strictly.
    if (game.pendingTownLevel == 1 && game.Money > 450)
    {
        // The popup is tied to the flag, so an object already unlocked is not announced again.
        if (!game.UnlockedObjectList[2])
        {
            game.UnlockedObjectList[2] = true;
            game.popupQueue.push_back("Unlock_Condiment.dds");
        }
        // Moving off level 1 is what keeps this milestone from running at the next sale.
        game.pendingTownLevel = std::min(game.pendingTownLevel + 1, 5);
        game.UnlockRecipe("SweetSourMincedChicken");
        game.ShowRestorationPlan();
    }
    // The first milestone leaves the level at 2, so one sale never triggers both, even if the
    // money jumps past 1350.
    if (game.pendingTownLevel == 3 && game.Money > 1350)
    {
        game.UnlockRecipe("PimbrelDelight");
        game.pendingTownLevel = std::min(game.pendingTownLevel + 1, 5);
        game.ShowRestorationPlan();
        game.UnlockRecipe("GingerFish");
        game.UnlockRecipe("SweetSourFish");
        game.UnlockSkewers();
        game.ShopLevels[0].AddExp();
    }
    return true;
}
