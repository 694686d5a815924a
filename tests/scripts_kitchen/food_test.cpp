/*
 * Tests how food cooks, changes colour, gets chopped and occupies spots in the kitchen. The
 * fixture adds a pan centre and a flame, and Piece builds a started food entity at a chosen offset
 * from that centre. Cooking tests set fields and call Update or TintStep directly with a step in
 * seconds; contact tests go through Contacts, which raises enter and exit events on a collider.
 * New colliders need a Lifecycle pass before contacts are raised on them.
 */
#include <cmath>

#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

using namespace GameTestData;

namespace
{
class FoodTest : public KitchenScriptTest
{
protected:
    void SetUp() override
    {
        KitchenScriptTest::SetUp();
        Entity* centre = Make("PanCentre", {"FryingPanCenter"});
        // Away from the origin, so distances must be taken from the pan and not from the world's
        // zero point. Pieces lie at height 25 against 20 here, yet the piece at distance 0 is
        // expected to get the full heat: only the horizontal offset counts.
        centre->GetComponent<Transform>()->trans_ = Vec3(100.0f, 20.0f, 50.0f);
        flameEntity = Make("Flame");
        flame = AddScript<StoveFlameBehaviour>(flameEntity);
        Game().stoveFlame = flameEntity;
    }

    // A pan piece at a horizontal offset from the pan centre.
    FoodBehaviour* Piece(float dx, float dz = 0.0f, bool inPan = false)
    {
        Entity* e = MakeCollider("Piece");
        e->AddComponent<ModelRenderer>();
        e->GetComponent<Transform>()->trans_ = Vec3(100.0f + dx, 25.0f, 50.0f + dz);
        if (inPan)
        {
            // The parent with an IngredientManager is all that separates a pan piece from a skewer
            // piece in these tests. It is attached before the Lifecycle pass below.
            Entity* group = Make("Group");
            AddScript<IngredientManager>(group);
            Adopt(group, e);
        }
        FoodBehaviour* food = AddScript<FoodBehaviour>(e);
        Lifecycle();
        return food;
    }

    Entity* flameEntity = nullptr;
    StoveFlameBehaviour* flame = nullptr;
};

TEST_F(FoodTest, PanHeatFallsWithTheSquareOfTheDistance)
{
    struct Case
    {
        float distance;
        float perSecond;
    };
    // The rate is 2 - d * d / 1225, where 1225 is 35 squared: 2 per second at the centre, 1 at 35,
    // and 0 at about 49.5. At 60 it is about -0.94, so the half second below gives about -0.47:
    // the time may fall and is not held at zero.
    const Case cases[] = {
        {0.0f, 2.0f}, {35.0f, 1.0f}, {35.0f * std::sqrt(2.0f), 0.0f}, {60.0f, 2.0f - 60.0f * 60.0f / 1225.0f}};
    for (const Case& c : cases)
    {
        // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the piece lies
        // exactly at the wanted distance while both axes are used.
        FoodBehaviour* food = Piece(c.distance * 0.6f, c.distance * 0.8f, true);
        food->isCooking = true;
        food->Update(0.5);
        EXPECT_NEAR(food->cookedTime, c.perSecond * 0.5f, 1e-4f) << c.distance;
    }
    // A skewer piece is no pan piece: the stove does not heat it, wherever it is.
    FoodBehaviour* skewered = Piece(200.0f);
    skewered->isCooking = true;
    skewered->Update(0.5);
    EXPECT_EQ(skewered->cookedTime, 0.0f);

    flame->cookingFactor = 0.0f;
    FoodBehaviour* cold = Piece(0.0f, 0.0f, true);
    cold->isCooking = true;
    // A copy, not a reference, so it keeps the colour from before the update. The first owner is
    // the script's component and the second its entity.
    const Vec4 tint = cold->owner->owner->GetComponent<ModelRenderer>()->m_tintColor;
    cold->Update(1.0);
    EXPECT_EQ(cold->cookedTime, 0.0f);
    EXPECT_EQ(cold->owner->owner->GetComponent<ModelRenderer>()->m_tintColor, tint);
}

TEST_F(FoodTest, TintEasesToThePerfectColourThenFadesToBlack)
{
    FoodBehaviour* food = Piece(0.0f);
    ModelRenderer* model = food->owner->owner->GetComponent<ModelRenderer>();
    food->perfectCookingDuration = 10.0f;
    food->chaoTahDuration = 20.0f;
    food->perfectCookedColor = Vec3(100.0f, 50.0f, 0.0f);
    model->m_tintColor = Vec4(200.0f, 200.0f, 200.0f, 0.5f);

    food->cookedTime = 10.0f; // exactly perfect still eases towards the colour
    food->TintStep(0.5);
    // Red has 100 to go and green 150. Half a second covers half of each, giving 150 and 125,
    // while alpha jumps from 0.5 straight to 1.
    EXPECT_NEAR(model->m_tintColor.x, 200.0f - 100.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(model->m_tintColor.y, 200.0f - 150.0f * 0.5f, 1e-3f);
    EXPECT_EQ(model->m_tintColor.w, 1.0f);

    model->m_tintColor = Vec4(100.0f, 100.0f, 100.0f, 1.0f);
    food->cookedTime = 15.0f; // half way to burnt: loses half its colour per second
    food->TintStep(0.2);
    // 15 lies half way between 10 and 20, so the colour loses 0.5 of itself per second: 100 * 0.5
    // * 0.2 = 10.
    EXPECT_NEAR(model->m_tintColor.x, 90.0f, 1e-3f);
}

TEST_F(FoodTest, AMissingRatingNeverGivesNotANumber)
{
    // A food without a rating gets times of 0: no easing, and burnt at once.
    FoodBehaviour* food = Piece(0.0f, 0.0f, true);
    ModelRenderer* model = food->owner->owner->GetComponent<ModelRenderer>();
    food->perfectCookingDuration = 0.0f;
    food->chaoTahDuration = 0.0f;
    food->isCooking = true;
    model->m_tintColor = Vec4(80.0f, 80.0f, 80.0f, 1.0f);
    food->Update(0.25);
    // Not-a-number equals nothing, not even itself, so this comparison also fails if a division by
    // a zero duration reached the tint.
    EXPECT_EQ(model->m_tintColor, Vec4(80.0f, 80.0f, 80.0f, 1.0f));

    food->perfectCookingDuration = 5.0f; // burn time not after the perfect time
    food->cookedTime = 6.0f;
    // The burn time is still 0, so the span from perfect to burnt would be -5. Dividing by it
    // would brighten the food; the expected result is plain black.
    food->TintStep(0.1);
    EXPECT_EQ(model->m_tintColor, Vec4(0.0f, 0.0f, 0.0f, 1.0f));

    Entity* group = GameDetail::ChildAt(nullptr, 0);
    group = food->owner->owner->GetComponent<HierarchyComponent>()->GetParent();
    IngredientManager* manager = Script<IngredientManager>(group);
    manager->pieceCount = 1;
    food->perfectCookingDuration = 0.0f;
    // A value the method would not give here, so the 0 below proves that it wrote its result.
    float deviation = -7.0f;
    ASSERT_TRUE(manager->GetCookingDeviation(&deviation));
    EXPECT_EQ(deviation, 0.0f);
    manager->pieceCount = 0;
    // Without pieces there is no cooking time to judge, which is reported through the return
    // value.
    EXPECT_FALSE(manager->GetCookingDeviation(&deviation));
}

TEST_F(FoodTest, TheTenthChopperHitCutsTheTablesFirstItem)
{
    GameController& game = Game();
    game.choppingTable = Make("ChoppingTable");
    InteriorInventory* table = AddScript<InteriorInventory>(game.choppingTable);
    table->slots = {ItemOf(0), ItemOf(1)};
    Entity* bar = Make("Bar", {"ChoppingChargeBar"});
    game.choppingTool = HandTools::Chopper;

    FoodBehaviour* food = Piece(0.0f);
    Entity* piece = food->owner->owner;
    piece->GetComponent<Transform>()->sca_ = Vec3(3.0f, 3.0f, 3.0f);
    game.choppingFoods.push_back(piece->GetHandle());
    // It has no tag, so its name is what identifies it as the hand at the table.
    Entity* hand = MakeCollider("TableRH");
    Lifecycle();
    // Every hit needs a fresh enter event, hence the empty passes between them. A hand that stayed
    // in contact would count once.
    for (int hit = 1; hit <= 9; ++hit)
    {
        Contacts(piece, {hand});
        Contacts(piece, {}); // the chopper lifts off: exit, then the contact is gone
        Contacts(piece, {});
    }
    // Each hit takes 0.2 off the scale: nine hits make 1.8, leaving 1.2. Nothing is stored before
    // the tenth.
    EXPECT_NEAR(piece->GetComponent<Transform>()->sca_.x, 3.0f - 1.8f, 1e-4f);
    EXPECT_TRUE(playerInventory->slots.empty());

    Contacts(piece, {hand});
    ASSERT_EQ(playerInventory->slots.size(), 1u);
    EXPECT_EQ(playerInventory->slots[0].FoodPrep, Chopped);
    EXPECT_EQ(playerInventory->slots[0].Archetype, "OnionChopped");
    // ClearKitchen emptied the table's list and takes the piece away.
    EXPECT_TRUE(table->slots.empty());
    EXPECT_EQ(bar->GetComponent<Transform>()->trans_.x, -339.0f);
    EXPECT_EQ(bar->GetComponent<Transform>()->sca_.x, 10.0f);
    const Handle billboard = scene->FindEntityByName("CompletedBillboard");
    ASSERT_FALSE(billboard.IsNull());
    EXPECT_EQ(billboard.Get<Entity>()->GetComponent<Transform>()->trans_, Vec3(-192.0f, 150.0f, -440.0f));
    // Taken before the Lifecycle pass, because the raw pointer is dead afterwards, while a handle
    // can still be asked and then gives null.
    const Handle gone = piece->GetHandle();
    Lifecycle();
    EXPECT_EQ(gone.Get(), nullptr);
}

TEST_F(FoodTest, HitsAfterTheKnifeOrWithTheKnifeChangeNothing)
{
    Game().choppingTool = HandTools::Chopper;
    FoodBehaviour* food = Piece(0.0f);
    Entity* hand = MakeCollider("TableRH");
    Lifecycle();
    food->knifeUsed = true;
    Contacts(food->owner->owner, {hand});
    // Still the class default of 10, so the hit was not counted.
    EXPECT_EQ(food->chopCount, 10);
    food->knifeUsed = false;
    Game().choppingTool = HandTools::Knife;
    // Two empty passes end the earlier contact. Without them the next one would raise no new enter
    // event, and the check would pass for the wrong reason.
    Contacts(food->owner->owner, {});
    Contacts(food->owner->owner, {});
    Contacts(food->owner->owner, {hand});
    EXPECT_EQ(food->chopCount, 10);
}

TEST_F(FoodTest, CutResultsThatTheTableDoesNotListLogAndAddNothing)
{
    GameController& game = Game();
    game.choppingTable = Make("ChoppingTable");
    InteriorInventory* table = AddScript<InteriorInventory>(game.choppingTable);
    FoodBehaviour* food = Piece(0.0f);

    food->StoreCutResult(0); // an empty table: nothing to convert
    EXPECT_TRUE(playerInventory->slots.empty());

    FoodItem beef;
    beef.FoodBase = Beef; // chopped raw beef is not a food of the table
    table->slots = {beef};
    food->StoreCutResult(0);
    EXPECT_TRUE(playerInventory->slots.empty());
    // The item leaves the table even though no matching food was found, so a failed cut uses it
    // up.
    EXPECT_TRUE(table->slots.empty());
    const auto log = NewLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Food ID is Wrong"), log.end());

    table->slots = {ItemOf(0)};
    // The argument selects the cut: 0 gives the chopped form and 1 the sliced one. The size of 1
    // below also confirms that the two failed calls added nothing.
    food->StoreCutResult(1);
    ASSERT_EQ(playerInventory->slots.size(), 1u);
    EXPECT_EQ(playerInventory->slots[0].Archetype, "OnionSliced");
}

TEST_F(FoodTest, BarbecuePitContactsCookInPlainSeconds)
{
    Entity* pit = MakeCollider("Pit", {"BBQPit"});
    // Neither in a pan group nor near the pan, so all the heat must come from the pit: 0.5 s adds
    // 0.5, with no distance factor.
    FoodBehaviour* food = Piece(500.0f);
    Lifecycle();
    Contacts(food->owner->owner, {pit});
    EXPECT_TRUE(food->onBBQPit);
    food->Update(0.5);
    EXPECT_NEAR(food->cookedTime, 0.5f, 1e-6f);
    Contacts(food->owner->owner, {pit});
    Contacts(food->owner->owner, {});
    EXPECT_FALSE(food->onBBQPit);
}

TEST_F(FoodTest, SpotsFollowTheFoodThatTouchesThem)
{
    Entity* choppingTable = Make("ChoppingTable");
    Entity* spot = MakeCollider("Spot");
    Entity* tableSpot = MakeCollider("TableSpot");
    // Having the chopping table as parent is what makes this spot differ from the other one at the
    // end of the test.
    Adopt(choppingTable, tableSpot);
    SpawnPointBehaviour* point = AddScript<SpawnPointBehaviour>(spot);
    SpawnPointBehaviour* tablePoint = AddScript<SpawnPointBehaviour>(tableSpot);
    // Set before the pass in which the script starts. The Lifecycle calls inside Piece run that
    // start, which puts it back to true.
    point->isEmpty = false; // a saved occupied spot still starts empty
    Entity* hand = MakeCollider("Hand");
    FoodBehaviour* a = Piece(0.0f);
    FoodBehaviour* b = Piece(1.0f);
    FoodBehaviour* c = Piece(2.0f);
    Entity* ea = a->owner->owner;
    Entity* eb = b->owner->owner;
    Entity* ec = c->owner->owner;
    EXPECT_TRUE(point->isEmpty);

    Contacts(spot, {hand}); // not food
    EXPECT_TRUE(point->isEmpty);
    Contacts(spot, {hand, ea});
    EXPECT_EQ(point->placedFood, ea->GetHandle());
    Contacts(spot, {hand, ea, eb});
    EXPECT_FALSE(point->isEmpty);
    // The first pass ends the contact with a, and after the second b, which never left, is the
    // spot's food.
    Contacts(spot, {hand, eb}); // a leaves; b stays
    Contacts(spot, {hand, eb});
    EXPECT_EQ(point->placedFood, eb->GetHandle());

    // Elsewhere a destroyed piece keeps the spot until an exit or a reset;
    // on the chopping table the spot frees itself.
    Contacts(tableSpot, {ec});
    EXPECT_FALSE(tablePoint->isEmpty);
    scene->DestroyEntity(eb->GetHandle());
    scene->DestroyEntity(ec->GetHandle());
    // Carries out the two destructions; the Frame after it runs the spots' updates, where the
    // table spot notices that its food no longer exists.
    Lifecycle();
    Frame();
    EXPECT_FALSE(point->isEmpty);
    EXPECT_TRUE(tablePoint->isEmpty);
    EXPECT_TRUE(tablePoint->placedFood.IsNull());
}
} // namespace
