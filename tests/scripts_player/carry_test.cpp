/*
 * Follows food from the player's inventory to the carried model, onto a station and back off the
 * ingredients table. Each test builds the player, adds a station where it needs one and starts the
 * level before food comes into play. Contacts are delivered by calling the scripts' collision
 * handlers directly, while work done in an update needs a Frame before it can be checked. The
 * checks then compare the places that must agree about a food: inventory slots, spawn spots, the
 * Game() lists and the log.
 */
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "tests/scripts_player/PlayerFixture.h"

using CarryTest = PlayerLevelTest;

// A script that only compared the onion with a default shownItem would see no change and leave the
// model hidden. Starting with empty hands and then adding the onion covers exactly that first
// change.
TEST_F(CarryTest, TheFirstCarriedItemAlwaysShowsItsModel)
{
    // Raw onion is FoodID (0, 0, 0): the very values a default item holds.
    KnowModel("Onion.lmf", {4, 6, 8});
    // The carried model's name is read from the item's archetype, so the Onion document gets the
    // name registered by KnowModel. It must be there before the frame that first shows the item.
    Factory::Instance().GetArchetypeDocument("Onion")->node.child("Onion").child("ComponentList").child(
        "ModelRenderer").append_child("m_modelName").append_attribute("m_modelName") = "Onion.lmf";
    BuildPlayer();
    StartLevel();
    ModelRenderer* model = holding->GetComponent<ModelRenderer>();
    Frame();
    EXPECT_FALSE(model->m_active);

    inventory->slots.push_back(Item(0));
    Frame();
    EXPECT_TRUE(model->m_active);
    EXPECT_EQ(model->m_modelName, "Onion.lmf");
    EXPECT_EQ(model->model, GraphicsSystem::Instance().FindModel("Onion.lmf"));
    EXPECT_EQ(holding->GetComponent<Transform>()->lrot_.x, 180.0f);

    // Out of the walking view the carried model hides.
    Game().uiState = "StoveCamera";
    // The onion is still in the inventory, so the change of view alone hides the model. The script
    // notices it in its update, hence the frame.
    Frame();
    EXPECT_FALSE(model->m_active);
}

// An item whose archetype does not exist has no model to switch to, so the name set beforehand
// must survive several updates.
TEST_F(CarryTest, AnUnknownModelKeepsTheShownOneWithOneRecord)
{
    BuildPlayer();
    StartLevel();
    ModelRenderer* model = holding->GetComponent<ModelRenderer>();
    model->m_modelName = "Before.lmf";
    FoodItem odd = Item(0);
    odd.Archetype = "NoSuchArchetype";
    inventory->slots.push_back(odd);
    Frames(3);
    EXPECT_EQ(model->m_modelName, "Before.lmf");
    // The item counts as shown although its model was not found, so later frames can tell that it
    // has not changed.
    EXPECT_EQ(holdingScript->shownItem.Archetype, "NoSuchArchetype");
}

// Runs the whole take: highlight on contact, then A moves the food from the table to the hands and
// removes its entity.
TEST_F(CarryTest, FrontHandsTakeTheHighlightedTableFoodOnA)
{
    BuildPlayer(1);
    Entity* table = AddStation("IngredientsTable", "IngredientsTable", {0, 0, 100}, 1, 4);
    Game().ingredientsTable = table;
    StartLevel();
    Entity* spotEntity = GameDetail::ChildAt(table, 0);
    Entity* prompt = Add("Prompt");
    prompt->AddComponent<BillboardComponent>()->m_active = false;
    Adopt(spotEntity, prompt);

    // A food on the table is recorded in four places: its own foodItem, the spot, the table's
    // inventory and tableFoods. All are filled in here because the take looks the food up and
    // clears it from the lists.
    const Handle food = Factory::Instance().CreateFromArchetype("Onion", *main);
    Script<FoodBehaviour>(food.Get<Entity>())->foodItem = Item(0);
    SpawnPointBehaviour* spot = Script<SpawnPointBehaviour>(spotEntity);
    spot->placedFood = food;
    spot->isEmpty = false;
    Script<InteriorInventory>(table)->slots.push_back(Item(0));
    Game().tableFoods.push_back(food);
    // Cooking is active but its timer is not running yet, which is the countdown state the next
    // two contacts meet.
    Game().cookingActive = true;

    // Before the countdown ends nothing is highlighted; the wait is logged once.
    handsScript->OnCollisionStay(Touch(spotEntity));
    handsScript->OnCollisionStay(Touch(spotEntity));
    EXPECT_TRUE(handsScript->targetItem.IsNull());
    EXPECT_EQ(LogCount("In Countdown"), 1);

    Game().cookingTimerRunning = true;
    handsScript->OnCollisionStay(Touch(spotEntity));
    EXPECT_EQ(handsScript->targetItem, food);
    EXPECT_EQ(food.Get<Entity>()->GetComponent<ModelRenderer>()->m_alpha, 0.4f);
    EXPECT_TRUE(prompt->GetComponent<BillboardComponent>()->m_active);

    // The press is handled in the script's update, using the targetItem left by the last contact.
    Press(PadButton::A);
    Frame();
    ASSERT_EQ(inventory->slots.size(), 1u);
    EXPECT_TRUE(inventory->slots[0].SameFood(Item(0)));
    EXPECT_TRUE(Script<InteriorInventory>(table)->slots.empty());
    EXPECT_TRUE(Game().tableFoods.empty());
    // The handle gives null once the entity is gone, whereas a kept Entity pointer would dangle.
    EXPECT_EQ(food.Get(), nullptr);
    EXPECT_FALSE(prompt->GetComponent<BillboardComponent>()->m_active);
    EXPECT_EQ(LogCount("Take Item"), 1);
}

// --- Putting food down at a station ------------------------------------------

using PlaceFoodTest = PlayerLevelTest;

// The second food must see the first spot as taken within the same call, or both would land on
// spot 0 and the first handle would be lost.
TEST_F(PlaceFoodTest, AAtTheStoveSwitchesTheViewAndPutsTheFoodOnAFreeSpot)
{
    KnowModel("ChickenPieces_Group.lmf", {3, 2, 1});
    BuildPlayer(2);
    Entity* stove = AddStation("Stove", "Stove", {0, 0, 100}, 2, 4);
    Entity* stoveHand = Add("StoveRH");
    StartLevel();
    FoodItem chicken = Item(1);
    chicken.FoodPrep = GameTestData::Chopped;
    inventory->slots.push_back(chicken);
    inventory->slots.push_back(chicken);

    // A and X in one frame put down two foods: they land on two spots.
    Press(PadButton::A);
    Press(PadButton::X);
    frontScript->OnCollisionStay(Touch(stove));
    EXPECT_EQ(Game().uiState, "StoveCamera");
    EXPECT_EQ(Game().rightHand, stoveHand);
    InteriorInventory* stoveInventory = Script<InteriorInventory>(stove);
    EXPECT_EQ(stoveInventory->slots.size(), 2u);
    SpawnPointBehaviour* first = Script<SpawnPointBehaviour>(GameDetail::ChildAt(stove, 0));
    SpawnPointBehaviour* second = Script<SpawnPointBehaviour>(GameDetail::ChildAt(stove, 1));
    ASSERT_FALSE(first->isEmpty);
    ASSERT_FALSE(second->isEmpty);
    EXPECT_NE(second->placedFood, first->placedFood);
    Entity* food = first->placedFood.Get<Entity>();
    ASSERT_NE(food, nullptr);
    // Chopped chicken uses the pieces model registered above with size 3 by 2 by 1. That size is
    // where the x scale of 3 below comes from, and the height starts at 50 because AddStation puts
    // its spots 50 above the station.
    EXPECT_EQ(food->GetComponent<ModelRenderer>()->m_modelName, "ChickenPieces_Group.lmf");
    // Raised by 4 for the cut and 10 for the stove; scaled to the model.
    EXPECT_EQ(food->GetComponent<Transform>()->trans_.y, 50.0f + 4.0f + 10.0f);
    EXPECT_EQ(food->GetComponent<Transform>()->sca_.x, 3.0f);
    ASSERT_NE(Script<IngredientManager>(food), nullptr);
    EXPECT_EQ(Script<IngredientManager>(food)->pieceCount, chicken.Count);
    EXPECT_EQ(Game().panPieces.size(), 2u);
    EXPECT_TRUE(inventory->slots.empty());
}

// Covers three refusals: empty hands, an item that cannot be spawned and a station without a free
// spot. In the last two the food must stay in the player's slots.
TEST_F(PlaceFoodTest, FailuresKeepTheFoodInHand)
{
    BuildPlayer(2);
    Entity* stove = AddStation("Stove", "Stove", {0, 0, 100}, 1, 4);
    StartLevel();
    frontScript->OnCollisionStay(Touch(stove)); // remembers the station

    frontScript->PlaceHeldFood(2);
    EXPECT_EQ(LogCount("Player Inventory Is Empty"), 1);

    FoodItem ghost = Item(1);
    ghost.Archetype = "NoSuchArchetype";
    inventory->slots.push_back(ghost);
    frontScript->PlaceHeldFood(2);
    // The slot may be given up only after the spawn has worked. Otherwise a failed spawn would
    // lose the food or mark the spot as filled with nothing on it.
    EXPECT_EQ(inventory->slots.size(), 1u);
    EXPECT_TRUE(Script<SpawnPointBehaviour>(GameDetail::ChildAt(stove, 0))->isEmpty);
    EXPECT_EQ(LogCount("No archetype named \"NoSuchArchetype\"; nothing spawned"), 1);

    // The first placement fills the only spot. The second is refused although the stove's
    // inventory has 4 slots with one in use, so a free spot is needed as well as a free slot.
    // Refilling the hands each time makes the final size of 1 mean that the second food was kept.
    inventory->slots = {Item(1)};
    frontScript->PlaceHeldFood(2);
    inventory->slots = {Item(1)};
    frontScript->PlaceHeldFood(2);
    EXPECT_EQ(LogCount("No Space on target inventory"), 1);
    EXPECT_EQ(inventory->slots.size(), 1u);
}

// The player and the stove have one slot each, so a single item fills either side and the prompts
// can be stepped through by changing one inventory at a time.
TEST_F(PlaceFoodTest, PromptsFollowTheRoomAndTheFood)
{
    KnowTexture("AreaName_CookingArea.dds", 1);
    KnowTexture("InvalidExit_HandFull.dds", 2);
    KnowTexture("InvalidExit_FoodNotPrep.dds", 3);
    Entity* prompt = AddSprite("AToEnter");
    Entity* drop = AddSprite("XToDrop");
    BuildPlayer(1);
    Entity* stove = AddStation("Stove", "Stove", {0, 0, 100}, 1, 1);
    StartLevel();
    UIRenderer* p = prompt->GetComponent<UIRenderer>();
    UIRenderer* d = drop->GetComponent<UIRenderer>();

    inventory->slots.push_back(Item(1));
    frontScript->OnCollisionStay(Touch(stove));
    EXPECT_TRUE(p->m_active);
    EXPECT_EQ(p->m_textureName, "AreaName_CookingArea.dds");
    EXPECT_TRUE(d->m_active);

    // Both full: the hand-full warning and no drop prompt.
    Script<InteriorInventory>(stove)->slots.push_back(Item(0));
    frontScript->OnCollisionStay(Touch(stove));
    EXPECT_EQ(p->m_textureName, "InvalidExit_HandFull.dds");
    EXPECT_FALSE(d->m_active);

    // Cooking with unprepared food in hand: one record for the whole contact.
    Script<InteriorInventory>(stove)->slots.clear();
    // The stove was just emptied, so the warning now comes from the unprepared chicken and not
    // from a lack of room.
    Game().cookingActive = true;
    for (int i = 0; i < 5; ++i)
        frontScript->OnCollisionStay(Touch(stove));
    EXPECT_EQ(p->m_textureName, "InvalidExit_FoodNotPrep.dds");
    EXPECT_EQ(LogCount("Food is UnPrep!"), 1);
    // Leaving hides the prompt and also rearms the record, so the next contact logs again and the
    // total goes from 1 to 2.
    frontScript->OnCollisionExit(Touch(stove));
    EXPECT_FALSE(p->m_active);
    frontScript->OnCollisionStay(Touch(stove));
    EXPECT_EQ(LogCount("Food is UnPrep!"), 2);
}

// Placing food adds scripts to an entity while the level is already running. They must be live at
// once, and the next frame's start pass must not start them a second time.
TEST_F(PlaceFoodTest, ScriptsAddedToAPlacedFoodAreStartedOnce)
{
    BuildPlayer(2);
    Entity* table = AddStation("IngredientsTable", "IngredientsTable", {0, 0, 100}, 1, 4);
    StartLevel();
    inventory->slots.push_back(Item(1));
    frontScript->OnCollisionStay(Touch(table));
    frontScript->PlaceHeldFood(3);
    Entity* food = Script<SpawnPointBehaviour>(GameDetail::ChildAt(table, 0))->placedFood.Get<Entity>();
    ASSERT_NE(food, nullptr);
    // This is a reference into the component, so the check after the frame reads the current state
    // and not a copy.
    const auto& scripts = food->GetComponent<ScriptComponent>()->Scripts();
    const int hover = ScriptRegistry::GetID("AlphaWhenHandsHover");
    ASSERT_TRUE(scripts.count(hover));
    // Started by the placement, so the start pass leaves it alone.
    EXPECT_EQ(scripts.at(hover).state, ScriptComponent::StateLive);
    EXPECT_TRUE(food->GetComponent<RigidBodyComponent>()->LockY);
    Frame();
    EXPECT_EQ(scripts.at(hover).state, ScriptComponent::StateLive);
    EXPECT_EQ(Game().tableFoods.size(), 1u);
}

// The food is in tableFoods but the table's inventory is empty. The player has two free slots, so
// the refusal can only come from the missing table entry.
TEST_F(CarryTest, AFoodTheTableDoesNotListStaysOnTheTable)
{
    BuildPlayer(2);
    Entity* table = AddStation("IngredientsTable", "IngredientsTable", {0, 0, 100}, 1, 4);
    Game().ingredientsTable = table;
    StartLevel();
    const Handle food = Factory::Instance().CreateFromArchetype("Onion", *main);
    Script<FoodBehaviour>(food.Get<Entity>())->foodItem = Item(0);
    Game().tableFoods.push_back(food);
    handsScript->TakeItem(food.Get<Entity>());
    // Gives a removal requested by TakeItem the chance to happen before the handle is checked.
    Frame();
    EXPECT_NE(food.Get(), nullptr);
    EXPECT_TRUE(inventory->slots.empty());
    EXPECT_EQ(Game().tableFoods.size(), 1u);
    EXPECT_EQ(LogCount("The ingredients table does not list this food; it stays on the table"), 1);
}
