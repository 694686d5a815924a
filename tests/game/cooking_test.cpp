/*
 * Checks how food moves from inventory items to pieces in the pan or on a skewer, and how each
 * station is emptied again. Adding food creates piece entities under a holder or the left hand,
 * records their handles in the controller's lists and notes the dish input that later describes
 * the meal. The clearing tests fill inventories, spawn points and handle lists by hand, then check
 * which entities are destroyed and which containers are merely emptied. The stove and ingredients
 * table are used without being created here, so they must already stand ready with an inventory
 * when a test begins.
 */
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Player/BoundingBehaviour.h"
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/game/KitchenFixture.h"

using namespace GameTestData;

namespace
{

TEST_F(CookingTest, PanPiecesSpawnAroundThePanBaseUnderTheHolder)
{
    GameController& game = Game();
    Entity* base = Make("PanBase", {"PanBase"});
    // Three different coordinates make a mixed-up axis visible. The pieces must land within 24
    // units of x = 10 and z = 30, and 2 to 4 units above y = 20, which gives the range 22 to 24
    // checked below.
    base->GetComponent<Transform>()->trans_ = Vec3(10.0f, 20.0f, 30.0f);
    Entity* holder = Make("Group");
    holder->AddComponent<ModelRenderer>();
    holder->AddComponent<ColliderComponent>();
    holder->AddComponent<RigidBodyComponent>();
    // A scale other than 1 is set so that the reset to 1 checked further down is a real change and
    // not the starting value.
    holder->GetComponent<Transform>()->sca_ = Vec3(3.0f, 3.0f, 3.0f);
    FoodItem onion = Item(2); // chopped onion, three pieces
    onion.CookingMethod = Raw;
    // The item must also lie in the stove's inventory, because adding it to the pan is expected to
    // take it out of there.
    Script<InteriorInventory>(game.stove)->slots.push_back(onion);

    EXPECT_TRUE(game.AddFoodToPan(onion, holder));
    ASSERT_EQ(game.panFoods.size(), 3u);
    EXPECT_EQ(holder->GetComponent<HierarchyComponent>()->children.size(), 3u);
    for (Handle h : game.panFoods)
    {
        Entity* piece = h.Get<Entity>();
        const Vec3 p = piece->GetComponent<Transform>()->trans_;
        EXPECT_LE(std::abs(p.x - 10.0f), 24.0f);
        EXPECT_LE(std::abs(p.z - 30.0f), 24.0f);
        EXPECT_GE(p.y, 22.0f);
        EXPECT_LE(p.y, 24.0f);
        EXPECT_FLOAT_EQ(piece->GetComponent<ModelRenderer>()->m_tintFactor, 0.8f);
        EXPECT_TRUE(Script<BoundingBehaviour>(piece)->active);
        const FoodBehaviour* food = Script<FoodBehaviour>(piece);
        EXPECT_TRUE(food->isCooking);
        EXPECT_FLOAT_EQ(food->perfectCookingDuration, 10.0f) << "the stir-fry timing";
    }
    EXPECT_EQ(game.dishInputs, std::vector<int>{2}) << "one entry per item: chopped onion, stir-fried";
    EXPECT_TRUE(Script<InteriorInventory>(game.stove)->slots.empty());
    // The holder turns into an unseen group for its pieces: its own model and collider go off and
    // its vertical movement is locked, while the three children carry their own models.
    EXPECT_FALSE(holder->GetComponent<ModelRenderer>()->m_active);
    EXPECT_FALSE(holder->GetComponent<ColliderComponent>()->active);
    EXPECT_TRUE(holder->GetComponent<RigidBodyComponent>()->LockY);
    EXPECT_FLOAT_EQ(holder->GetComponent<Transform>()->sca_.x, 1.0f);

    // The two edge cases differ in their result. An item without an archetype is refused with
    // false, while a count of 0 is accepted with true but creates no dish input, so the return
    // value alone does not tell whether anything was added.
    FoodItem nothing = onion;
    nothing.Archetype.clear();
    EXPECT_FALSE(game.AddFoodToPan(nothing, holder));
    FoodItem none = onion;
    none.Count = 0;
    EXPECT_TRUE(game.AddFoodToPan(none, holder));
    EXPECT_EQ(game.dishInputs.size(), 1u) << "an item without pieces adds no input";
}

TEST_F(CookingTest, AThirdSkewerPieceReplacesTheLastOfTwo)
{
    GameController& game = Game();
    game.leftHand = Make("BBQTableLH");
    const FoodItem chicken = Item(1);
    ASSERT_TRUE(game.AddFoodToSkewer(chicken));
    ASSERT_TRUE(game.AddFoodToSkewer(chicken));
    // The handle is copied before the third call, since that call changes the child list and the
    // last entry will then be another piece.
    const Handle second = game.leftHand->GetComponent<HierarchyComponent>()->children.back();
    ASSERT_TRUE(game.AddFoodToSkewer(chicken));

    const auto& children = game.leftHand->GetComponent<HierarchyComponent>()->children;
    // The skewer stays at two children: the third call destroys the second piece and puts a new
    // one in its place, leaving the first untouched in count and order.
    EXPECT_EQ(children.size(), 2u);
    EXPECT_NE(children.back(), second);
    EXPECT_TRUE(Destroyed(second));
    Entity* piece = children.back().Get<Entity>();
    EXPECT_FLOAT_EQ(piece->GetComponent<Transform>()->sca_.x, 1.0f) << "half the template's 2";
    EXPECT_FLOAT_EQ(piece->GetComponent<Transform>()->ltrans_.y, -0.6f);
    // A skewered piece must follow the hand, so its collider is a ghost and its gravity is 0; with
    // either left on, physics could push it or pull it off.
    EXPECT_TRUE(piece->GetComponent<ColliderComponent>()->ghost);
    EXPECT_FLOAT_EQ(piece->GetComponent<RigidBodyComponent>()->gravity, 0.0f);
    EXPECT_FLOAT_EQ(Script<FoodBehaviour>(piece)->perfectCookingDuration, 8.0f) << "the barbecue timing";
    // Three calls with the same item leave one entry, so the dish input records what is on the
    // skewer and not how many pieces.
    EXPECT_EQ(game.dishInputs, std::vector<int>{4}) << "skewered chicken, once";
    // This list does not shrink when a piece is replaced: it holds three entries after three calls
    // although the skewer has two children.
    EXPECT_EQ(game.panFoods.size(), 3u);

    FoodItem nothing = chicken;
    nothing.Archetype.clear();
    EXPECT_FALSE(game.AddFoodToSkewer(nothing));
}

TEST_F(CookingTest, ClearingTheTableEmptiesTheTablesOwnInventory)
{
    GameController& game = Game();
    Entity* onTable = Make("Onion");
    game.tableFoods.push_back(onTable->GetHandle());
    Script<InteriorInventory>(game.ingredientsTable)->slots.push_back(Item(0));
    // The same item goes into the stove as a control, so that clearing the wrong inventory, or
    // both, would fail the test.
    Script<InteriorInventory>(game.stove)->slots.push_back(Item(0));
    game.ClearTableFoods();
    EXPECT_TRUE(game.tableFoods.empty());
    EXPECT_TRUE(Script<InteriorInventory>(game.ingredientsTable)->slots.empty());
    EXPECT_EQ(Script<InteriorInventory>(game.stove)->slots.size(), 1u) << "the stove keeps its items";
    EXPECT_TRUE(Destroyed(onTable->GetHandle()));
}

TEST_F(CookingTest, ClearingTheBarbecueEmptiesItsSpawnPointsAndPutsTheFireOut)
{
    GameController& game = Game();
    game.bbqTable = Make("BBQTable");
    AddScript<InteriorInventory>(game.bbqTable)->slots.push_back(Item(1));
    Entity* onTable = Make("SkewerOnTable", {"BBQSkewerOnTable"});
    // The model starts off and the fire light starts on, the reverse of what clearing must leave
    // behind.
    onTable->AddComponent<ModelRenderer>()->m_active = false;
    Entity* pit = Make("Pit", {"BBQPit"});
    Entity* fire = Make("Fire", {"BBQFireLight"});
    fire->AddComponent<LightComponent>()->light.isActive = true;

    std::vector<Handle> placed;
    // Each parent gets one occupied spawn point. The order of this list fixes the indices used
    // below: placed[0] belongs to the skewer on the table, placed[1] to the barbecue table and
    // placed[2] to the pit.
    for (Entity* parent : {onTable, game.bbqTable, pit})
    {
        Entity* point = Make("Point");
        Adopt(parent, point);
        SpawnPointBehaviour* spawn = AddScript<SpawnPointBehaviour>(point);
        Entity* food = Make("Food");
        food->AddComponent<ColliderComponent>();
        spawn->isEmpty = false;
        spawn->placedFood = food->GetHandle();
        placed.push_back(food->GetHandle());
    }
    game.skewerCount = 3;
    game.ClearBBQ();

    for (Entity* parent : {onTable, game.bbqTable, pit})
    {
        Entity* point = parent->GetComponent<HierarchyComponent>()->children.front().Get<Entity>();
        EXPECT_TRUE(Script<SpawnPointBehaviour>(point)->isEmpty);
        EXPECT_TRUE(Script<SpawnPointBehaviour>(point)->placedFood.IsNull());
    }
    // The handle still resolves after the clear, so a destroyed food entity can be reached for a
    // while; its collider is already off, which keeps it from taking part in collisions until
    // then.
    EXPECT_FALSE(placed[0].Get<Entity>()->GetComponent<ColliderComponent>()->active);
    EXPECT_TRUE(Destroyed(placed[0]));
    EXPECT_TRUE(Destroyed(placed[1]));
    EXPECT_FALSE(Destroyed(placed[2])) << "the pit's points are only emptied";
    EXPECT_EQ(game.skewerCount, 0);
    EXPECT_TRUE(onTable->GetComponent<ModelRenderer>()->m_active);
    EXPECT_FALSE(fire->GetComponent<LightComponent>()->light.isActive);
    EXPECT_TRUE(Script<InteriorInventory>(game.bbqTable)->slots.empty());
}

TEST_F(CookingTest, ClearingTheKitchenAndTheStove)
{
    GameController& game = Game();
    game.choppingTable = Make("ChoppingTable");
    AddScript<InteriorInventory>(game.choppingTable)->slots.push_back(Item(0));
    Entity* point = Make("Point");
    Adopt(game.choppingTable, point);
    SpawnPointBehaviour* spawn = AddScript<SpawnPointBehaviour>(point);
    spawn->isEmpty = false;
    spawn->placedFood = Make("Chopped")->GetHandle();
    game.heldPlate = Make("Plate");
    // The handle is taken now because clearing sets heldPlate to null, and the plate's destruction
    // could not be checked through that pointer afterwards.
    const Handle plate = game.heldPlate->GetHandle();
    game.choppingFoods.push_back(Make("Food")->GetHandle());
    game.panFoods.push_back(Make("Piece")->GetHandle());
    game.panPieces.push_back(Make("Group")->GetHandle());
    Script<InteriorInventory>(game.stove)->slots.push_back(Item(2));

    // Both calls run before the first check, so the test fixes their combined result and does not
    // show which of the two empties a given list.
    game.ClearKitchen();
    game.ClearStove();
    EXPECT_EQ(game.heldPlate, nullptr);
    EXPECT_TRUE(spawn->isEmpty && spawn->placedFood.IsNull());
    EXPECT_TRUE(game.choppingFoods.empty() && game.panFoods.empty() && game.panPieces.empty());
    EXPECT_TRUE(Script<InteriorInventory>(game.choppingTable)->slots.empty());
    EXPECT_TRUE(Script<InteriorInventory>(game.stove)->slots.empty());
    EXPECT_TRUE(Destroyed(plate));
}
} // namespace
