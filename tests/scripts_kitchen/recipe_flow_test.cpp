// A recipe from the shelf to the rated dish, with the scripts stepped frame
// by frame and the player's station work done by hand.
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Kitchen/CookingRatingBehaviour.h"
#include "Engine/Scripts/Kitchen/CountDownBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/RecipeTimerBehaviour.h"
#include "Engine/Scripts/Kitchen/SelectRecipeIngredient.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnBBQPrep.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnStove.h"
#include "Engine/Scripts/Kitchen/SpawnIngredientsOnIT.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

using namespace GameTestData;

namespace
{
// Takes one dish through every station. The helpers follow the order of play: open the card, start
// the countdown, put food on plates, and finally show the stars. Each relies on state left in the
// game controller by the one before.
class RecipeFlowTest : public KitchenScriptTest
{
protected:
    void SetUp() override
    {
        KitchenScriptTest::SetUp();
        GameController& game = Game();
        game.stationCameras = {"PlayerCamera", "StoveCamera", "BBQTableCamera"};
        game.Progression = 9; // past the tutorial's kitchen dialogue
        game.ingredientsTable = Make("IngredientsTable");
        AddScript<InteriorInventory>(game.ingredientsTable);
        game.stove = Make("Stove");
        AddScript<InteriorInventory>(game.stove);
        game.bbqTable = Make("BBQTable");
        AddScript<InteriorInventory>(game.bbqTable);
        game.choppingTable = Make("ChoppingTable");
        AddScript<InteriorInventory>(game.choppingTable);
        Make("PanBase", {"PanBase"});
        Make("PanCentre", {"FryingPanCenter"});
        Entity* flameEntity = Make("Flame");
        StoveFlameBehaviour::OnCreate(*AddScript<StoveFlameBehaviour>(flameEntity));

        Entity* infoParent = Make("RecipeInfoBackground");
        page = Make("RecipeInfoPage", {"RecipeInfo"});
        Adopt(infoParent, page);

        game.countDownDisplay = Make("CountDown");
        countdownImage = game.countDownDisplay->AddComponent<UIRenderer>();
        AddScript<CountDownBehaviour>(game.countDownDisplay);
        Entity* timer = MakeTimer();
        // The text of the timer's first child, later compared with MinutesText.
        minutes = GameDetail::ChildAt(timer, 0)->GetComponent<FontComponent>();

        // The results screen's stars.
        game.cookingResult = Make("CookingResult");
        game.cookingResult->AddComponent<UIRenderer>();
        Entity* stars = Make("CookingResultStar");
        stars->AddComponent<UIRenderer>();
        for (int i = 0; i < 5; ++i)
        {
            Entity* star = Make("Star");
            star->AddComponent<UIRenderer>();
            Adopt(stars, star);
            // Full size, the scale that ShowStars takes as the mark of a grown star.
            star->GetComponent<Transform>()->lsca_ = Vec3(1.0f, 1.0f, 1.0f);
        }
        starScript = AddScript<CookingRatingBehaviour>(stars);
        // A high speed and a short delay let the star animation finish well inside the 600 frames
        // that ShowStars allows.
        starScript->Speed = 1000.0f;
        starScript->Delay = 0.1f;
        Adopt(game.cookingResult, stars);
        Lifecycle();
    }

    // The shelf button of a recipe, selected; confirming it opens the card.
    void OpenCardFromShelf(const char* recipeName)
    {
        Entity* shelfButton = Make("RecipeMenuButton", {"Button"});
        shelfButton->AddComponent<UIRenderer>();
        // Fills child places 0 to 3. The ingredient lines the script adds therefore begin at place
        // 4, and the marker at place 3 is the one expected to light up for a recipe never cooked.
        for (int i = 0; i < 4; ++i)
        {
            Entity* marker = Make("Marker");
            marker->AddComponent<UIRenderer>()->m_active = false;
            Adopt(shelfButton, marker);
        }
        AddScript<ButtonCheck>(shelfButton)->Selected = true;
        // The name is set before the Lifecycle pass, so the script already has its recipe when it
        // starts.
        AddScript<SpawnIngredientsOnIT>(shelfButton)->recipeName = recipeName;
        Lifecycle();
        Game().uiState = "RecipeShelf";
        Frame();
        // One line per input, with the stock held, in white.
        const std::list<Handle>& children = GameDetail::ChildrenOf(shelfButton);
        // Four markers and at least one line. A fatal check in a helper leaves only the helper, so
        // the calling test would still go on.
        ASSERT_GE(children.size(), 5u);
        const FontComponent* line = std::next(children.begin(), 4)->Get<Entity>()->GetComponent<FontComponent>();
        EXPECT_NE(line->m_text.find("(1/1)"), std::string::npos) << line->m_text;
        EXPECT_EQ(line->m_color, Vec4(255.0f, 255.0f, 255.0f, 1.0f));
        EXPECT_TRUE(GameDetail::ChildAt(shelfButton, 3)->GetComponent<UIRenderer>()->m_active); // never cooked

        // The shelf button is the confirmed entry, and there is no parent to name. The Lifecycle
        // pass after it lets the new card buttons join the page before they are counted.
        EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Shelf", Handle{}, shelfButton->GetHandle()});
        Lifecycle();
        ASSERT_GE(GameDetail::ChildrenOf(page).size(), 1u);
    }

    // Confirms the card's first ingredient button, then lets the countdown run.
    void StartFromCard()
    {
        Entity* first = GameDetail::ChildAt(page, 0);
        ASSERT_NE(ScriptOf(first), nullptr);
        EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Card", page->GetHandle(), first->GetHandle()});
        ASSERT_TRUE(Game().cookingActive);
        EventHandler<TransitionEvent>::Instance().Dispatch(); // the fade's black: the shelf closes
        int frames = 0;
        // The limit of 600 frames, 10 s of play, turns a countdown that never ends into a failed
        // check instead of a hang.
        while (!Game().cookingTimerRunning && frames < 600)
        {
            Frame();
            ++frames;
        }
        // 1.2 s, then three steps of a little over 1 s each, at 60 frames a second.
        EXPECT_GE(frames, 72 + 3 * 60);
        // The accepted range is 252 to 260 frames: 72 for the first 1.2 s, then 60 to 62 for each
        // step, because a step ends on the first frame past its time, plus 2 spare.
        EXPECT_LE(frames, 72 + 3 * 62 + 2);
        EXPECT_FALSE(countdownImage->m_active);
        EXPECT_TRUE(Game().playEnabled);
    }

    // Null when the entity has no such script, which StartFromCard checks before it confirms the
    // button.
    static SelectRecipeIngredient* ScriptOf(Entity* e) { return Script<SelectRecipeIngredient>(e); }

    // A food group of the item on a new plate spot, its item in the holder's list.
    Entity* OnPlate(const char* plateTag, int foodId, Entity* holder)
    {
        Entity* plate = MakeCollider("Plate", {plateTag});
        SpawnPointBehaviour* spot = AddScript<SpawnPointBehaviour>(plate);
        Entity* group = MakeCollider("Group");
        AddScript<FoodBehaviour>(group);
        IngredientManager* manager = AddScript<IngredientManager>(group);
        // The scripts start here, before their items are set, so nothing done at the start can
        // overwrite the values below.
        Lifecycle();
        Script<FoodBehaviour>(group)->foodItem = ItemOf(foodId);
        manager->foodID = ItemOf(foodId);
        // One per piece that the item yields: 3 for the chopped onion and 2 for the chopped
        // chicken, the 5 pan foods expected later.
        manager->pieceCount = ItemOf(foodId).Count;
        Script<InteriorInventory>(holder)->slots.push_back(ItemOf(foodId));
        // Makes the spot hold this group. The plate's button later names the plate by tag, and the
        // spot leads from there to the food.
        Contacts(plate, {group});
        EXPECT_FALSE(spot->isEmpty);
        Game().panPieces.push_back(group->GetHandle());
        return group;
    }

    // The results screen and its star animation; returns the stars shown.
    int ShowStars()
    {
        Game().OnShowCookingResult(TransitionEvent{});
        // Stops when the animation ends or after 600 frames; the check below tells the two apart.
        for (int i = 0; i < 600 && starScript->animating; ++i)
            Frame();
        EXPECT_FALSE(starScript->animating);
        int grown = 0;
        // Stars that were not earned stay below full scale, so counting the full ones gives the
        // rating as the player sees it.
        for (Handle h : starScript->starEntities)
            if (h.Get<Entity>()->GetComponent<Transform>()->lsca_.x >= 1.0f)
                ++grown;
        return grown;
    }

    Entity* page = nullptr;
    UIRenderer* countdownImage = nullptr;
    FontComponent* minutes = nullptr;
    CookingRatingBehaviour* starScript = nullptr;
};

TEST_F(RecipeFlowTest, AStirFryFromTheShelfToItsStarsOnThePan)
{
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 3), 1);
    game.AddToInventory(Key(Chicken, 5), 1);
    OpenCardFromShelf("SFryOnionChicken");
    StartFromCard();
    // The onion of grade 3 counts 0.6 and the chicken of grade 5 counts 1.0. Their mean is 0.8,
    // which leaves a penalty of 0.2.
    EXPECT_NEAR(game.ingredientPenalty, 1.0f - (0.6f + 1.0f) / 2.0f, 1e-5f);
    EXPECT_EQ(game.currentDish.Ingredients.size(), 2u);
    // Confirming the card used up the stock: the entries are either gone or down to zero, and both
    // are accepted.
    EXPECT_TRUE(game.Inventory.empty() || game.Inventory.begin()->second == 0);

    // The chopped onion and chicken on two stove plates; each plate's button
    // tips its food into the pan.
    Entity* onions = OnPlate("StovePlate1", 5, game.stove);
    // This plate carries the barbecue tag but stands for a second stove plate: its item goes into
    // the stove's list, and its button below asks for the same tag.
    Entity* chickens = OnPlate("BBQPlate1", 7, game.stove);
    for (Entity* group : {onions, chickens})
    {
        Entity* button = Make("PlateButton");
        AddScript<SpawnFoodOnStove>(button)->plateTag = group == onions ? "StovePlate1" : "BBQPlate1";
        Lifecycle();
        Frame();
        EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Stove", Handle{}, button->GetHandle()});
    }
    Lifecycle();
    // Three onion pieces and two of chicken.
    ASSERT_EQ(game.panFoods.size(), 5u);
    EXPECT_TRUE(Script<InteriorInventory>(game.stove)->slots.empty());
    // Tossed to the centre, where the pan heats at twice the flame's factor.
    for (Handle h : game.panFoods)
        h.Get<Entity>()->GetComponent<Transform>()->trans_ = Vec3(0.0f, 3.0f, 0.0f);

    const float before = game.cookingTime;
    for (int i = 0; i < 300; ++i) // 5 s at the centre: 10 s of cooking, the perfect time
        Frame();
    // The clock runs in plain seconds, so it gains 5 while the food at the centre gains 10.
    EXPECT_NEAR(game.cookingTime - before, 5.0f, 1e-3f);
    EXPECT_EQ(minutes->m_text, RecipeTimerBehaviour::MinutesText(game.cookingTime));
    for (Handle h : game.panFoods)
        EXPECT_NEAR(Script<FoodBehaviour>(h.Get<Entity>())->cookedTime, 10.0f, 0.05f);

    game.RateStirFry();
    const int stars = game.currentDish.Stars;
    // Cooked to the perfect time, but the ingredient penalty of 0.2 may still cost a star, so 4 is
    // accepted as well as 5.
    EXPECT_GE(stars, 4);
    ASSERT_TRUE(game.UserRecipes.count(1));
    EXPECT_EQ(ShowStars(), stars);
}

TEST_F(RecipeFlowTest, ASkewerFromTheShelfToItsStarsOnTheBarbecue)
{
    GameController& game = Game();
    game.leftHand = Make("BBQTableLH");
    game.AddToInventory(Key(Chicken, 5), 1);
    OpenCardFromShelf("ChickenSkewer");
    StartFromCard();
    // The only ingredient has grade 5, so nothing is taken off, unlike in the stir-fry.
    EXPECT_NEAR(game.ingredientPenalty, 0.0f, 1e-6f);

    Entity* chicken = OnPlate("BBQPlate1", 1, game.bbqTable);
    // Replaces the archetype on the group's own item, before the button below turns the group into
    // skewer food.
    Script<FoodBehaviour>(chicken)->foodItem.Archetype = "ChickenPiece";
    Entity* button = Make("PlateButton");
    AddScript<SpawnFoodOnBBQPrep>(button)->plateTag = "BBQPlate1";
    Lifecycle();
    Frame();
    EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"BBQ", Handle{}, button->GetHandle()});
    Lifecycle();
    ASSERT_EQ(game.panFoods.size(), 1u);
    Entity* piece = game.panFoods[0].Get<Entity>();
    FoodBehaviour* food = Script<FoodBehaviour>(piece);
    EXPECT_FLOAT_EQ(food->perfectCookingDuration, 8.0f);

    // Over the pit for the perfect time.
    Entity* pit = MakeCollider("Pit", {"BBQPit"});
    Lifecycle();
    Contacts(piece, {pit});
    for (int i = 0; i < 480; ++i)
    {
        // The contact has to be marked again for every frame, since an event pass without it ends
        // the contact and with it the heat of the pit.
        Contacts(piece, {pit});
        Frame();
    }
    // 480 frames at 60 a second are 8 s. The pit cooks at one second per second, so the food lands
    // on its perfect time of 8.
    EXPECT_NEAR(food->cookedTime, 8.0f, 0.05f);

    game.RateBBQ();
    const int stars = game.currentDish.Stars;
    // No ingredient penalty and the perfect cooking time, so nothing less than the full rating is
    // accepted.
    EXPECT_EQ(stars, 5);
    EXPECT_EQ(ShowStars(), 5);
}
} // namespace
