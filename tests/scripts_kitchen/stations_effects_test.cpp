/*
 * Checks the small scripts around the stations and the restaurant: tools that vanish when taken in
 * hand, plate markers, short-lived effects, seats and queues, shelf buttons and the counter's
 * reaction to a fade. The tests build their entities, link parents and children, and run Lifecycle
 * to start the scripts. They then change the shared GameController or a script's fields, and let a
 * Frame or a dispatched event carry the change to what is checked.
 */
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Kitchen/CTToggleEquipment.h"
#include "Engine/Scripts/Kitchen/CompletedBillboardBehaviour.h"
#include "Engine/Scripts/Kitchen/ParticleBehaviour.h"
#include "Engine/Scripts/Kitchen/PlateBBBehaviour.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnIngredientsOnIT.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveToggleEquipment.h"
#include "Game/NPCManager.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

namespace
{
using StationEffectsTest = KitchenScriptTest;

// A tool leaves its station only while it is held in that station's own view. The chopper is gone
// in the second case, but shown again in the player's view although choppingTool still names it.
TEST_F(StationEffectsTest, ToolsOnTheStationsShowWhatTheHandDoesNotHold)
{
    GameController& game = Game();
    Entity* chopper = Make("Chopper");
    ModelRenderer* chopperModel = chopper->AddComponent<ModelRenderer>();
    Entity* label = Make("Label");
    BillboardComponent* chopperLabel = label->AddComponent<BillboardComponent>();
    Adopt(chopper, label);
    AddScript<CTToggleEquipment>(chopper)->equipment = "Chopper";
    Entity* salt = Make("Salt");
    ModelRenderer* saltModel = salt->AddComponent<ModelRenderer>();
    AddScript<StoveToggleEquipment>(salt)->equipment = "Salt";
    Entity* spatula = Make("Spatula");
    ModelRenderer* spatulaModel = spatula->AddComponent<ModelRenderer>();
    AddScript<StoveToggleEquipment>(spatula)->equipment = "Spatula";
    Lifecycle();

    // The first four fields are the inputs and the last four the expected visibility. The label is
    // stricter than its chopper, as it also needs the chopping table's view.
    struct Case
    {
        const char* view;
        HandTool choppingTool, stoveTool;
        bool condiments;
        bool chopper, chopperLabel, salt, spatula;
    };
    const Case cases[] = {
        {"ChoppingTableCamera", HandTools::Knife, HandTools::Empty, false, true, true, false, false},
        {"ChoppingTableCamera", HandTools::Chopper, HandTools::Empty, false, false, false, false, false},
        {"PlayerCamera", HandTools::Chopper, HandTools::Salt, true, true, false, true, true},
        {"StoveCamera", HandTools::Empty, HandTools::Salt, true, true, false, false, true},
    };
    for (const Case& c : cases)
    {
        game.uiState = c.view;
        game.choppingTool = c.choppingTool;
        game.stoveTool = c.stoveTool;
        // This entry gates the salt and the spatula but not the chopper. While it is false both
        // stay hidden, even with an empty hand.
        game.UnlockedObjectList[2] = c.condiments;
        Frame();
        EXPECT_EQ(chopperModel->m_active, c.chopper) << c.view;
        EXPECT_EQ(chopperLabel->m_active, c.chopperLabel) << c.view;
        EXPECT_EQ(saltModel->m_active, c.salt) << c.view;
        EXPECT_EQ(spatulaModel->m_active, c.spatula) << c.view;
    }
}

TEST_F(StationEffectsTest, PlateMarkersShowFullPlatesInTheStationViews)
{
    GameController& game = Game();
    Entity* plate = Make("Plate");
    SpawnPointBehaviour* spot = AddScript<SpawnPointBehaviour>(plate);
    Entity* markerEntity = Make("Marker");
    BillboardComponent* marker = markerEntity->AddComponent<BillboardComponent>();
    Adopt(plate, markerEntity);
    AddScript<PlateBBBehaviour>(markerEntity);
    Lifecycle();
    // The marker needs both a plate that is not empty and a station view. The steps change one of
    // them at a time: wrong view, both right, then the plate emptied.
    spot->isEmpty = false;
    game.uiState = "PlayerCamera";
    Frame();
    EXPECT_FALSE(marker->m_active);
    game.uiState = "BBQTableCamera";
    Frame();
    EXPECT_TRUE(marker->m_active);
    spot->isEmpty = true;
    Frame();
    EXPECT_FALSE(marker->m_active);
}

TEST_F(StationEffectsTest, EffectsEndAfterTheirLifeAndNotWhilePaused)
{
    Entity* billboard = Make("Done");
    BillboardComponent* image = billboard->AddComponent<BillboardComponent>();
    CompletedBillboardBehaviour* done = AddScript<CompletedBillboardBehaviour>(billboard);
    done->floatUp = true;
    done->reduceAlphaOverTime = true;
    Entity* drift = Make("Drift");
    drift->AddComponent<UIRenderer>();
    ParticleBehaviour* particle = AddScript<ParticleBehaviour>(drift);
    particle->lifeTime = 0.0f; // ends at its first update, without infinite rates
    particle->reduceSizeOverTime = true;
    // Both effects destroy their own entities, so the handles are taken first. After the loop only
    // these may be asked; the script pointers are no longer valid.
    const Handle driftHandle = drift->GetHandle();
    const Handle doneHandle = billboard->GetHandle();
    Lifecycle();
    // With a life of 0, a rate worked out by dividing by it would be infinite; the script is
    // expected to leave it at 0.
    EXPECT_EQ(particle->fadeRate, 0.0f);

    Frame(0.0); // paused: nothing ages
    EXPECT_FLOAT_EQ(done->lifeTime, 0.7f);
    int frames = 0;
    // The limit of 100 frames ends the loop if the billboard is never destroyed, so a failure
    // shows in the count instead of hanging.
    while (doneHandle.Get() && frames < 100)
    {
        Frame(0.125);
        ++frames;
    }
    // Five steps of 0.125 make 0.625, still short of 0.7, and the sixth makes 0.75. The step is
    // exact in binary, so rounding cannot move the count.
    EXPECT_EQ(frames, 6); // destroyed at the first update past 0.7 s
    EXPECT_EQ(driftHandle.Get(), nullptr);
    (void)image;
}

TEST_F(StationEffectsTest, SeatsAndQueuesRegisterAndQueuesPlaceTheirChefs)
{
    Game().ShopLevels[2].Level = 2;
    Entity* seat = Make("Seat");
    SeatBehaviour* seatScript = AddScript<SeatBehaviour>(seat);
    seatScript->direction = Vec3(3.0f, 0.0f, 4.0f);
    Entity* queue = Make("Queue");
    AddScript<ShopQueueBehaviour>(queue)->MaxCount = 2.0f;
    Lifecycle();
    // The direction is kept while the length grows from 5 to 30, six times each component.
    EXPECT_EQ(seatScript->direction, Vec3(18.0f, 0.0f, 24.0f));
    ASSERT_EQ(GameDetail::ChildrenOf(queue).size(), 2u);
    EXPECT_EQ(GameDetail::ChildAt(queue, 0)->GetComponent<Transform>()->ltrans_, Vec3(0.25f, -0.35f, 0.3f));
    EXPECT_TRUE(NPCManager::Instance().shopQueues.count(queue->GetHandle()));
    // Taken before the seat is destroyed, since it is still needed as the key for the lookup
    // afterwards and the seat pointer must not be used by then.
    const Handle seatHandle = seat->GetHandle();
    scene->DestroyEntity(seatHandle);
    Lifecycle();
    EXPECT_FALSE(NPCManager::Instance().seats.count(seatHandle));
}

// The first three cases each break one condition: half a heart where a whole one suffices, a
// missing tag, and an unknown recipe. The stock holds one onion and one chicken, so missing
// ingredients are not what refuses them.
TEST_F(StationEffectsTest, AShelfButtonOpensTheRecipeOnlyWithEnoughEnergyAndAsAButton)
{
    GameController& game = Game();
    Entity* page = Make("Page", {"RecipeInfo"});
    Adopt(Make("PageBackground"), page);
    game.AddToInventory(Key(GameTestData::Onion, 1), 1);
    game.AddToInventory(Key(GameTestData::Chicken, 1), 1);
    struct Case
    {
        float hearts;
        bool tagged;
        const char* recipe;
        bool opens;
    };
    // The opening case has to stay last. All cases share one page, and the children it gains would
    // make a later refusal look like an opening.
    const Case cases[] = {{0.5f, true, "SFryOnionChicken", false},
                          {1.0f, false, "SFryOnionChicken", false},
                          {1.0f, true, "NoSuchRecipe", false},
                          {1.0f, true, "SFryOnionChicken", true}};
    for (const Case& c : cases)
    {
        // Each case gets a new button, and the event carries that button's handle, so the ones
        // from earlier cases are not addressed.
        Entity* button = c.tagged ? Make("Shelf", {"Button"}) : Make("Shelf");
        AddScript<SpawnIngredientsOnIT>(button)->recipeName = c.recipe;
        Lifecycle();
        game.hearts = c.hearts;
        EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Shelf", Handle{}, button->GetHandle()});
        EXPECT_EQ(!GameDetail::ChildrenOf(page).empty(), c.opens) << c.hearts << c.tagged << c.recipe;
    }
}

// The player is at the counter but never presses A, so the fade was not asked for by this board. A
// script that took any TransitionEvent for its own closing would switch play back on in the middle
// of another screen.
TEST_F(StationEffectsTest, AnotherScreensFadeAtTheCounterLeavesPlayAlone)
{
    Entity* board = Make("Board");
    board->AddComponent<UIRenderer>();
    AddScript<PlayerShopBehaviour>(board);
    Lifecycle();
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, true);
    Game().playEnabled = false; // the end of the day's screens
    EventHandler<TransitionEvent>::Instance().Dispatch();
    EXPECT_FALSE(Game().playEnabled);
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(0, false);
}
} // namespace
