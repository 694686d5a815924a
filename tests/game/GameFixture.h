/*
 * Gives each game test the same start, although the controller, tag registry, event handler and
 * food database outlive any one test. SetUp registers components, scripts and tag names and loads
 * the archetypes once per run, then refills the food database and rebuilds the controller in place
 * for the test at hand. TearDown removes event subscriptions and frees the scene's entities. The
 * enums, food lists and recipes refer to each other by position, so a change of order in one has
 * to be carried into the others.
 */
#pragma once
// A fresh game controller over a small food database, a scene to spawn into,
// the tags the game looks up and a few food archetypes. Headless: renderer
// components are plain data here and audio plays through nothing.

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "tests/support/ScriptedEntities.h"
#include "tests/support/TempFolder.h"

namespace GameTestData
{
// Every tag the game controller looks up, at fixed positions.
inline const char* const Tags[] = {"AToEnter",
                                   "XToDrop",
                                   "BToExit",
                                   "XToFinish",
                                   "PrepInstructions",
                                   "ChoppingChargeBar",
                                   "ChoppingChargeBarBackground",
                                   "BBQChargeBar",
                                   "BBQChargeBarBackground",
                                   "RotateCTCamera",
                                   "HeartBar",
                                   "Clock",
                                   "MoneyUI",
                                   "Message",
                                   "RecipeTimer",
                                   "RecipeTimerBG",
                                   "LevelBlock",
                                   "PanBase",
                                   "BBQSkewerOnTable",
                                   "BBQPit",
                                   "BBQFireLight",
                                   "RecipeShelfUI"};

// Food bases, preparations, methods and dimensions as the game names them.
enum Base
{
    // Values are positions in the FoodBases list of FillFoodDatabase, so both keep the same order:
    // Fish is 6, the seventh name.
    Onion,
    Chicken,
    Carrot,
    Beef,
    SpringOnion,
    Ginger,
    Fish
};
enum Prep
{
    // Positions in FoodPreps, where NoPrep is the entry "None".
    NoPrep,
    Chopped,
    Skewered
};
enum Method
{
    // Positions in CookingMethods; Raw is 0 and goes with the entry "None".
    Raw,
    StirFry,
    BBQ
};

// FoodIDs: raw onion 0, raw chicken 1, stir-fried chopped onion 2,
// stir-fried chopped chicken 3, skewered barbecued chicken 4.
inline void FillFoodDatabase()
{
    namespace db = FoodSystemDatabase;
    db::FoodBases() = {"Onion", "Chicken", "Carrot", "Beef", "SpringOnion", "Ginger", "Fish"};
    db::FoodPreps() = {"None", "Chopped", "Skewered"};
    db::CookingMethods() = {"None", "StirFry", "BBQ"};
    db::Dimensions() = {"Sweet", "Salty", "Spicy"};
    // The archetype names passed in below are ones that LoadArchetypes writes, so a food with a
    // new name needs its file there too.
    auto id = [](int base, int prep, int method, const char* archetype, int count) {
        FoodID f;
        f.FoodBase = base;
        f.FoodPrep = prep;
        f.CookingMethod = method;
        f.Archetype = archetype;
        f.Count = count;
        return f;
    };
    // Recipes name these entries by position, so inserting one in the middle would change what
    // they cook.
    db::FoodIDs() = {id(Onion, NoPrep, Raw, "Onion", 1), id(Chicken, NoPrep, Raw, "Chicken", 1),
                     id(Onion, Chopped, StirFry, "OnionPiece", 3), id(Chicken, Chopped, StirFry, "ChickenPiece", 2),
                     id(Chicken, Skewered, BBQ, "ChickenPiece", 1)};
    // The lists in and out hold positions in FoodIDs. Texture names follow from the recipe name:
    // ChickenSkewer gets ChickenSkewer.dds and ChickenSkewer_Result.dds.
    auto recipe = [](const char* name, int price, float cost, std::vector<int> in, std::vector<int> out) {
        Recipe r;
        r.Name = name;
        r.DisplayName = name; // as the loader gives a recipe without one
        r.Price = price;
        r.EnergyCost = cost;
        r.ShelfIconTexture = std::string(name) + ".dds";
        r.CookingResult = std::string(name) + "_Result.dds";
        r.Inputs = std::move(in);
        r.Outputs = std::move(out);
        return r;
    };
    // Position 0 has no inputs or outputs, so the first recipe with ingredients is 1. Each output
    // is the cooked form of the input at the same place: {1, 0} gives {3, 2}, chicken pieces and
    // then onion pieces.
    db::Recipes() = {recipe("Empty", 0, 0.0f, {}, {}),
                     recipe("SFryOnionChicken", 10, 1.0f, {0, 1}, {2, 3}),
                     recipe("ChickenSkewer", 12, 1.0f, {1}, {4}),
                     recipe("SweetSourMincedChicken", 14, 1.0f, {1, 0}, {3, 2}),
                     recipe("PimbrelDelight", 20, 1.0f, {0}, {2}),
                     recipe("GingerFish", 20, 1.0f, {0}, {2}),
                     recipe("SweetSourFish", 20, 1.0f, {0}, {2}),
                     recipe("BeefSkewer", 20, 1.0f, {1}, {4})};
    // Rebuilt from Recipes so that a name and its recipe share one position, which Unlocked relies
    // on.
    db::RecipeNames().clear();
    for (const Recipe& r : db::Recipes())
        db::RecipeNames().push_back(r.Name);
    db::FoodRatings().clear();
    FoodRating fried;
    // The size matches the three names in Dimensions, and index 0 is Sweet.
    fried.Delta = DimensionVector(3);
    fried.Delta[0] = 0.25f;
    fried.PerfectTime = 10.0f;
    fried.ChaotahTime = 20.0f;
    // Ratings are keyed by base and cooking method, without the preparation. The three entries
    // cover the cooked foods in FoodIDs.
    db::FoodRatings()[{Onion, StirFry}] = fried;
    db::FoodRatings()[{Chicken, StirFry}] = fried;
    // Copies the fried rating, so ChaotahTime stays 20 and only the perfect time moves, from 10 to
    // 8.
    FoodRating grilled = fried;
    grilled.PerfectTime = 8.0f;
    db::FoodRatings()[{Chicken, BBQ}] = grilled;
}

// The returned pointer refers to a static string and holds good only until the next call
// overwrites it. LoadArchetypes writes each text out before asking for another.
inline const char* FoodArchetype(const char* name)
{
    static std::string text;
    text = std::string("<?xml version=\"1.0\"?><Archetype><") + name + " EntityID=\"1\" Name=\"" + name +
           "\"><Tags /><ComponentList><Transform><sca_ x=\"2\" y=\"2\" z=\"2\" /></Transform>"
           "<ModelRenderer /><RigidBodyComponent /><ColliderComponent />"
           "<ScriptComponent><FoodBehaviour /><BoundingBehaviour /></ScriptComponent>"
           "</ComponentList></" +
           name + "></Archetype>";
    return text.c_str();
}

// The food archetypes and "MoneyFeedback", loaded once per run.
inline void LoadArchetypes()
{
    static TempFolder folder("game_archetypes");
    // The initializer of a static local runs once, so later calls neither write nor load again.
    static bool loaded = [] {
        for (const char* name : {"Onion", "Chicken", "OnionPiece", "ChickenPiece"})
            WriteFile(folder / "Data/Archetypes" / (std::string(name) + ".xml"), FoodArchetype(name));
        // The parent link is written on both sides: the root lists child 2 and the label names
        // parent 1.
        WriteFile(folder / "Data/Archetypes/MoneyFeedback.xml",
                  "<?xml version=\"1.0\"?><Archetype><MoneyFeedback EntityID=\"1\" Name=\"MoneyFeedback\">"
                  "<Tags /><ComponentList><Transform /><HierarchyComponent><ParentID ParentID=\"0\" />"
                  "<ChildrenList Count=\"1\"><C0 ChildID=\"2\" /></ChildrenList></HierarchyComponent>"
                  "</ComponentList><ChildrenEntities><Label EntityID=\"2\" Name=\"Label\"><Tags />"
                  "<ComponentList><Transform><local_ local_=\"1\" /></Transform><HierarchyComponent>"
                  "<ParentID ParentID=\"1\" /><ChildrenList Count=\"0\" /></HierarchyComponent>"
                  "<FontComponent /></ComponentList></Label></ChildrenEntities></MoneyFeedback></Archetype>");
        // LoadArchetypes takes no path, so the process enters the folder for the call. Without the
        // way back, later relative paths would resolve inside it.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        Factory::Instance().LoadArchetypes();
        std::filesystem::current_path(previous);
        return true;
    }();
    (void)loaded;
}
} // namespace GameTestData

// A non-null scene means that a set-up is in force; SetUp and TearDown both go by it. The
// qualified call to GameTest::TearDown keeps a derived override from running halfway through
// set-up.
class GameTest : public ::testing::Test, public ScriptedEntities
{
protected:
    void SetUp() override
    {
        // A table case that sets up again frees the last case's entities.
        if (scene)
            GameTest::TearDown();
        // Tags take registry positions 0 to 21 in list order, clear of the ones from 100 on that
        // the town fixture names.
        static const bool registered = [] {
            ScriptRegistry::RegisterAll();
            Factory::Instance().RegisterComponents();
            TagRegistry& tags = TagRegistry::Instance();
            std::int32_t i = 0;
            for (const char* tag : GameTestData::Tags)
                tags.names[static_cast<std::size_t>(i++)] = tag;
            return true;
        }();
        (void)registered;
        // Follows the registration, because the archetype files name components and scripts.
        GameTestData::LoadArchetypes();
        GameTestData::FillFoodDatabase();
        TagRegistry::Instance().ClearEntities();
        // The input manager outlives the test, so a button left pressed by an earlier one is
        // released here.
        InputManager::Instance().gamepad.buttons.fill(ButtonState::Up);

        // A fresh controller in place of the one the run keeps.
        GameController& game = GameController::Instance();
        // Rebuilding in the same storage keeps the address, so references from Instance() still
        // reach the controller while its members start afresh.
        game.~GameController();
        new (&game) GameController();
        // The rebuilt trackers have to be bound again. They point at the inner lists of
        // Thresholds(), so that outer vector must not be resized.
        for (int i = 0; i < 3; ++i)
            game.ShopLevels[i].thresholds = &Thresholds()[static_cast<std::size_t>(i)];

        scene = std::make_unique<Scene>(nullptr, "Scn1");
        // Taken last, so records written during set-up do not count as the test's.
        logStart = ErrorLog::Instance().m_records.size();
    }

    // Table tests may run SetUp and TearDown once per case.
    void TearDown() override
    {
        // Makes a second call harmless after the scene is gone.
        if (!scene)
            return;
        auto& transitions = EventHandler<TransitionEvent>::Instance();
        GameController& game = GameController::Instance();
        // The controller keeps its address from test to test, so a subscription left behind would
        // still reach it in the next one.
        for (auto handler : {&GameController::OnShowCookingResult, &GameController::OnCloseCookingResult,
                             &GameController::OnCloseRecipeShelf})
            transitions.Unsubscribe(handler, &game);
        // The registry holds handles to the scene's entities, so it is emptied before they are
        // destroyed.
        TagRegistry::Instance().ClearEntities();
        scene->DestroyAllEntities();
        scene.reset();
    }

    static GameController& Game() { return GameController::Instance(); }

    // Sets a pad button's state for the next update.
    static void Press(int button, std::uint8_t state = ButtonState::Pressed)
    {
        InputManager::Instance().gamepad.buttons[static_cast<std::size_t>(button)] = state;
    }

    // Whether the recipe of that name is in UnlockedRecipeList.
    static bool Unlocked(const char* recipe)
    {
        // The unlocked list holds recipe numbers, so the name becomes a position first:
        // ChickenSkewer is searched for as 2.
        const int i = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), recipe);
        const auto& list = Game().UnlockedRecipeList;
        return std::find(list.begin(), list.end(), i) != list.end();
    }

    // The tracker lists the food database binds: shop 1..10, none, restaurant 30/80/150/240.
    static std::vector<std::vector<unsigned>>& Thresholds()
    {
        // Static, so an edit made by one test is still there for those after it.
        static std::vector<std::vector<unsigned>> lists = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, {30, 80, 150, 240}};
        return lists;
    }

    // An entity of the test scene with a Transform, the given tags and name.
    Entity* Make(const std::string& name = "", std::initializer_list<const char*> tags = {})
    {
        const Handle h = scene->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = scene.get();
        e->name = name;
        e->AddComponent<Transform>();
        // A tag needs a name in the registry before it can be looked up; SetUp names those in
        // Tags.
        for (const char* tag : tags)
            TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex(tag), h);
        return e;
    }

    // Runs the scene's lifecycle pass: marked entities are freed.
    void Lifecycle() { scene->ProcessLifecycle(); }

    // Log records written since the test began.
    std::vector<std::string> NewLog() const
    {
        std::vector<std::string> messages;
        const auto& records = ErrorLog::Instance().m_records;
        for (std::size_t i = logStart; i < records.size(); ++i)
            messages.push_back(records[i].m_message);
        return messages;
    }

    static FIDWithRating Key(int base, int rating, int prep = GameTestData::NoPrep, int method = GameTestData::Raw)
    {
        // Archetype and Count keep their defaults.
        FIDWithRating k;
        k.FID.FoodBase = base;
        k.FID.FoodPrep = prep;
        k.FID.CookingMethod = method;
        k.Rating = rating;
        return k;
    }

    std::unique_ptr<Scene> scene;
    std::size_t logStart = 0;
};
