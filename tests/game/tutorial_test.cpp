/*
 * Drives the numbered tutorial steps on the shared GameController and checks what a step does at
 * its start, when its goal counts as met, and where the guide is placed. A test sets
 * game.Progression, then calls RunStep for the start actions, CheckStep for the goal or Update for
 * the reaction to a met goal. The guide is moved by an event handler that runs at a transition and
 * then unsubscribes itself. Because the controller is a singleton, the fixture resets it before
 * each test and afterwards clears the pointers and handlers left in it.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Game/LevelSteps.h"
#include "Game/Progression.h"
#include "tests/game/DayFixture.h"

namespace
{
// The handler is a free function, so the count lives at file level; SetUp and each table row set
// it back to 0.
int fades = 0;
void CountFade(const FadeEvent& event)
{
    // Fade events of another type are not counted.
    if (event.type == 2)
        ++fades;
}
} // namespace

class TutorialTest : public DayFixture
{
protected:
    void SetUp() override
    {
        DayFixture::SetUp();
        GameController& game = GameController::Instance();
        game.ResetProgress();
        game.uiState.clear();
        game.playEnabled = true;
        guide = Make();
        // Three different values let a test see which axis moved:
        // PlacingTheGuideMovesItForItsStepsOnly expects y to keep its 7.
        guide->AddComponent<Transform>()->trans_ = Vec3{5.0f, 7.0f, 9.0f};
        game.guideEntity = guide->GetHandle();
        game.meatShopNpcEntity = Handle{};
        for (BillboardComponent** marker : Markers())
        {
            *marker = Make()->AddComponent<BillboardComponent>();
            (*marker)->m_active = false;
        }
        fades = 0;
        // Subscribed last, so no fade sent during the setup is counted.
        EventHandler<FadeEvent>::Instance().Subscribe(&CountFade);
    }

    // The controller outlives the test, so its marker pointers and guide handle are cleared before
    // the base teardown. The placing handler is taken off as well, since a test may end before a
    // transition has run it.
    void TearDown() override
    {
        GameController& game = GameController::Instance();
        for (BillboardComponent** marker : Markers())
            *marker = nullptr;
        game.guideEntity = Handle{};
        EventHandler<FadeEvent>::Instance().Unsubscribe(&CountFade);
        EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnPlaceGuide, &game);
        DayFixture::TearDown();
    }

    // Gives the addresses of the six pointer fields, not their values, so that SetUp can fill them
    // and TearDown can null them through the same list.
    static std::vector<BillboardComponent**> Markers()
    {
        GameController& g = GameController::Instance();
        return {&g.guideMarker, &g.meatShopMarker,     &g.farmMarker,
                &g.doorMarker,  &g.interiorDoorMarker, &g.playerShopMarker};
    }

    Entity* guide = nullptr;
};

// A null marker name means that no marker is checked for that step, not that none changes.
struct StepCase
{
    unsigned step;
    bool fade;        // the guide moves behind a fade
    bool holdsPlayer; // play and clock stopped
    const char* markerOn;
    const char* markerOff;
};

TEST_F(TutorialTest, EachStepStartsWithItsActions)
{
    // Step 15 is not in this table; it ends the day and is checked in TheFirstNightEndsTheDay.
    const StepCase cases[] = {
        {0, false, false, nullptr, nullptr},         {1, true, false, nullptr, nullptr},
        {2, true, false, nullptr, nullptr},          {3, false, false, "meatShop", nullptr},
        {4, false, true, nullptr, "meatShop"},       {5, true, false, nullptr, nullptr},
        {6, false, false, "farm", nullptr},          {7, false, false, "door", nullptr},
        {8, false, false, nullptr, nullptr},         {9, false, true, nullptr, nullptr},
        {10, false, true, nullptr, nullptr},         {11, false, true, nullptr, nullptr},
        {12, false, false, "interiorDoor", nullptr}, {13, false, false, "playerShop", "guide"},
        {14, false, true, nullptr, "playerShop"},    {16, true, false, nullptr, nullptr},
        {17, true, false, nullptr, nullptr},         {18, true, false, nullptr, nullptr},
        {19, true, false, nullptr, nullptr},         {25, false, false, nullptr, nullptr},
    };
    // A name that is not listed falls through to the player shop marker, so a misspelt name in the
    // table would check the wrong marker without an error.
    const auto marker = [](const char* name) -> BillboardComponent* {
        GameController& g = GameController::Instance();
        const std::string n = name;
        return n == "guide"          ? g.guideMarker
               : n == "meatShop"     ? g.meatShopMarker
               : n == "farm"         ? g.farmMarker
               : n == "door"         ? g.doorMarker
               : n == "interiorDoor" ? g.interiorDoorMarker
                                     : g.playerShopMarker;
    };
    GameController& game = GameController::Instance();
    for (const StepCase& c : cases)
    {
        // Step 3 begins with all six markers dark and must light meatShop; step 4 begins with all
        // six lit and must darken it.
        for (BillboardComponent** m : Markers())
            (*m)->m_active = c.markerOff != nullptr; // off-markers start on
        // Switched on again for each row, because a step such as 4 stops both and the next row
        // would inherit that.
        game.playEnabled = game.clockRunning = true;
        fades = 0;
        game.Progression = c.step;
        Progression::RunStep();
        EXPECT_EQ(fades, c.fade ? 1 : 0) << c.step;
        // The player counts as held only when both are stopped; if either still runs, the left
        // side is false.
        EXPECT_EQ(!game.playEnabled && !game.clockRunning, c.holdsPlayer) << c.step;
        if (c.markerOn)
            EXPECT_TRUE(marker(c.markerOn)->m_active) << c.step;
        if (c.markerOff)
            EXPECT_FALSE(marker(c.markerOff)->m_active) << c.step;
        // A step may leave the placing handler waiting for a transition that this loop does not
        // dispatch, and it would stay subscribed into the next row.
        EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnPlaceGuide, &game);
    }
    // Read after the loop, once the last row, step 25, has run.
    EXPECT_TRUE(game.finalCutscenePending);
}

TEST_F(TutorialTest, TheFirstNightEndsTheDay)
{
    GameController& game = GameController::Instance();
    game.Progression = 15;
    // Lit first, so that the false below proves the step turned it off.
    game.guideMarker->m_active = true;
    Progression::RunStep();
    EXPECT_FALSE(game.guideMarker->m_active);
    EXPECT_EQ(game.uiState, "EndDaySummary");
    EXPECT_EQ(game.DaysPassed, 2);
}

struct GoalCase
{
    unsigned step;
    int food; // inventory key's food (-1: none)
    int rating;
    int count;
    bool met;
};

// Step 4 takes Chicken of rating 1, but not of rating 2, and not StirFry Chicken. Step 6 takes
// Onion or Sliced Onion, here with ratings 3 and 5. An entry with count 0 meets neither goal.
// Steps 3, 8 and 15 count as met with an empty inventory.
TEST_F(TutorialTest, GoalsAreReadWithoutChangingTheInventory)
{
    // Foods: 0 Onion, 1 Chicken, 2 Sliced Onion, 3 StirFry Chicken.
    const GoalCase cases[] = {
        {4, -1, 1, 0, false}, {4, 1, 1, 1, true},  {4, 1, 2, 1, false},  {4, 3, 1, 1, false}, {4, 1, 1, 0, false},
        {6, -1, 1, 0, false}, {6, 0, 3, 1, true},  {6, 2, 5, 2, true},   {6, 1, 1, 4, false}, {6, 0, 1, 0, false},
        {3, -1, 1, 0, true},  {8, -1, 1, 0, true}, {15, -1, 1, 0, true},
    };
    GameController& game = GameController::Instance();
    for (const GoalCase& c : cases)
    {
        game.Inventory.clear();
        // Food -1 leaves the inventory empty, which is not the same as a key that is present with
        // count 0; both are tried.
        if (c.food >= 0)
            game.Inventory[Key(c.food, c.rating)] = c.count;
        // Compared again after CheckStep and Update have both run, so a lookup that inserts a
        // missing key in either one shows up.
        const std::size_t entries = game.Inventory.size();
        game.Progression = c.step;
        game.guideMarker->m_active = false;
        EXPECT_EQ(Progression::CheckStep(), c.met) << c.step << " food " << c.food;
        Progression::Update();
        // For these two steps Update lights the guide marker exactly when the goal is met.
        if (c.step == 4 || c.step == 6)
            EXPECT_EQ(game.guideMarker->m_active, c.met) << c.step << " food " << c.food;
        EXPECT_EQ(game.Inventory.size(), entries) << c.step;
    }
}

TEST_F(TutorialTest, MenuGoalNeedsARealDish)
{
    GameController& game = GameController::Instance();
    game.Progression = 14;
    // Empty is an entry like the others, so a filled list is not enough: two of them fail, and
    // adding GingerFish meets the goal.
    game.ShopRecipeList = {Recipe("Empty"), Recipe("Empty")};
    EXPECT_FALSE(Progression::CheckStep());
    game.ShopRecipeList.push_back(Recipe("GingerFish"));
    EXPECT_TRUE(Progression::CheckStep());
    Progression::Update();
    EXPECT_TRUE(game.guideMarker->m_active);
    // Without a player shop marker the goal is not met, even with the dish still on the menu.
    game.playerShopMarker = nullptr;
    EXPECT_FALSE(Progression::CheckStep());
}

TEST_F(TutorialTest, PlacingTheGuideMovesItForItsStepsOnly)
{
    GameController& game = GameController::Instance();
    EventHandler<TransitionEvent>& transitions = EventHandler<TransitionEvent>::Instance();
    Transform* t = guide->GetComponent<Transform>();

    // Step 3 does not move the guide. The handler still runs and takes itself off, so the dispatch
    // at step 1 below changes nothing until it is subscribed again.
    game.Progression = 3;
    transitions.Subscribe(&GameController::OnPlaceGuide, &game);
    transitions.Dispatch();
    EXPECT_FLOAT_EQ(t->trans_.x, 5.0f);
    EXPECT_FALSE(game.guideMarker->m_active);

    game.Progression = 1;
    transitions.Dispatch(); // unsubscribed after the first run
    EXPECT_FLOAT_EQ(t->trans_.x, 5.0f);
    transitions.Subscribe(&GameController::OnPlaceGuide, &game);
    transitions.Dispatch();
    // Where the town's start puts her at that step, and asked to show herself.
    const LevelSteps::GuidePlace place = LevelSteps::TownGuidePlace(1, 1, false);
    // The place supplies x, z and the yaw, while y keeps the height from SetUp.
    EXPECT_FLOAT_EQ(t->trans_.x, place.x);
    EXPECT_FLOAT_EQ(t->trans_.y, 7.0f);
    EXPECT_FLOAT_EQ(t->trans_.z, place.z);
    EXPECT_FLOAT_EQ(t->rot_.y, place.yaw);
    EXPECT_TRUE(game.guideMarker->m_active);
    EXPECT_TRUE(game.guideRequested);

    // This step sets a height as well, -9000, and the same run clears stageNewsPending.
    game.Progression = 17;
    game.stageNewsPending = true;
    transitions.Subscribe(&GameController::OnPlaceGuide, &game);
    transitions.Dispatch();
    EXPECT_FLOAT_EQ(t->trans_.y, -9000.0f);
    EXPECT_FLOAT_EQ(t->rot_.y, 18.25f);
    EXPECT_FALSE(game.stageNewsPending);
    EXPECT_FALSE(Subscribed(&GameController::OnPlaceGuide, &game));
}
