#pragma once
// The kitchen of the cooking tests: a player, an ingredients table with six
// slots and a stove, each holder with its inventory.

#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "tests/game/GameFixture.h"

class CookingTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        GameController& game = Game();
        game.stationCameras = {"PlayerCamera"};
        game.player = Make("Player");
        game.ingredientsTable = Make("IngredientsTable");
        AddScript<InteriorInventory>(game.ingredientsTable);
        for (int i = 0; i < 6; ++i)
        {
            Entity* slot = Make("Slot");
            slot->GetComponent<Transform>()->trans_ = Vec3(100.0f + i, 50.0f, 0.0f);
            Adopt(game.ingredientsTable, slot);
        }
        game.stove = Make("Stove");
        AddScript<InteriorInventory>(game.stove);
    }

    static FoodItem Item(int foodId)
    {
        const FoodID& id = FoodSystemDatabase::FoodIDs()[static_cast<std::size_t>(foodId)];
        return FoodItem(id, DimensionVector(3));
    }

    bool Destroyed(Handle h)
    {
        Lifecycle();
        return h.Get() == nullptr;
    }
};
