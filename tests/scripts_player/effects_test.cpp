/*
 * Checks the scripts that react to the player's surroundings: fading of objects that block the
 * view, outlines and counter events on contact, the bounds of a pan, and the hand over the
 * ingredients table. Most tests start a level and step frames, since fades and trigger handling
 * run in updates. The bounds test instead calls Start and Update itself to look at a single step,
 * and the last test only deserializes. Contacts are passed straight to the handlers, and Game()
 * supplies the view and progress they depend on.
 */
#include <cmath>

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Scripts/Player/AutoTransparent.h"
#include "Engine/Scripts/Player/BoundingBehaviour.h"
#include "Engine/Scripts/Player/ClearSight.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Player/HandBehaviourIT.h"
#include "tests/support/TestEntity.h"
#include "Engine/Scripts/Player/HighlightBehaviour.h"
#include "Engine/Scripts/Player/InteractBehaviour.h"
#include "tests/scripts_player/PlayerFixture.h"

using OcclusionTest = PlayerLevelTest;

// ClearSight on the eye finds what lies on the line to the target and gives it an AutoTransparent,
// which does the fading and removes itself when done. The glass is on the same line but carries
// the tag that exempts it.
TEST_F(OcclusionTest, AnOccluderFadesDownWhileItHidesThePlayerAndComesBack)
{
    Entity* target = Add("Target", {0, 0, 0}, {10, 10, 10});
    Entity* eye = Add("Eye", {0, 0, -500}, {10, 10, 10});
    ClearSight* sight = AddScript<ClearSight>(eye);
    sight->player = target->GetHandle();
    Entity* wall = Add("Wall", {0, 0, -250}, {100, 100, 10});
    ModelRenderer* model = wall->AddComponent<ModelRenderer>();
    Entity* glass = Add("Glass", {0, 0, -100}, {100, 100, 10}, {"IgnoreTransparency"});
    glass->AddComponent<ModelRenderer>();
    StartLevel();

    Frames(30); // half a second at 60 frames
    ASSERT_NE(Script<AutoTransparent>(wall), nullptr);
    EXPECT_LE(model->m_alpha, 0.15f + 1e-4f);
    // The fade may overshoot its floor of 0.15 by less than one frame's step. With 0.85 to lose
    // over 18 frames a step is about 0.047, so alpha must stay above about 0.103.
    EXPECT_GT(model->m_alpha, 0.15f - 0.85f / 18.0f);
    EXPECT_EQ(glass->GetComponent<ScriptComponent>(), nullptr);

    // The wall is 100 wide and the sight line runs along x = 0, so at x = 1000 it no longer blocks
    // the view.
    wall->GetComponent<Transform>()->trans_.x = 1000.0f;
    Frames(30);
    // Exact equality holds because the fade back ends at full alpha and does not stop near it.
    EXPECT_EQ(model->m_alpha, 1.0f);
    EXPECT_EQ(Script<AutoTransparent>(wall), nullptr);
    EXPECT_NE(wall->GetComponent<ScriptComponent>(), nullptr); // the added component stays
}

// Dividing by a zero fade time would give infinity or NaN, and a NaN alpha would never recover
// through further sums.
TEST_F(OcclusionTest, AZeroFadeTimeStillGivesANumber)
{
    Entity* wall = Add("Wall");
    ModelRenderer* model = wall->AddComponent<ModelRenderer>();
    AutoTransparent* fade = AddScript<AutoTransparent>(wall);
    fade->fadeOutTime = 0.0f;
    fade->fadeInTime = 0.0f;
    StartLevel();
    // The test sets this by hand because no ClearSight is present. It is set for the first frame
    // alone, so the two frames cover the fade out and the way back.
    fade->seenThisFrame = true;
    Frame();
    EXPECT_TRUE(std::isfinite(model->m_alpha));
    Frame();
    EXPECT_TRUE(std::isfinite(model->m_alpha));
}

using HighlightTest = PlayerLevelTest;

// The view starts as PlayerCamera from SetUp, so the first contact may outline the stove.
TEST_F(HighlightTest, OutlinedWhileTheFrontIsInsideInAWalkingView)
{
    Entity* frontEntity = Add("PlayerFront");
    Entity* stove = Add("Stove");
    ModelRenderer* model = stove->AddComponent<ModelRenderer>();
    AddCollider(stove, true);
    HighlightBehaviour* highlight = AddScript<HighlightBehaviour>(stove);
    Entity* bbq = Add("BBQTable");
    ModelRenderer* bbqModel = bbq->AddComponent<ModelRenderer>();
    AddCollider(bbq, true);
    HighlightBehaviour* bbqHighlight = AddScript<HighlightBehaviour>(bbq);
    StartLevel();

    highlight->OnEnter(Touch(frontEntity));
    EXPECT_TRUE(model->Outlined);
    bbqHighlight->OnStay(Touch(frontEntity));
    EXPECT_FALSE(bbqModel->Outlined); // the barbecue is still locked

    Game().uiState = "StoveCamera";
    // No exit event is sent: the update itself has to drop the outline when the view changes. The
    // contact that follows must not bring it back while the stove view lasts.
    Frame();
    EXPECT_FALSE(model->Outlined);
    highlight->OnStay(Touch(frontEntity));
    EXPECT_FALSE(model->Outlined);
}

// Two enters and two exits in a row must give one event of each kind, so listeners can pair them.
TEST_F(HighlightTest, ACounterAnnouncesEachAcceptedEnterAndItsExitOnce)
{
    struct Listener
    {
        void On(const InteractEvent& e) { events.push_back(e); }
        std::vector<InteractEvent> events;
    } listener;
    EventHandler<InteractEvent>::Instance().Subscribe(&Listener::On, &listener);
    Entity* frontEntity = Add("PlayerFront");
    Entity* counter = Add("Counter");
    AddCollider(counter, true);
    InteractBehaviour* interact = AddScript<InteractBehaviour>(counter);
    interact->ShopType = 3;
    StartLevel();

    // The first day before tutorial step 12: nothing.
    interact->OnEnter(Touch(frontEntity));
    // The enter before it was refused, so this exit has nothing to close and must stay silent too.
    interact->OnExit(Touch(frontEntity));
    EXPECT_TRUE(listener.events.empty());

    Game().Progression = 12;
    interact->OnEnter(Touch(frontEntity));
    interact->OnEnter(Touch(frontEntity));
    interact->OnExit(Touch(frontEntity));
    interact->OnExit(Touch(frontEntity));
    // Unsubscribing comes before the ASSERT, which returns from the test when it fails. The
    // handler is a singleton and would otherwise keep a pointer to the dead local listener.
    EventHandler<InteractEvent>::Instance().Unsubscribe(&Listener::On, &listener);
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0].shopType, 3);
    EXPECT_TRUE(listener.events[0].entered);
    EXPECT_FALSE(listener.events[1].entered);
}

using BoundingTest = PlayerLevelTest;

// The rim band runs from about 9.09 to 10. A piece at 9.5 is switched off, while one at 10.5 is
// past the band and stays active.
TEST_F(BoundingTest, PushesBackIntoThePanAndSwitchesOffNearTheRim)
{
    struct Case
    {
        Vec3 position;
        bool activeAfter;
        Vec3 velocityChange;
    };
    // Radius 10, height 5 around the origin; Radius / 1.1 is about 9.09.
    const Case cases[] = {
        {{5, 2, 0}, true, {0, 0, 0}},      // well inside: left alone
        {{9.5f, 2, 0}, false, {0, 0, 0}},  // inside near the rim: off
        {{13, 2, 0}, true, {-3, 0, 0}},    // 3 outside: 3 back towards the axis
        {{10.5f, 2, 0}, true, {0, 0, 0}},  // half a unit out: too small to push
        {{0, -4, 0}, true, {0, 4, 0}},     // on the axis below the floor
        {{0, 8, 0}, true, {0, -3, 0}},     // above the top
        {{9.5f, -3, 0}, false, {0, 3, 0}}, // off, and the push of the same update applies
    };
    for (const Case& c : cases)
    {
        // A new entity for each case starts at rest, so the velocity read afterwards is the change
        // made by one update.
        Entity* e = Add("Piece");
        Transform* t = e->GetComponent<Transform>();
        RigidBodyComponent* body = e->AddComponent<RigidBodyComponent>();
        auto* bounds = AddScript<BoundingBehaviour>(e);
        bounds->Radius = 10.0f;
        bounds->Height = 5.0f;
        bounds->Start();
        bounds->active = true;
        t->trans_ = c.position;
        // With a zero time step the push still has its full size, so it equals the distance
        // outside and is not scaled by time. At x = 13 that is 10 - 13 = -3, and at y = 8 it is 5
        // - 8 = -3.
        bounds->Update(0.0);
        EXPECT_EQ(bounds->active, c.activeAfter) << c.position.x << "," << c.position.y;
        EXPECT_NEAR(body->velocity.x, c.velocityChange.x, 1e-4f);
        EXPECT_NEAR(body->velocity.y, c.velocityChange.y, 1e-4f);
    }
}

using IngredientsHandTest = PlayerLevelTest;

// A take happens on the trigger's press, not while it is held, and needs a food the hand has
// entered.
TEST_F(IngredientsHandTest, HoldingTheTriggerTakesOneFoodAndTheHandStaysOverTheTable)
{
    BuildPlayer(2);
    Entity* table = Add("IngredientsTable", {0, 0, 0});
    AddScript<InteriorInventory>(table)->maxSlots = 6;
    Game().ingredientsTable = table;
    Entity* hand = Add("IngredientsRH", {0, 120, 30}, {5, 5, 5});
    hand->AddComponent<RigidBodyComponent>()->gravity = 0.0f;
    hand->AddComponent<ModelRenderer>();
    AddCollider(hand, true);
    HandBehaviourIT* it = AddScript<HandBehaviourIT>(hand);
    StartLevel();
    Game().uiState = "IngredientsTableCamera";
    Game().cookingTimerRunning = true;

    std::vector<Entity*> foods;
    for (int i = 0; i < 2; ++i)
    {
        // The food is listed in the table's inventory and in tableFoods as well as spawned, since
        // a take must remove it from both.
        Entity* food = Factory::Instance().CreateFromArchetype("Onion", *main).Get<Entity>();
        Script<FoodBehaviour>(food)->foodItem = Item(0);
        Script<InteriorInventory>(table)->slots.push_back(Item(0));
        Game().tableFoods.push_back(food->GetHandle());
        foods.push_back(food);
    }
    it->OnHandEnter(Touch(foods[0]));
    Analog(PadAnalog::RT, 1.0f);
    Frames(3);
    EXPECT_EQ(inventory->slots.size(), 1u);
    EXPECT_EQ(Script<InteriorInventory>(table)->slots.size(), 1u);
    it->OnHandEnter(Touch(foods[1]));
    Frames(3);
    EXPECT_EQ(inventory->slots.size(), 1u); // the trigger has to come up first
    Analog(PadAnalog::RT, 0.0f);
    // The script has to see the released trigger in an update. Without this frame the value would
    // go from 1 to 1 and no new press would be noticed.
    Frame();
    Analog(PadAnalog::RT, 1.0f);
    Frame();
    EXPECT_EQ(inventory->slots.size(), 2u);
    EXPECT_TRUE(Game().tableFoods.empty());

    // Full hands: the take is refused with a record.
    Entity* third = Factory::Instance().CreateFromArchetype("Onion", *main).Get<Entity>();
    it->OnHandEnter(Touch(third));
    Analog(PadAnalog::RT, 0.0f);
    Frame();
    Analog(PadAnalog::RT, 1.0f);
    Frame();
    EXPECT_EQ(LogCount("Player Inventory full"), 1);
    EXPECT_EQ(inventory->slots.size(), 2u);

    Analog(PadAnalog::RX, -1.0f);
    Analog(PadAnalog::RY, 1.0f);
    // One second of full stick is enough to reach the limits from x = 0 and z = 30. The exact
    // values show that the hand is clamped there and does not drift past.
    Frames(60);
    EXPECT_EQ(hand->GetComponent<Transform>()->trans_.x, 76.0f);
    EXPECT_EQ(hand->GetComponent<Transform>()->trans_.z, 94.5f);
}

// An empty Script node stands for data without any attributes, so the values checked are what
// Deserialize leaves when it finds nothing. Zero would be a poor fallback: a speed of 0 stops
// movement, and a radius or height of 0 leaves no room inside the bounds.
TEST_F(BoundingTest, FloatsTheDataMayLeaveOutHaveUsableDefaults)
{
    XMLHandle empty = MemoryRoot("Script");
    Entity* e = Add("Defaults");
    auto* camera = AddScript<CameraController>(e);
    camera->Deserialize(empty);
    EXPECT_GT(camera->xSensitivity, 0.0f);
    EXPECT_GT(camera->ySensitivity, 0.0f);
    EXPECT_LT(camera->yMinAngle, camera->yMaxAngle);
    auto* hand = AddScript<HandBehaviour>(e);
    hand->Deserialize(empty);
    EXPECT_GT(hand->camspeed, 0.0f);
    auto* bounds = AddScript<BoundingBehaviour>(e);
    bounds->Deserialize(empty);
    EXPECT_GT(bounds->Radius, 0.0f);
    EXPECT_GT(bounds->Height, 0.0f);
}
