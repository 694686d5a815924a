// One running frame of the kitchen while a dish cooks, with a full pan (three
// ingredient groups, nine pieces) and a full barbecue skewer (four pieces):
// the script passes alone and the whole frame, on one worker and on every
// hardware thread. The kitchen is the shipped "Interior" level when it is
// there, else a small one built in code; the label says which.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <thread>

#include "Engine/Core/Application.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Kitchen/IngredientManager.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "bench/LevelFrame.h"

namespace
{
// Builds a kitchen in the middle of cooking and times its frames. The constructor loads or builds
// the level, starts it, fills the pan and the skewer, switches cooking on and runs some frames
// before any timing. GameController is shared by the whole process and holds pointers into the
// level, so two Kitchens must not be alive together, and the destructor resets those pointers and
// the pan's lists. Each benchmark saves the thread count, calls LevelFrame::Threads before
// building the kitchen and puts the count back at the end.
struct Kitchen
{
    Kitchen()
    {
        // Runs once per process, although a Kitchen is built each time a benchmark function is
        // called. Scripts and components are registered before the archetypes are loaded, and the
        // working directory is set before any file is read.
        static const bool loaded = [] {
            ScriptRegistry::RegisterAll();
            Factory::Instance().RegisterComponents();
            std::filesystem::current_path(HW_SOURCE_DIR);
            Factory::Instance().LoadArchetypes();
            GameController::Instance().LoadFoodSystem();
            return true;
        }();
        (void)loaded;
        GameController& game = GameController::Instance();
        level = Level::Create("Interior");
        // Set before the scenes are filled and started, so code that asks the application for its
        // current level finds this one.
        Application::Instance().m_currentLevel = level;
        XMLHandle file;
        // Whether this file opens decides between the two kitchens, and `shipped` carries the
        // choice to the label.
        if (file.Open("Data/Levels/Interior.xml", "Level", XMLFlags::Read))
        {
            shipped = true;
            level->LoadScenes(file);
        }
        else
        {
            Scene* scene = level->AddScene("Scn1");
            for (const char* name : {"Player", "Stove", "BBQTableLH"})
            {
                Entity* e = scene->CreateEntity().Get<Entity>();
                e->scene = scene;
                // The lookups after the loop find the entities by these names.
                e->name = name;
                e->AddComponent<Transform>();
                e->AddComponent<ScriptComponent>();
            }
            game.player = GameDetail::EntityOf(scene->FindEntityByName("Player"));
            game.stove = GameDetail::EntityOf(scene->FindEntityByName("Stove"));
            game.leftHand = GameDetail::EntityOf(scene->FindEntityByName("BBQTableLH"));
            Entity* flame = scene->CreateEntity().Get<Entity>();
            flame->scene = scene;
            flame->AddComponent<Transform>();
            // Calls OnCreate directly on the new script, before the level starts.
            StoveFlameBehaviour::OnCreate(*static_cast<StoveFlameBehaviour*>(
                flame->AddComponent<ScriptComponent>()->AddScript("StoveFlameBehaviour")));
        }
        level->Start();
        level->ProcessLifecycle();
        // Fills in only what is still null after the start. The kitchen built in code has set both
        // pointers above and has no scene called "Main", so it must not need this lookup.
        if (!game.player)
            game.player = GameDetail::EntityOf(level->GetScene("Main")->FindEntityByName("Player"));
        if (!game.leftHand)
            game.leftHand = GameDetail::EntityOf(level->GetScene("Main")->FindEntityByName("BBQTableLH"));
        FillPanAndSkewer();
        // A second pass, because filling the pan has created entities since the first one.
        level->ProcessLifecycle();
        game.uiState = "StoveCamera";
        game.cookingActive = true;
        game.cookingTimerRunning = true;
        // Untimed frames with cooking already on, so the measurement does not begin with the first
        // frames' one-off work.
        for (int frame = 0; frame < 60; ++frame)
            Frame();
    }

    // Chopped onion, carrot and chicken in the pan; four chicken pieces on the skewer.
    void FillPanAndSkewer()
    {
        GameController& game = GameController::Instance();
        const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
        // Looks up a food by archetype and cooking method, and gives it a dimension vector as long
        // as the database's list. With no match it returns a default FoodItem and reports nothing.
        auto find = [&](const char* archetype, int method) -> FoodItem {
            for (const FoodID& id : ids)
                if (id.Archetype == archetype && id.CookingMethod == method)
                    return FoodItem(id, DimensionVector(FoodSystemDatabase::Dimensions().size()));
            return FoodItem();
        };
        // A cooking method is stored as its position in the database's list, so the name is turned
        // into an index first.
        const int none = NameList::IndexOf(FoodSystemDatabase::CookingMethods(), "None");
        for (const char* food : {"OnionChopped", "CarrotChopped", "ChickenChopped"})
        {
            // The group joins the player's scene, so game.player must be set before this method is
            // called.
            Entity* group = GameDetail::EntityOf(game.player->scene->CreateEntity());
            group->scene = game.player->scene;
            group->AddComponent<Transform>();
            auto* manager =
                static_cast<IngredientManager*>(group->AddComponent<ScriptComponent>()->AddScript("IngredientManager"));
            const FoodItem item = find(food, none);
            // The script gets its food and piece count before the group is put in the pan.
            manager->foodID = item;
            manager->pieceCount = item.Count;
            game.AddFoodToPan(item, group);
            game.panPieces.push_back(group->GetHandle());
        }
        const FoodItem chicken = find("Chicken", none);
        for (int i = 0; i < 4; ++i)
            game.AddFoodToSkewer(chicken);
    }

    ~Kitchen()
    {
        level->Stop();
        level->Destroy();
        Application::Instance().m_currentLevel = nullptr;
        GameController& game = GameController::Instance();
        // Without this the next Kitchen would add its three groups to the three left here.
        game.panFoods.clear();
        game.panPieces.clear();
        game.player = game.stove = game.leftHand = game.stoveFlame = nullptr;
    }
    void Frame() { LevelFrame::Frame(*level); }
    const char* Label() const { return shipped ? "Interior" : "kitchen built in code"; }

    Level* level = nullptr;
    bool shipped = false;
};

// Script time per frame: the food pieces, the stove, the pan, the plates and
// the kitchen's other scripts.
void BM_InteriorScriptsFullPanAndSkewer(benchmark::State& state)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    const unsigned threads = LevelFrame::Threads(state);
    Kitchen kitchen;
    state.SetLabel(kitchen.Label());
    LevelFrame::TimeScriptPasses(state, *kitchen.level, threads);
    // Read while the kitchen is alive, since its destructor empties this list.
    state.counters["pan"] = static_cast<double>(GameController::Instance().panFoods.size());
    UpdateOrderDetails::HardwareThreads = saved;
}
// hardware_concurrency may return 0 when the count is unknown; the max keeps the argument at 1 or
// more.
BENCHMARK(BM_InteriorScriptsFullPanAndSkewer)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMicrosecond);

// The whole running frame of that kitchen (without drawing).
void BM_InteriorFrameFullPanAndSkewer(benchmark::State& state)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    LevelFrame::Threads(state);
    Kitchen kitchen;
    state.SetLabel(kitchen.Label());
    for (auto _ : state)
        kitchen.Frame();
    // The kitchen is destroyed after this line, at the end of the scope, so its teardown runs with
    // the restored count.
    UpdateOrderDetails::HardwareThreads = saved;
}
BENCHMARK(BM_InteriorFrameFullPanAndSkewer)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMicrosecond);
} // namespace
