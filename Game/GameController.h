#pragma once
// The state of a play-through: progress and money, the game clock, the town's
// restoration stage, the food stock and cooked dishes, the dish being cooked,
// the current view and the entities of the current level the game works with.
//
// One object, reached through GameController::Instance(); scripts, level
// functions and the NPC manager read and write its public fields directly.
// Its constructor only sets initial values, so creating it during static
// initialisation (before the food database is loaded) has no effect of its
// own: currentDish.FinalStats then starts empty and StartRecipe sizes it.
//
//   GameController& game = GameController::Instance();
//   if (game.HasFood(onion, 1)) game.StartRecipe(recipe);
//
// Main thread only, except for the fields the parallel passes read while no
// one writes them: playEnabled, playerRef, hour and ShopRecipeList.

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Handle.h"
#include "Game/FoodSystemDatabase.h"

class BillboardComponent;
class Entity;
class FontComponent;
class Level;
class Transform;
class UIRenderer;
struct TransitionEvent;

// A progress counter that levels up as its experience passes its thresholds.
struct LevelTracker
{
    unsigned Level = 1;
    unsigned Exp = 0;
    // Shared, read-only threshold list; null: the tracker never levels.
    const std::vector<unsigned>* thresholds = nullptr;

    // One step of experience.
    void AddExp();

    // The three threshold lists of the game controller's ShopLevels.
    static std::vector<std::vector<unsigned>>& Thresholds();
};

// One cooked attempt of a recipe.
struct UserRecipe
{
    DimensionVector FinalStats;             // taste value per taste dimension
    float Time = 0.0f;                      // seconds the dish took
    float Rating = 0.0f;                    // the score, 1 at best
    int Price = 0;                          // sale price from the score
    int Stars = 0;                          // 1 to 5
    std::vector<FIDWithRating> Ingredients; // not saved

    // Books one sale of this dish and its milestones; returns true.
    bool Sell(bool showFeedback);
};

// The tool in a station's right hand.
using HandTool = int;
namespace HandTools
{
enum : HandTool
{
    Empty = 0,
    Chopper = 1,
    Knife = 2,
    Spatula = 3,
    Salt = 4,
    Pepper = 5,
    Sugar = 6,
    Skewer = 7
};
} // namespace HandTools

class GameController
{
public:
    static GameController& Instance();

    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // --- Per-frame game work: developer keys and passive sales.
    void Update();
    // Whether the developer keys act, from Config/Config.xml's
    // <Game DeveloperKeys="1"/>; off when the file or the value is missing.
    void LoadDeveloperKeys();

    // --- Station cameras and hand tools.
    void SwitchCamera(std::string name);
    void SetHandTool(std::string name);
    void HidePlayerHUD();
    void ShowPlayerHUD();
    void CloseAllMenus();

    // --- Recipe start and cooking stations.
    void StartRecipe(Recipe recipe);
    // The "3, 2, 1, start" that gives the player the kitchen back and starts
    // the cooking timer (CountDownBehaviour on countDownDisplay).
    void StartCountDown();
    bool AddFoodToPan(FoodItem item, Entity* holder);
    bool AddFoodToSkewer(FoodItem item);
    void ClearKitchen();
    void ClearStove();
    void ClearTableFoods();
    void ClearBBQ();
    void ClearSkewerSpawns();
    void ClearBBQTableSpawns();

    // --- Dish rating and the result screen.
    void RateStirFry();
    void RateBBQ();
    float PanCookingError();
    bool IngredientsMatchRecipe();
    void OnShowCookingResult(const TransitionEvent& event);
    void AppendIngredientComments(std::string& text);
    void OnCloseCookingResult(const TransitionEvent& event);

    // --- Inventory.
    void AddToInventory(FIDWithRating key, int count);
    void TakeFromInventory(FIDWithRating key, int count);
    bool HasInInventory(FIDWithRating key, int count);
    bool HasFood(FoodID food, unsigned count);
    bool ListMissingIngredients(std::string& text, Recipe recipe);
    int CountMenuRecipes();
    void GrantDebugStock();

    // --- Level change.
    void ChangeLevel(std::string levelName);
    // Called as a level stops (every level's stop hook): lets go of every
    // pointer and handle of its entities, which are freed after the stop.
    // Only the player and the stove flame may already be the next level's
    // (its scripts store them while it is built); the rest are all the
    // stopping level's.
    void ForgetLevel(const Level& stopping);

    // --- Day cycle.
    void EndDay();
    void OnShowEndDaySummary(const TransitionEvent& event);
    void OnShowEndDayNotice(const TransitionEvent& event);
    void OnWakeUp(const TransitionEvent& event);
    void AdvanceWeekday();

    // --- HUD and money display.
    void ShowHUD(bool visible);
    static void ShowHeartBar(bool visible);
    static void ShowClock(bool visible);
    static void ShowMoney(bool visible);
    void ShowMessage(bool visible);
    void ShowRecipeTimer(bool visible, Recipe recipe);
    static void ShowMoneyFeedback(int amount);

    // --- Unlocks and town restoration.
    void UnlockRecipe(std::string recipeName);
    void UnlockSkewers();
    void ShowRestorationPlan();
    void AwardProgressRecipes();
    void ApplyTownLevel();

    // --- Recipe shelf and fridge menus.
    void OnOpenRecipeShelf(const TransitionEvent& event);
    void OnCloseRecipeShelf(const TransitionEvent& event);
    void OnOpenFridge(const TransitionEvent& event);
    void OnCloseFridge(const TransitionEvent& event);
    void ShowRecipeInfo(Recipe recipe);
    void CloseRecipeInfo();

    // --- New game, save and load; the food database.
    void SaveGame();
    void LoadGame();
    bool HasSaveGame();
    // How the save file stands: Unreadable when it exists but cannot be
    // read or does not parse (it is kept aside by the next load or save);
    // the main menu says so. HasSaveGame is SaveGameStatus() == Good.
    enum class SaveStatus
    {
        Missing,
        Unreadable,
        Good
    };
    SaveStatus SaveGameStatus();
    void OnNewGame(const TransitionEvent& event);
    void OnLoadGame(const TransitionEvent& event);
    void ResetProgress();
    void LoadFoodSystem();

    // --- Tutorial progression.
    void OnPlaceGuide(const TransitionEvent& event);

    // ------------------------------------------------------------------
    // Progress and economy (the save file stores these).
    std::string dayText;
    int DaysPassed = 1;
    int Money = 15;
    int townLevel = 1;                                  // built and shown stage, 1 to 5
    std::map<FIDWithRating, int> Inventory;             // count per food and rating
    std::map<int, UserRecipe> UserRecipes;              // best attempt per position in Recipes
    std::vector<int> ShopRecipeList;                    // the player's menu: positions in Recipes
    LevelTracker ShopLevels[3];                         // shop, unused, restaurant
    std::vector<int> UnlockedRecipeList;                // positions in Recipes
    bool UnlockedObjectList[3] = {false, false, false}; // skewers, fishing (the stock key only), condiments
    unsigned Progression = 0;                           // tutorial step, 0 to 19
    float maxHearts = 3.0f;
    float hearts = 3.0f;
    int todayEarnings = 0;

    // Clock (advanced by the clock script).
    int hour = 6;
    int minute = 0;
    float clockTimer = 0.0f;
    bool clockRunning = true;
    bool endDayWarningGiven = false;
    std::string weekday = "Sunday";

    // The dish being cooked.
    bool cookingActive = false;
    bool cookingTimerRunning = false;
    float cookingTime = 0.0f;
    Recipe currentRecipe;
    UserRecipe currentDish;
    float dishScore = 0.0f;         // the error while rating, then the score
    float ingredientPenalty = 0.0f; // 1 - mean ingredient stars / 5
    int skewerCount = 0;     // skewers put on the pit
    int skewersFinished = 0; // skewers taken off the pit and scored
    bool bbqRecipe = false;
    int maxSkewerPieces = 4;

    // Kitchen registries: spawned food entities.
    std::vector<Handle> choppingFoods;
    std::vector<Handle> panFoods;   // pieces in the pan and on skewers
    std::vector<Handle> panPieces;  // ingredient groups (IngredientManager) in the pan
    std::vector<int> dishInputs;    // positions in FoodIDs of what went into the dish
    std::vector<Handle> tableFoods; // recipe ingredients spawned on the ingredients table
    std::vector<Handle> bbqFoods;

    // View and control.
    std::string uiState;                     // current camera or full-screen state
    std::string viewBeforeWarning;           // the view the midnight warning interrupted
    std::vector<std::string> stationCameras; // registered camera names
    std::vector<Handle> menuCanvases;
    bool playEnabled = true;
    bool developerKeys = false; // the stock and stage keys act (LoadDeveloperKeys)
    bool fading = false;
    bool recipeInfoOpen = false;
    bool keepPlayerPosition = false;
    std::vector<std::string> popupQueue; // unlock popup textures waiting to show
    int pendingTownLevel = 1;            // stage reached through sales, 1 to 5

    // Level-function state.
    float fadeSpeed = 2.0f;
    bool cutsceneShowing = true;
    bool cutsceneAdvance = false;
    bool finalCutscenePending = false;

    // Cached entities of the current level.
    Entity* player = nullptr;
    Entity* stoveFlame = nullptr;
    Entity* heldPlate = nullptr;
    Entity* rightHand = nullptr;
    Entity* leftHand = nullptr;
    Entity* choppingTable = nullptr;
    Entity* stove = nullptr;
    Entity* bbqTable = nullptr;
    Entity* ingredientsTable = nullptr;
    Entity* recipeInfo = nullptr;
    Entity* cookingResult = nullptr;
    Entity* countDownDisplay = nullptr;
    Entity* choppingTableCamera = nullptr;

    // Hand tools and music.
    HandTool choppingTool = HandTools::Empty;
    HandTool stoveTool = HandTools::Empty;
    HandTool bbqTool = HandTools::Empty;
    SoundHandle levelMusic;

    // Victory and credits sequence.
    int victoryPhase = 0;
    int victoryScreen = 0;
    Transform* creditsTransform = nullptr;
    UIRenderer* creditsRenderer = nullptr;
    UIRenderer* creditsImageRenderer = nullptr;
    float creditsDuration = 30.0f;
    float creditsScrollSpeed = 0.0f;
    float creditsEndY = 0.0f;
    UIRenderer* victoryImageRenderer = nullptr;
    UIRenderer* victoryGlowRenderer = nullptr;
    Transform* victoryGlowTransform = nullptr;
    float victoryHoldTime = 3.0f;
    float victoryTimer = 0.0f;
    float glowSpinSpeed = 40.0f;
    FontComponent* continueFont = nullptr;

    // Guide, markers and phone.
    bool dialogueEnded = false;
    Handle guideEntity;
    Handle playerRef;
    Handle meatShopNpcEntity;
    BillboardComponent* guideMarker = nullptr;
    BillboardComponent* doorMarker = nullptr;
    BillboardComponent* farmMarker = nullptr;
    BillboardComponent* meatShopMarker = nullptr;
    BillboardComponent* interiorDoorMarker = nullptr;
    BillboardComponent* playerShopMarker = nullptr;
    UIRenderer* finishCookingPanel = nullptr;
    std::string previousLevelName;
    bool phoneNotification = false;
    bool phoneNotificationDeferred = false;
    bool objectiveSeen = true;
    bool stageNewsPending = false;
    // The guide is asked to show herself in the level (its start hook or her
    // move behind a fade asks; her script shows her and clears it).
    bool guideRequested = false;

private:
    // Empties the light registry, the tag map and the collider map.
    static void ClearLevelRegistries();
};

// A float with three significant digits in general notation ("12.3", "1.23e+03").
std::string FormatFloat3(float value);

// a + b held at the ends of int: money, stock counts and days stop at the
// limit of their type instead of wrapping round (an edited save may start
// next to it).
inline int AddClamped(int a, int b)
{
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

// ---------------------------------------------------------------------------
// Day cycle and unlock helpers.

// Seconds of scaled time (0.2 s per game minute) from hour:minute to 20:00,
// the business time a day ended early still had; 0 from 20:00 on.
float UnsoldBusinessSeconds(int hour, int minute);
// Position in Recipes of the first recipe with that name; -1 when none.
int RecipePosition(const std::string& name);
// A best time on the recipe information page, as the dish's result shows
// it: minutes, ':' and two-digit seconds (72.5 gives "1:12").
std::string FormatBestTime(float seconds);
// A food's archetype name as a player reads it in the fridge: its words
// apart ("SpringOnion" gives "Spring Onion").
std::string FoodLabel(const std::string& archetype);
