/*
 * Works the chopping table, the stove and the barbecue through their hand scripts and checks the
 * stun, the cut food, the taste and the skewer score. Game().uiState names the station in use, so
 * the tests set it after StartLevel() and before any input. Contacts are handed to the hands
 * directly, while pad input takes effect when a frame runs. Many of those frames last 0 s, so that
 * a step can be checked with no time passing. BarbecueTest adds a two-handed station with a pit
 * and a table skewer to the helpers of StationTest.
 */
#include <cmath>

#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/FryingPanBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviourIT.h"
#include "tests/scripts_player/PlayerFixture.h"

namespace
{
int CountNamed(Scene* scene, const std::string& name)
{
    int n = 0;
    // A handle whose entity is gone gives null and is skipped, so destroyed entities do not count.
    for (const auto& [id, record] : scene->entities)
        if (const Entity* e = record.handle.Get<Entity>(); e && e->name == name)
            ++n;
    return n;
}
} // namespace

class StationTest : public PlayerLevelTest
{
protected:
    Entity* AddHand(const std::string& name, Vec3 position, bool left = false)
    {
        Entity* hand = Add(name, position, {5, 5, 5});
        // No gravity, so the hand does not fall while frames run.
        hand->AddComponent<RigidBodyComponent>()->gravity = 0.0f;
        hand->AddComponent<ModelRenderer>();
        AddCollider(hand, true);
        AddScript<HandBehaviour>(hand)->isBBQTLeftHand = left;
        return hand;
    }

    static HandBehaviour* Hand(Entity* e) { return Script<HandBehaviour>(e); }

    static Transform* Place(Entity* e) { return e->GetComponent<Transform>(); }

    // A food of the test database lying in the level.
    Entity* AddFood(int foodIdIndex, Vec3 position)
    {
        // The item names its own archetype and is then stored on the script, so the entity and its
        // FoodBehaviour agree on which food it is. In the tests below, index 0 slices into
        // SlicedOnion and index 1 cubes into ChickenCube.
        const FoodItem item = Item(foodIdIndex);
        Entity* food = Factory::Instance().CreateFromArchetype(item.Archetype, *World()).Get<Entity>();
        Place(food)->trans_ = position;
        Script<FoodBehaviour>(food)->foodItem = item;
        return food;
    }

    // Trigger fully down for one frame, then up for one: one chopper blow.
    void Blow()
    {
        Analog(PadAnalog::RT, 1.0f);
        // Frames of 0 s keep the charge bar from draining between blows, so its width is an exact
        // sum. The frame with the trigger up is needed as well: the blade must rise before another
        // blow counts.
        Frame(0.0);
        Analog(PadAnalog::RT, 0.0f);
        Frame(0.0);
    }
};

// --- Chopping table --------------------------------------------------------

TEST_F(StationTest, TenQuickChopperBlowsInjureTheHandAndNineDoNot)
{
    Entity* bar = AddSprite("ChoppingChargeBar");
    AddSprite("ChoppingChargeBarBackground");
    Entity* hand = AddHand("TableRH", {-200, 130, -440});
    StartLevel();
    Place(bar)->trans_.x = -339.0f;
    Place(bar)->sca_.x = 10.0f;
    Game().uiState = "ChoppingTableCamera";
    // Each blow adds 70 to the starting width of 10: nine make 10 + 9 * 70 = 640, and the tenth
    // reaches 710, which injures the hand and empties the bar.
    for (int i = 0; i < 9; ++i)
        Blow();
    EXPECT_EQ(Place(bar)->sca_.x, 640.0f);
    EXPECT_EQ(Hand(hand)->stunTime, 0.0f);
    EXPECT_TRUE(bar->GetComponent<UIRenderer>()->m_active);

    Blow();
    EXPECT_EQ(Hand(hand)->stunTime, 3.0f);
    EXPECT_EQ(Place(bar)->sca_.x, 0.0f);
    // A blow also moves the centre by 35, half of the added width, so ten blows bring it to 11
    // with a width of 710 and a left edge at 11 - 355 = -344. An emptied bar has no width, so its
    // centre must sit on that edge.
    EXPECT_EQ(Place(bar)->trans_.x, -339.0f + 35.0f * 10.0f - 710.0f * 0.5f); // the left edge stays
    EXPECT_EQ(CountNamed(main, "RedEffect"), 1);

    // Stunned: blows do nothing until the 3 s have run out.
    Blow();
    EXPECT_EQ(Place(bar)->sca_.x, 0.0f);
    // The blade held through the stun must come up before the next blow.
    Frame(3.1);
    Frame(0.0);
    Blow();
    EXPECT_EQ(Place(bar)->sca_.x, 70.0f);
}

TEST_F(StationTest, TheBarDrainsFasterThanASteadyBlowFillsIt)
{
    Entity* bar = AddSprite("ChoppingChargeBar");
    Entity* hand = AddHand("TableRH", {-200, 130, -440});
    StartLevel();
    Place(bar)->sca_.x = 10.0f;
    Game().uiState = "ChoppingTableCamera";
    // One blow every 0.28 s. Thirty blows of 70 add 2100 to the first 10, so ending at 70 or less
    // means that at least 2040 drained away in 8.4 s, some 243 a second.
    for (int i = 0; i < 30; ++i)
    {
        Analog(PadAnalog::RT, 1.0f);
        Frame(0.14);
        Analog(PadAnalog::RT, 0.0f);
        Frame(0.14);
    }
    EXPECT_LE(Place(bar)->sca_.x, 70.0f);
    EXPECT_EQ(Hand(hand)->stunTime, 0.0f);
}

TEST_F(StationTest, FiveKnifeStrokesCutASliceAndTheSixthFinishesTheFood)
{
    Entity* hand = AddHand("TableRH", {-200, 130, -440});
    StartLevel();
    Game().uiState = "ChoppingTableCamera";
    Game().choppingTool = HandTools::Knife;
    Entity* onion = AddFood(0, {-200, 115, -440});
    // The contact is given by hand, so the strokes have a food to cut whatever the physics makes
    // of the two positions.
    Hand(hand)->OnHandCollision(Touch(onion));
    ASSERT_TRUE(Hand(hand)->touchingFood);

    // Sideways only: the stroke direction never reverses.
    Analog(PadAnalog::RX, 1.0f);
    Frames(12);
    EXPECT_EQ(Hand(hand)->strokeCount, 0);
    Analog(PadAnalog::RX, 0.0f);

    // Reverses the stick's vertical direction on every frame, starting at -1 on each call.
    auto stroke = [&](int frames) {
        for (int i = 0; i < frames; ++i)
        {
            Analog(PadAnalog::RY, (i % 2) ? 1.0f : -1.0f);
            Frame();
        }
    };
    stroke(31);
    ASSERT_EQ(Game().choppingFoods.size(), 5u);
    for (std::size_t n = 0; n < 5; ++n)
    {
        const Entity* piece = Game().choppingFoods[n].Get<Entity>();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name, "SlicedOnion");
        // The slices line up 6 apart towards -x: -130, -136, -142, -148, -154.
        EXPECT_FLOAT_EQ(Place(const_cast<Entity*>(piece))->trans_.x, -130.0f - static_cast<float>(n) * 6.0f);
        EXPECT_TRUE(Script<FoodBehaviour>(const_cast<Entity*>(piece))->knifeUsed);
    }
    // Each slice leaves nine tenths of the scale: from 2.0, five slices give 2 * 0.59049 =
    // 1.18098.
    EXPECT_NEAR(Place(onion)->sca_.x, 2.0f * std::pow(0.9f, 5.0f), 1e-4f);
    // The first call ended on -1 (i = 30) and this one starts on -1 again, so its six frames hold
    // only five reversals; they must be enough for the last slice.
    stroke(6);
    EXPECT_EQ(Script<FoodBehaviour>(onion)->sliceCount, 6);
    EXPECT_FALSE(Hand(hand)->touchingFood);
    // The sixth slice spawns nothing and finishes the food, which clears the
    // chopping table's work.
    EXPECT_TRUE(Game().choppingFoods.empty());
}

TEST_F(StationTest, FiveChopperHitsOnAnUncutFoodMakeACube)
{
    Entity* hand = AddHand("TableRH", {-200, 130, -440});
    StartLevel();
    Game().uiState = "ChoppingTableCamera";
    Game().choppingTool = HandTools::Chopper;
    Entity* chicken = AddFood(1, {-200, 115, -440});
    // No frame runs between the hits, so the particles have no time to expire before they are
    // counted, and the cube has to be made inside the contact call itself.
    for (int i = 0; i < 5; ++i)
        Hand(hand)->OnHandCollision(Touch(chicken));
    ASSERT_EQ(Game().choppingFoods.size(), 1u);
    EXPECT_EQ(Game().choppingFoods[0].Get<Entity>()->name, "ChickenCube");
    EXPECT_EQ(CountNamed(main, "ChopParticle"), 5);
    EXPECT_EQ(Hand(hand)->chopHits, 0);
}

// --- Stove -----------------------------------------------------------------

TEST_F(StationTest, TheStoveHandStaysOverThePan)
{
    Entity* centre = Add("PanCentre", {0, 110, 0}, {1, 1, 1}, {"FryingPanCenter"});
    (void)centre;
    Entity* hand = AddHand("StoveRH", {0, 130, 0});
    StartLevel();
    Game().uiState = "StoveCamera";
    Analog(PadAnalog::RX, 1.0f);
    Analog(PadAnalog::RY, -1.0f);
    Frames(90);
    const Vec3 p = Place(hand)->trans_;
    // The pan's centre is at x 0, z 0, so this is the hand's distance from it. The diagonal stick
    // shows that the limit is a circle of 40: limiting x and z apart would let the hand get 40 *
    // 1.414 = 56.6 away.
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 40.0f, 1e-3f);
    EXPECT_EQ(p.y, 130.0f);
}

TEST_F(StationTest, EachCondimentShakeAddsATenthOfItsTasteOnce)
{
    Entity* hand = AddHand("StoveRH", {0, 160, 0});
    StartLevel();
    Game().uiState = "StoveCamera";
    Game().stoveTool = HandTools::Salt;
    Game().cookingActive = true;
    Game().currentDish.FinalStats = DimensionVector(3); // Sweet, Salty, Spicy

    Analog(PadAnalog::RT, 1.0f);
    Frames(5);
    // The trigger stays down for all five frames, yet the taste rises once; the next tenth takes a
    // release and a new pull.
    EXPECT_FLOAT_EQ(Game().currentDish.FinalStats[1], 0.1f);
    EXPECT_EQ(Place(hand)->trans_.y, 138.0f);
    Analog(PadAnalog::RT, 0.0f);
    Frame(0.1);
    EXPECT_EQ(Hand(hand)->condimentState, 2);
    Analog(PadAnalog::RT, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Game().currentDish.FinalStats[1], 0.2f);

    struct Case
    {
        float before, after;
    };
    // The limit is tested before the tenth is added: 0.95 is still below 1 and gets the whole
    // tenth, ending at 1.05, while 1.0 gets nothing.
    for (const Case c : {Case{0.95f, 1.05f}, Case{1.0f, 1.0f}})
    {
        Analog(PadAnalog::RT, 0.0f);
        Frame();
        Game().currentDish.FinalStats[1] = c.before;
        Analog(PadAnalog::RT, 1.0f);
        Frame();
        EXPECT_FLOAT_EQ(Game().currentDish.FinalStats[1], c.after) << c.before;
    }

    // Pepper's particles are black; no dish cooking, no taste.
    Game().cookingActive = false;
    Game().stoveTool = HandTools::Pepper;
    Analog(PadAnalog::RT, 0.0f);
    Frame();
    Analog(PadAnalog::RT, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Game().currentDish.FinalStats[2], 0.0f);
}

TEST_F(StationTest, RightStickClickTossesThePanOnlyAtRest)
{
    Entity* pan = Add("Pan", {0, 100, 0}, {1, 1, 1}, {"FryingPan"});
    AddScript<FryingPanBehaviour>(pan);
    Entity* first = Add("PanChild0");
    Entity* prompt = Add("TossPrompt");
    // Starts visible, so that the toss can be seen to hide it.
    prompt->AddComponent<BillboardComponent>()->m_active = true;
    Adopt(pan, first);
    Adopt(pan, prompt);
    AddHand("StoveRH", {0, 130, 0});
    StartLevel();
    Game().uiState = "StoveCamera";
    Press(PadButton::RD);
    Frame();
    EXPECT_EQ(Script<FryingPanBehaviour>(pan)->tossState, 1);
    EXPECT_FALSE(prompt->GetComponent<BillboardComponent>()->m_active);

    // X with nothing in the pan rates nothing.
    Release(PadButton::RD);
    Press(PadButton::X);
    Frame();
    EXPECT_EQ(Game().uiState, "StoveCamera");
}

// --- Barbecue --------------------------------------------------------------

TEST(SkewerScore, EachPieceAddsItsCappedErrorAndAZeroTimeIsTheWorst)
{
    struct Case
    {
        float cooked, perfect, error;
    };
    // The error is (cooked - perfect)^2 / perfect, capped at 1. A perfect time of 0 or less has to
    // be caught apart from the formula: 0 / 0 would be NaN, and 49 / -2 would be negative and
    // lower the sum of the dish.
    const Case cases[] = {
        {10.0f, 10.0f, 0.0f},  // cooked to the second
        {12.0f, 10.0f, 0.4f},  // (2)^2 / 10
        {0.0f, 10.0f, 1.0f},   // raw: 10, capped at 1
        {30.0f, 10.0f, 1.0f},  // burnt
        {5.0f, 0.0f, 1.0f},    // a food without a perfect time
        {0.0f, 0.0f, 1.0f},    // ... even uncooked: never NaN
        {5.0f, -2.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        const float e = HandBehaviour::SkewerPieceError(c.cooked, c.perfect);
        EXPECT_TRUE(std::isfinite(e));
        EXPECT_NEAR(e, c.error, 1e-6f) << c.cooked << " of " << c.perfect;
    }
}

class BarbecueTest : public StationTest
{
protected:
    // Must run before HoldPiece() and before a test uses the fields below, which are null until
    // then. pitSpots sets how many skewers the pit can take, skewerSpots how many pieces fill the
    // table skewer.
    void Build(int pitSpots, int skewerSpots)
    {
        right = AddHand("BBQTableRH", {0, 120, -50});
        left = AddHand("BBQTableLH", {-40, 120, -50}, true);
        Entity* prompt = Add("LeftPrompt");
        prompt->AddComponent<BillboardComponent>()->m_active = false;
        Adopt(left, prompt);
        marker = AddSprite("BBQChargeBar");
        AddSprite("BBQChargeBarBackground");
        pit = Add("Pit", {0, 100, 0}, {1, 1, 1}, {"BBQPit"});
        for (int i = 0; i < pitSpots; ++i)
        {
            Entity* spot = Add("PitSpot" + std::to_string(i), {0, 100, -20.0f * i});
            AddScript<SpawnPointBehaviour>(spot);
            Adopt(pit, spot);
        }
        tableSkewer = Add("TableSkewer", {50, 100, 0}, {1, 1, 1}, {"BBQSkewerOnTable"});
        tableSkewer->AddComponent<ModelRenderer>();
        for (int i = 0; i < skewerSpots; ++i)
        {
            Entity* spot = Add("SkewerSpot" + std::to_string(i), {50, 100, 5.0f * i});
            AddScript<SpawnPointBehaviour>(spot);
            Adopt(tableSkewer, spot);
        }
        StartLevel();
        Game().uiState = "BBQTableCamera";
        Game().leftHand = left;
        Game().rightHand = right;
    }

    // A piece held in the left hand, as the plates give them.
    Entity* HoldPiece()
    {
        Entity* piece = AddFood(1, {-40, 120, -50});
        Adopt(left, piece);
        return piece;
    }

    Entity* right = nullptr;
    Entity* left = nullptr;
    Entity* marker = nullptr;
    Entity* pit = nullptr;
    Entity* tableSkewer = nullptr;
};

TEST_F(BarbecueTest, TheSharedStepsRunOnceAFrameWithBothHandsScripted)
{
    Build(1, 2);
    Place(marker)->trans_.x = 0.0f;
    Frame(0.01);
    // Both hands carry the same script and run in the same frame; if each did the shared step, the
    // marker would stand at 10.
    EXPECT_FLOAT_EQ(Place(marker)->trans_.x, 5.0f); // 500 per second, once
    EXPECT_NEAR(Place(left)->trans_.z, -50.0f + 18.6f * 0.01f, 1e-4f);

    // One A in the zone moves one piece onto the table skewer.
    HoldPiece();
    HoldPiece();
    Press(PadButton::A);
    Frame(0.0);
    int placed = 0;
    for (const Handle& h : GameDetail::ChildrenOf(tableSkewer))
        placed += !Script<SpawnPointBehaviour>(h.Get<Entity>())->isEmpty;
    // The skewer has two spots, so one piece does not fill it and it stays on the table to be
    // counted.
    EXPECT_EQ(placed, 1);

    // One A outside the zone injures once.
    Release(PadButton::A);
    Frame(0.0);
    // The frames around the press last 0 s, so the marker stays where the test puts it and the
    // press is sure to fall outside the zone.
    Place(marker)->trans_.x = 200.0f;
    Press(PadButton::A);
    Frame(0.0);
    EXPECT_EQ(Hand(right)->stunTime, 3.0f);
    EXPECT_EQ(Hand(left)->stunTime, 0.0f);
    EXPECT_EQ(CountNamed(main, "RedEffect"), 1);
}

TEST_F(BarbecueTest, AFullSkewerGoesOnTheFirstFreePitSpotAndAFullPitKeepsIt)
{
    Build(1, 1);
    Place(marker)->trans_.x = 0.0f;
    HoldPiece();
    // A handle is kept instead of a pointer, because the piece is destroyed in the next frame and
    // the handle then gives null.
    const Handle placed = HoldPiece()->GetHandle(); // the last taken goes first
    Press(PadButton::A);
    // With one spot a single piece fills the skewer, so this one frame places the piece, puts a
    // BBQSkewerFood on the pit and clears the table.
    Frame(0.0);
    Release(PadButton::A);
    ASSERT_EQ(Game().bbqFoods.size(), 1u);
    Entity* skewer = Game().bbqFoods[0].Get<Entity>();
    ASSERT_NE(skewer, nullptr);
    EXPECT_EQ(skewer->name, "BBQSkewerFood");
    EXPECT_EQ(Game().skewerCount, 1);
    EXPECT_EQ(placed.Get(), nullptr); // the table skewer was cleared

    // The pit is full now: the next full skewer stays on the table, uncounted.
    HoldPiece();
    HoldPiece();
    Frame(0.0);
    Place(marker)->trans_.x = 0.0f;
    Press(PadButton::A);
    Frame(0.0);
    EXPECT_EQ(Game().bbqFoods.size(), 1u);
    EXPECT_EQ(Game().skewerCount, 1);
    // The refused skewer must keep its piece: the spot is still taken and its handle still finds a
    // living food.
    SpawnPointBehaviour* tableSpot = Script<SpawnPointBehaviour>(GameDetail::ChildAt(tableSkewer, 0));
    EXPECT_FALSE(tableSpot->isEmpty);
    EXPECT_NE(tableSpot->placedFood.Get<Entity>(), nullptr);
    EXPECT_EQ(LogCount("No free place on the barbecue pit; the skewer stays on the table"), 1);
}

TEST_F(BarbecueTest, AFlipTurnsHalfWayRoundAndEndsFromAnyAngle)
{
    Build(1, 1);
    struct Case
    {
        float start;
    };
    for (const Case c : {Case{0.0f}, Case{90.0f}, Case{33.3f}})
    {
        Entity* skewer = Factory::Instance().CreateFromArchetype("BBQSkewerFood", *main).Get<Entity>();
        Place(skewer)->rot_.y = c.start;
        Frame(0.0);
        HandBehaviour* hand = Hand(right);
        // Set by hand so that the pull below counts as a new one; the contact that starts the flip
        // uses it up.
        hand->triggerReleased = true;
        Analog(PadAnalog::RT, 1.0f);
        hand->OnHandStay(Touch(skewer));
        EXPECT_FALSE(hand->triggerReleased);
        EXPECT_EQ(skewer->GetComponent<RigidBodyComponent>()->gravity, 0.0f);
        // The frames last 0 s, so the turn goes by frames and not by time: 180 degrees within 20
        // frames is at least 9 a frame on average. The start of 33.3 shows that the end, 213.3,
        // need not be a round angle.
        Frames(20, 0.0);
        EXPECT_TRUE(hand->turningSkewers.empty()) << c.start;
        EXPECT_FLOAT_EQ(Place(skewer)->rot_.y, c.start + 180.0f);
        EXPECT_EQ(skewer->GetComponent<RigidBodyComponent>()->gravity, 1.0f);
        Analog(PadAnalog::RT, 0.0f);
        Frame(0.0);
    }
}

TEST_F(BarbecueTest, FinishedSkewersSumTheirPiecesAndTheLastRatesTheDish)
{
    Build(4, 1);
    std::vector<Entity*> skewers;
    for (int i = 0; i < 4; ++i)
        skewers.push_back(Factory::Instance().CreateFromArchetype("BBQSkewerFood", *main).Get<Entity>());
    Frame(0.0);
    // Skewer pieces: 4 each; cooked 8 of a perfect 8 on the first skewer.
    for (const Handle& h : GameDetail::ChildrenOf(skewers[0]))
    {
        FoodBehaviour* food = Script<FoodBehaviour>(h.Get<Entity>());
        food->perfectCookingDuration = 8.0f;
        food->cookedTime = 8.0f;
    }
    for (const Handle& h : GameDetail::ChildrenOf(skewers[1]))
        Script<FoodBehaviour>(h.Get<Entity>())->perfectCookingDuration = 0.0f;
    // Taken while the skewer still exists, since it is gone after the frame at the end and a
    // pointer would dangle.
    const Handle first = skewers[0]->GetHandle();
    Hand(right)->FinishSkewer(skewers[0]);
    // Every piece was cooked 8 of a perfect 8, an error of (8 - 8)^2 / 8 = 0, so a perfect skewer
    // adds nothing: a lower score is better.
    EXPECT_FLOAT_EQ(Game().dishScore, 0.0f);
    Hand(right)->FinishSkewer(skewers[1]);
    EXPECT_FLOAT_EQ(Game().dishScore, 4.0f); // four pieces without a perfect time: 1 each
    EXPECT_EQ(Game().skewersFinished, 2);
    EXPECT_EQ(LogCount("Current BBQ: 4.000000"), 1);
    Frame(0.0);
    EXPECT_EQ(first.Get(), nullptr);
}
