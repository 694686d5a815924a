// The shipped kitchen played through the whole program, frame by frame with
// its real physics: the prompt each station shows is the station that answers
// the key, from every side a player walks up to it; and the barbecue cooks
// what lies on its pit, a skewer left its time rating well and one taken off
// at once badly.
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Sight.h"

namespace
{
using Sight::Named;
using Sight::PlayerChild;

// The shipped key bindings (Config/KeyBindings.xml): the pad's A and B, X.
constexpr int kConfirm = '3';
constexpr int kBack = '4';
constexpr int kDrop = '1';

// An item of the shipped food table, with its taste values.
FoodItem Food(const std::string& base, const std::string& prep = "None", const std::string& method = "None")
{
    namespace db = FoodSystemDatabase;
    FoodID wanted;
    wanted.FoodBase = NameList::IndexOf(db::FoodBases(), base);
    wanted.FoodPrep = NameList::IndexOf(db::FoodPreps(), prep);
    wanted.CookingMethod = NameList::IndexOf(db::CookingMethods(), method);
    for (const FoodID& id : db::FoodIDs())
        if (id.SameFood(wanted))
            return FoodItem(id, db::Rating(id.FoodBase, id.CookingMethod).Delta);
    ADD_FAILURE() << "no food " << method << " " << prep << " " << base;
    return FoodItem{};
}

InteriorInventory* Inventory(Entity* e)
{
    return GameDetail::ScriptOf<InteriorInventory>(e);
}

// Puts the player at (x, z) facing the point (tx, tz), at rest.
void Place(float x, float z, float tx, float tz)
{
    Entity* player = GameController::Instance().player;
    Transform* t = player->GetComponent<Transform>();
    t->trans_.x = x;
    t->trans_.z = z;
    t->rot_.y = std::atan2(tx - x, tz - z) * 57.29578f;
    if (RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>())
        body->velocity = Vec3(0.0f, 0.0f, 0.0f);
}

// The texture of the prompt the player's front shows; empty when none shows.
std::string Prompt()
{
    const auto* front = GameDetail::ScriptOf<PlayerFrontBehaviour>(PlayerChild("PlayerFront"));
    Entity* sprite = front ? front->promptSprite.Get<Entity>() : nullptr;
    const UIRenderer* r = GameDetail::ComponentOf<UIRenderer>(sprite);
    return r && r->m_active ? r->m_textureName : std::string();
}

bool DropPromptShown()
{
    const auto* front = GameDetail::ScriptOf<PlayerFrontBehaviour>(PlayerChild("PlayerFront"));
    const UIRenderer* r = GameDetail::ComponentOf<UIRenderer>(front ? front->dropPrompt.Get<Entity>() : nullptr);
    return r && r->m_active;
}

bool Walking()
{
    const GameController& game = GameController::Instance();
    return game.uiState == "PlayerCamera" && game.playEnabled && !game.fading;
}

// What the key opened: the view or screen it leads to.
std::string Opened()
{
    return GameController::Instance().uiState;
}

// Back to walking with empty hands and clear stations.
void Reset(Player& player)
{
    GameController& game = GameController::Instance();
    if (!Walking())
        player.Tap(kBack);
    player.RunUntil(Walking, 4.0);
    if (!Walking())
        game.SwitchCamera("PlayerCamera");
    game.ClearKitchen();
    game.ClearStove();
    game.ClearBBQ();
    game.ClearTableFoods();
    Inventory(game.player)->slots.clear();
    player.Frames(2);
}

// A place a player walks up to a station from, and what it answers.
struct Approach
{
    const char* what;
    const char* carried;                                    // "" empty-handed, else "<prep> <base>"
    float fromX, fromZ;                                     // the player starts here ...
    float toX, toZ;                                         // ... and walks towards here until a prompt shows
    const char* prompt;                                     // the prompt's picture; "" for "either of `opens`"
    std::vector<std::pair<const char*, const char*>> opens; // prompt picture -> view or screen the key opens
};

FoodItem Carried(const std::string& carried)
{
    const auto space = carried.find(' ');
    return Food(carried.substr(space + 1), carried.substr(0, space));
}

// The shipped kitchen, the barbecue open and the player walking; whether it
// came up. What is checked here does not depend on the window's size (the
// views' tests look at the sizes): a small one draws faster.
bool OpenKitchen(Player& player)
{
    player.Folder().Configure("Interior", 640, 360);
    if (!player.Start())
        return false;
    player.BeginRun();
    player.Seconds(1.0);
    GameController::Instance().UnlockedObjectList[0] = true; // the barbecue
    return player.RunUntil(Walking, 3.0);
}
} // namespace

TEST(KitchenPrompts, TheKeyOpensWhatThePromptNamesFromEverySide)
{
    Player player;
    ASSERT_TRUE(OpenKitchen(player)) << player.State();
    GameController& game = GameController::Instance();

    const std::pair<const char*, const char*> shelf{"AreaName_RecipeShelf.dds", "RecipeShelf"};
    const std::pair<const char*, const char*> fridge{"AreaName_Fridge.dds", "FridgeMenu"};
    const std::pair<const char*, const char*> stove{"AreaName_CookingArea.dds", "StoveCamera"};
    const std::pair<const char*, const char*> chopping{"AreaName_ChoppingArea.dds", "ChoppingTableCamera"};
    const std::pair<const char*, const char*> bbq{"AreaName_BBQ.dds", "BBQTableCamera"};
    const Approach approaches[] = {
        {"the recipe shelf", "", 150, -380, 150, -580, shelf.first, {shelf}},
        {"the fridge", "", -30, -380, -30, -580, fridge.first, {fridge}},
        {"between the fridge and the shelf", "", 60, -380, 60, -580, "", {shelf, fridge}},
        {"the stove from the south, sliced food", "Sliced Chicken", -400, 30, -400, -150, stove.first, {stove}},
        {"the stove from the east, sliced food", "Sliced Chicken", -200, -150, -400, -150, stove.first, {stove}},
        {"the stove from the north, sliced food", "Sliced Chicken", -400, -300, -400, -150, stove.first, {stove}},
        {"the stove from the west, sliced food", "Sliced Chicken", -560, -150, -400, -150, stove.first, {stove}},
        {"the stove's corner, chopped food", "Chopped Onion", -250, -40, -400, -150, stove.first, {stove}},
        {"the stove empty-handed", "", -400, 30, -400, -150, stove.first, {stove}},
        {"the chopping table from the south, raw food",
         "None Chicken",
         -200,
         -280,
         -200,
         -440,
         chopping.first,
         {chopping}},
        {"the chopping table from the east, raw food",
         "None Chicken",
         -20,
         -440,
         -200,
         -440,
         chopping.first,
         {chopping}},
        {"the chopping table empty-handed", "", -150, -280, -150, -440, chopping.first, {chopping}},
        {"the barbecue from the west, chopped food", "Chopped Chicken", 230, -75, 380, -75, bbq.first, {bbq}},
        {"the barbecue from the south-west, chopped food", "Chopped Chicken", 250, 60, 380, -30, bbq.first, {bbq}},
    };
    for (const Approach& a : approaches)
    {
        SCOPED_TRACE(a.what);
        Reset(player);
        if (*a.carried)
            Inventory(game.player)->slots.push_back(Carried(a.carried));
        Place(a.fromX, a.fromZ, a.toX, a.toZ);
        player.Frames(2);
        ASSERT_TRUE(player.WalkUntil(
            a.toX, a.toZ, [] { return !Prompt().empty(); }, 4.0))
            << "no prompt on the way; " << player.State();
        player.Frames(3); // the prompt settles once the player stands
        const std::string shown = Prompt();
        if (*a.prompt)
        {
            EXPECT_EQ(shown, a.prompt);
        }
        const auto named =
            std::find_if(a.opens.begin(), a.opens.end(), [&](const auto& o) { return shown == o.first; });
        ASSERT_NE(named, a.opens.end()) << "the prompt shows " << shown;
        player.Tap(kConfirm);
        EXPECT_TRUE(player.RunUntil([&] { return Opened() == named->second && !game.fading; }, 3.0))
            << "the prompt named " << shown << "; the key opened \"" << Opened() << "\"";
    }

    // The ingredients table takes what the player puts down: its prompt is
    // the drop prompt, and X answers.
    {
        SCOPED_TRACE("the ingredients table");
        Reset(player);
        Inventory(game.player)->slots.push_back(Food("Onion"));
        Place(0, 200, 0, 33);
        ASSERT_TRUE(player.WalkUntil(0, 33, DropPromptShown, 4.0)) << player.State();
        player.Tap(kDrop);
        EXPECT_EQ(Inventory(game.player)->Count(), 0);
        EXPECT_EQ(Inventory(Named("IngredientsTable"))->Count(), 1);
    }

    // The door leads out to the farm as the player walks into it: its own
    // fade starts at once, and meanwhile no prompt offers a key (the front's
    // key at the door would go to the town instead).
    {
        SCOPED_TRACE("the door");
        Reset(player);
        Place(-361, 300, -361, 505);
        ASSERT_TRUE(player.WalkUntil(-361, 505, [&] { return game.fading; }, 4.0)) << player.State();
        EXPECT_TRUE(player.RunUntil(
            [&] {
                if (player.LevelName() == "Interior")
                    EXPECT_EQ(Prompt(), "") << "a prompt under the door's fade";
                return player.Entering("ExteriorZone1");
            },
            3.0))
            << player.State();
    }
    player.EndRun();
}

// While the screen fades (to a screen, back from it, to the day's end) or
// play is held (the phone's plan open), a press at a station does nothing:
// no prompt offers it. Once play comes back the station's prompt does.
TEST(KitchenPrompts, NoneShowsWhileTheScreenFadesOrPlayIsHeld)
{
    Player player;
    ASSERT_TRUE(OpenKitchen(player)) << player.State();
    GameController& game = GameController::Instance();
    // From the frame after the key took (play held or the screen fading) to
    // the one where `done`: no prompt of the player's front shows.
    auto noPromptUntil = [&](const std::function<bool()>& done, const char* what) {
        ASSERT_TRUE(player.RunUntil([&] { return game.fading || !game.playEnabled; }, 1.0)) << what;
        bool reached = false;
        for (int frame = 0; frame < 5 * Player::kFramesPerSecond && !reached; ++frame)
        {
            player.Frame();
            reached = done();
            if (reached)
                break;
            EXPECT_EQ(Prompt(), "") << what << ", frame " << frame;
            EXPECT_FALSE(DropPromptShown()) << what << ", frame " << frame;
        }
        EXPECT_TRUE(reached) << what << "; " << player.State();
    };
    auto standAt = [&](float x, float z, float tx, float tz, const char* prompt) {
        Place(x, z, tx, tz);
        player.Frames(2);
        ASSERT_TRUE(player.WalkUntil(tx, tz, [&] { return Prompt() == prompt; }, 4.0)) << player.State();
        player.Frames(3);
    };

    // The fridge: the fade to its list and the one back.
    Inventory(game.player)->slots.push_back(Food("Onion"));
    standAt(-30, -380, -30, -580, "AreaName_Fridge.dds");
    player.Tap(kConfirm);
    noPromptUntil([&] { return Opened() == "FridgeMenu" && !game.fading; }, "opening the fridge");
    player.Tap(kBack);
    noPromptUntil([&] { return Opened() == "PlayerCamera" && !game.fading; }, "closing the fridge");
    player.Frames(3);
    EXPECT_EQ(Prompt(), "AreaName_Fridge.dds") << "the fridge's prompt after it closed";

    // The phone's plan over the stove's prompt.
    Reset(player);
    Inventory(game.player)->slots.push_back(Food("Chicken", "Sliced"));
    standAt(-400, 30, -400, -150, "AreaName_CookingArea.dds");
    game.DaysPassed = 2;
    player.Tap('2');
    noPromptUntil([&] { return !game.playEnabled; }, "opening the plan");
    player.Seconds(1.0);
    EXPECT_EQ(Prompt(), "") << "under the plan";
    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil(Walking, 3.0)) << player.State();
    player.Frames(3);
    EXPECT_EQ(Prompt(), "AreaName_CookingArea.dds") << "the stove's prompt after the plan";

    // The bed: the fade to the day's end.
    Reset(player);
    standAt(480, 200, 480, 380, "AreaName_Bed.dds");
    player.Tap(kConfirm);
    noPromptUntil([&] { return Opened() == "EndDaySummary"; }, "going to bed");
    player.EndRun();
}

TEST(KitchenBarbecue, SkewersCookOnThePitAndRateByTheirTime)
{
    Player player;
    ASSERT_TRUE(OpenKitchen(player)) << player.State();
    GameController& game = GameController::Instance();
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    const auto recipe =
        std::find_if(recipes.begin(), recipes.end(), [](const Recipe& r) { return r.Name == "ChickenSkewer"; });
    ASSERT_NE(recipe, recipes.end());
    HandBehaviour* hand = GameDetail::ScriptOf<HandBehaviour>(Named("BBQTableRH"));
    ASSERT_NE(hand, nullptr);

    // Four skewers of chopped chicken on the fire, as A fills them at the
    // table; then `seconds` on the fire before X takes each off. The stars.
    auto grill = [&](double seconds) -> int {
        game.ingredientPenalty = 0.4f; // three-star meat
        game.StartRecipe(*recipe);
        EXPECT_TRUE(player.RunUntil(Walking, 5.0)) << player.State();
        game.leftHand = Named("BBQTableLH");
        game.rightHand = Named("BBQTableRH");
        game.SwitchCamera("BBQTableCamera");
        player.Frame();
        for (int piece = 0; piece < 16; ++piece)
        {
            game.AddFoodToSkewer(Food("Chicken", "Chopped"));
            player.Frame();
            hand->PlaceFoodOnSkewer();
            if (hand->IsSkewerFull())
                hand->PutSkewerOnPit();
            player.Frame();
        }
        const std::vector<Handle> skewers = game.bbqFoods;
        EXPECT_EQ(skewers.size(), 4u);
        // They fall onto the pit and come to rest across it.
        EXPECT_TRUE(player.RunUntil(
            [&] {
                return std::all_of(skewers.begin(), skewers.end(), [](const Handle& h) {
                    const Entity* e = h.Get<Entity>();
                    return e && e->GetComponent<RigidBodyComponent>()->velocity.Length() < 1.0f &&
                           e->GetComponent<Transform>()->trans_.y < 141.0f;
                });
            },
            4.0));

        std::vector<FoodBehaviour*> pieces;
        for (const Handle& skewer : skewers)
        {
            std::vector<float> along;
            for (const Handle& h : GameDetail::ChildrenOf(skewer.Get<Entity>()))
            {
                Entity* piece = h.Get<Entity>();
                if (FoodBehaviour* food = GameDetail::ScriptOf<FoodBehaviour>(piece))
                    pieces.push_back(food);
                const Transform* t = piece->GetComponent<Transform>();
                along.push_back(t->trans_.x);
                // A piece as large as the skewer is thick, not the unit cube.
                EXPECT_GT(std::min({t->sca_.x, t->sca_.y, t->sca_.z}), 5.0f) << piece->name;
            }
            // The pieces lie along the skewer, not all at its middle.
            EXPECT_EQ(along.size(), 4u);
            std::sort(along.begin(), along.end());
            EXPECT_GT(along.empty() ? 0.0f : along.back() - along.front(), 20.0f);
        }
        EXPECT_EQ(pieces.size(), 16u);
        if (seconds > 0.0)
        {
            std::vector<float> before;
            for (const FoodBehaviour* food : pieces)
                before.push_back(food->cookedTime);
            player.Seconds(1.0);
            for (std::size_t i = 0; i < pieces.size(); ++i)
            {
                EXPECT_TRUE(pieces[i]->onBBQPit) << "piece " << i << " does not touch the pit";
                EXPECT_GT(pieces[i]->cookedTime, before[i] + 0.5f) << "piece " << i << " does not cook";
            }
            player.Seconds(seconds - 1.0);
        }
        for (const Handle& skewer : skewers)
            if (Entity* e = skewer.Get<Entity>())
                hand->FinishSkewer(e);
        EXPECT_FALSE(game.cookingActive) << "the dish is not rated";
        const int stars = game.currentDish.Stars;
        EXPECT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeResult" && !game.fading; }, 8.0))
            << player.State();
        player.Tap(kConfirm);
        player.RunUntil(Walking, 4.0);
        return stars;
    };

    const int cooked = grill(15.0); // the pieces' perfect time
    EXPECT_GE(cooked, 3);
    const int raw = grill(0.0);
    EXPECT_LE(raw, 2);
    EXPECT_LT(raw, cooked);
    player.EndRun();
}
