/*
 * Drives the stove scripts frame by frame against real entities and checks what they leave in the
 * game state. In the flame tests, the pad's stick changes the flame emitter's rate, and from that
 * rate follow whether the flame burns, its cooking factor and the arrow's position. The food in
 * the pan colours the smoke of the flame's parent. The plate tests select a button, run a frame
 * and read its label, then press Y to send the food from the stove's list to the player's. New
 * entities need a Lifecycle() pass before the frames that rely on them.
 */
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/FryingPanBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnBBQPrep.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnStove.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

using namespace GameTestData;

namespace
{
// Builds a smoke emitter with the flame as its child, plus the arrow, and leaves the game in the
// stove view. A test that needs another view sets uiState itself after this set-up.
class StoveTest : public KitchenScriptTest
{
protected:
    void SetUp() override
    {
        KitchenScriptTest::SetUp();
        // The smoke belongs to the parent and the flame to the child, so a tint set by the flame's
        // script shows on this emitter and not on the flame's own.
        Entity* smokeEntity = Make("Stove");
        smoke = smokeEntity->AddComponent<ParticleEmitter_2>();
        flameEntity = Make("Flame");
        flameEmitter = flameEntity->AddComponent<ParticleEmitter_2>();
        Adopt(smokeEntity, flameEntity);
        flame = AddScript<StoveFlameBehaviour>(flameEntity);
        StoveFlameBehaviour::OnCreate(*flame);
        // Nothing hands this entity to the flame script, so the tag is the link between them. It
        // is made before Lifecycle() so that it exists when the scripts start.
        arrow = Make("Arrow", {"FireBarArrow"});
        arrow->AddComponent<UIRenderer>();
        Lifecycle();
        Game().uiState = "StoveCamera";
    }

    // Writes straight into the shared pad state, and the value holds over any number of frames
    // until the next call.
    void Stick(float x) { InputManager::Instance().gamepad.analog[PadAnalog::LX] = x; }

    void TearDown() override
    {
        // The input manager outlives the test, so a stick left tilted would turn the flame of the
        // next one.
        Stick(0.0f);
        KitchenScriptTest::TearDown();
    }

    // The scene owns the entities and their components; these are plain pointers that dangle once
    // their entity is destroyed and a lifecycle pass has freed it.
    Entity* flameEntity = nullptr;
    StoveFlameBehaviour* flame = nullptr;
    ParticleEmitter_2* flameEmitter = nullptr;
    ParticleEmitter_2* smoke = nullptr;
    Entity* arrow = nullptr;
};

TEST_F(StoveTest, TheStickSetsTheFlameFromOutToFull)
{
    ParticleSettings& s = flameEmitter->settings;
    // A full stick adds 3 to the rate each frame: 16 frames give 347.9, and the 17th would give
    // 350.9 but stops at 350. The limit of 100 frames ends the loop if the rate never gets there.
    s.Emission_Rate = 299.9f;
    arrow->GetComponent<Transform>()->trans_.x = -183.0f;
    Stick(1.0f);
    int frames = 0;
    while (s.Emission_Rate < 350.0f && frames < 100)
    {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    EXPECT_FLOAT_EQ(flame->cookingFactor, 2.0f);
    EXPECT_FLOAT_EQ(arrow->GetComponent<Transform>()->trans_.x, 181.0f);
    EXPECT_TRUE(flameEmitter->isActive);

    // At rest nothing changes.
    Stick(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(s.Emission_Rate, 350.0f);

    struct Case
    {
        float rateBefore;
        float stick;
        bool burning;
        float factor;
    };
    // The border between out and burning lies just above 300. From 303 a full left tilt gives 300,
    // which is out with factor 0. From 297.1 a right tilt gives 300.1, which burns with 1 + (300.1
    // - 299.9) / 50.1, about 1.004. The same sum at 350 gives the full factor of 2.
    const Case cases[] = {{303.0f, -1.0f, false, 0.0f}, {297.1f, 1.0f, true, 1.0f + 0.2f / 50.100006f}};
    for (const Case& c : cases)
    {
        s.Emission_Rate = c.rateBefore;
        Stick(c.stick);
        Frame();
        EXPECT_EQ(flameEmitter->isActive, c.burning) << c.rateBefore;
        EXPECT_NEAR(flame->cookingFactor, c.factor, 1e-4f) << c.rateBefore;
    }

    // Outside the stove view the stick does nothing.
    Game().uiState = "PlayerCamera";
    // The exact comparison below is meant: outside this view the rate must not be written at all,
    // not even by a small amount.
    const float rate = s.Emission_Rate;
    Stick(1.0f);
    Frame();
    EXPECT_EQ(s.Emission_Rate, rate);
}

TEST_F(StoveTest, SmokeDarkensWithTheBurningPieceAndAStaleHandleDropsOnlyItself)
{
    GameController& game = Game();
    Entity* gone = Make("Gone");
    // The handle has to be taken while the entity still lives. After the destroy and the lifecycle
    // pass it refers to nothing, which is the state the pan list is tested with.
    const Handle stale = gone->GetHandle();
    scene->DestroyEntity(stale);
    Lifecycle();
    Entity* piece = Make("Piece");
    FoodBehaviour* food = AddScript<FoodBehaviour>(piece);
    food->perfectCookingDuration = 10.0f;
    food->chaoTahDuration = 20.0f;
    Entity* tableFood = Make("TableFood");
    // The stale handle comes first, so the search has to get past it to reach the burning piece.
    // The other three lists hold a live food that must survive the clean-up.
    game.panFoods = {stale, piece->GetHandle()};
    game.tableFoods = {tableFood->GetHandle()};
    game.choppingFoods = {tableFood->GetHandle()};
    game.bbqFoods = {tableFood->GetHandle()};
    Lifecycle();
    food->cookedTime = 15.0f; // half way from perfect to burnt

    Frame(); // finds the burning piece
    ASSERT_EQ(game.panFoods.size(), 1u);
    EXPECT_EQ(game.tableFoods.size(), 1u);
    EXPECT_EQ(game.choppingFoods.size(), 1u);
    EXPECT_EQ(game.bbqFoods.size(), 1u);
    EXPECT_EQ(flame->burningFood, piece->GetHandle());
    Frame();
    // Brightness falls from 1 at the perfect time to 0 at the burn time: 1 - (15 - 10) / (20 - 10)
    // = 0.5. It is read one frame after the piece was found.
    EXPECT_NEAR(smoke->settings.Tint_Color.x, 0.5f, 1e-5f);
    food->cookedTime = 40.0f;
    Frame();
    // At 40 s the same sum gives 1 - 30 / 10 = -2, so the result has to be held at 0.
    EXPECT_EQ(flame->smokeBrightness, 0.0f);
    food->chaoTahDuration = 5.0f; // a burn time before the perfect time: black at once
    Frame();
    // With the burn time at 5 the plain sum would be 1 - 30 / -5 = 7, which is bright and not
    // black, so this order of times needs its own answer.
    EXPECT_EQ(flame->smokeBrightness, 0.0f);

    // An empty pan must both forget the piece and bring the smoke back to full brightness, or the
    // next food would start under dark smoke.
    game.panFoods.clear();
    Frame();
    EXPECT_EQ(flame->smokeBrightness, 1.0f);
    EXPECT_TRUE(flame->burningFood.IsNull());
}

TEST_F(StoveTest, AStoppingFlameClearsOnlyItsOwnRegistration)
{
    GameController& game = Game();
    // The next level's flame registers before this one stops.
    Entity* next = Make("NextFlame");
    StoveFlameBehaviour* successor = AddScript<StoveFlameBehaviour>(next);
    StoveFlameBehaviour::OnCreate(*successor);
    ASSERT_EQ(game.stoveFlame, next);
    // The old flame goes while the game already points to its successor. Clearing the pointer
    // without comparing it first would leave the new level with no flame.
    scene->DestroyEntity(flameEntity->GetHandle());
    Lifecycle();
    EXPECT_EQ(game.stoveFlame, next);
    scene->DestroyEntity(next->GetHandle());
    Lifecycle();
    EXPECT_EQ(game.stoveFlame, nullptr);
}

TEST_F(StoveTest, ATossLiftsThePanAndSnapsItBack)
{
    Entity* pan = Make("Pan");
    pan->GetComponent<Transform>()->trans_ = Vec3(0.0f, 10.0f, 0.0f);
    // Takes the first child place so that the prompt becomes the pan's second child.
    Adopt(pan, Make("PanChild0"));
    Entity* promptEntity = Make("Prompt");
    BillboardComponent* prompt = promptEntity->AddComponent<BillboardComponent>();
    Adopt(pan, promptEntity);
    FryingPanBehaviour* fryingPan = AddScript<FryingPanBehaviour>(pan);
    fryingPan->topPosition = 20.0f; // above the rest height: the pan goes up first
    Entity* centre = Make("Centre", {"FryingPanCenter"});
    centre->GetComponent<Transform>()->trans_ = Vec3(5.0f, 0.0f, 5.0f);
    Entity* near = Make("Near");
    near->GetComponent<Transform>()->trans_ = Vec3(30.0f, 0.0f, 5.0f);
    near->AddComponent<RigidBodyComponent>();
    FoodBehaviour* nearFood = AddScript<FoodBehaviour>(near);
    Entity* far = Make("Far");
    far->GetComponent<Transform>()->trans_ = Vec3(60.0f, 0.0f, 5.0f);
    far->AddComponent<RigidBodyComponent>();
    AddScript<FoodBehaviour>(far);
    Game().panFoods = {near->GetHandle(), far->GetHandle()};
    Lifecycle();
    // The toss aims at this point, so a food that had not picked it up would make the velocities
    // below meaningless.
    ASSERT_EQ(nearFood->panCenter, Vec3(5.0f, 0.0f, 5.0f));

    fryingPan->TossFood();
    // Puts the toss in its rising state by hand, so the updates below start from a known step.
    fryingPan->tossState = 1;
    // The sideways push is the way back to the centre, 5 - 30 = -25 in x and 5 - 5 = 0 in z, with
    // 180 upwards. The far piece lies 55 from the centre and must stay untouched.
    EXPECT_EQ(near->GetComponent<RigidBodyComponent>()->velocity, Vec3(-25.0f, 180.0f, 0.0f));
    EXPECT_EQ(far->GetComponent<RigidBodyComponent>()->velocity, Vec3(0.0f, 0.0f, 0.0f));

    fryingPan->Update(0.05);
    EXPECT_NEAR(pan->GetComponent<Transform>()->trans_.y, 20.0f, 1e-3f);
    // The pan reached the top in the update before; the change to state 2 is seen only after this
    // further one.
    fryingPan->Update(0.01);
    EXPECT_EQ(fryingPan->tossState, 2);
    // Lets the pan come down until the toss reports state 0, with a limit so that a toss that
    // never ends fails the test and does not hang it.
    for (int i = 0; i < 30 && fryingPan->tossState != 0; ++i)
        fryingPan->Update(0.01);
    fryingPan->Update(0.01);
    // Compared exactly, because the pan must be set to its rest position. A small error left by
    // each toss would add up and let the pan drift.
    EXPECT_EQ(pan->GetComponent<Transform>()->trans_, Vec3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(prompt->m_active);
    Game().uiState = "PlayerCamera";
    fryingPan->Update(0.01);
    EXPECT_FALSE(prompt->m_active);
}

// The stove's and the barbecue's plate buttons over one plate each.
class PlateButtonTest : public KitchenScriptTest
{
protected:
    // Makes a button whose label is its first child, the place LabelOf() reads. The button's
    // ButtonCheck is kept in check, so a second call would replace the first one's. The caller
    // still has to run Lifecycle().
    Entity* Button(const char* plateTag, bool barbecue)
    {
        Entity* button = Make("PlateButton");
        button->AddComponent<UIRenderer>();
        Entity* label = Make("Label");
        label->AddComponent<FontComponent>();
        Adopt(button, label);
        check = AddScript<ButtonCheck>(button);
        if (barbecue)
            AddScript<SpawnFoodOnBBQPrep>(button)->plateTag = plateTag;
        else
            AddScript<SpawnFoodOnStove>(button)->plateTag = plateTag;
        return button;
    }

    std::string LabelOf(Entity* button) { return ChildAt(button, 0)->GetComponent<FontComponent>()->m_text; }
    static Entity* ChildAt(Entity* e, std::size_t i) { return GameDetail::ChildAt(e, i); }

    ButtonCheck* check = nullptr;
};

TEST_F(PlateButtonTest, PlatesShowTheirFoodAndGiveItBackOnY)
{
    GameController& game = Game();
    game.stove = Make("Stove");
    InteriorInventory* stove = AddScript<InteriorInventory>(game.stove);
    game.stationCameras = {"PlayerCamera", "StoveCamera"};
    game.uiState = "StoveCamera";
    KnowTexture("SidePanelButton_DONE.dds", 7);
    KnowTexture("SidePanelButton_GREY.dds", 8);

    Entity* plate = Make("Plate", {"StovePlate1"});
    SpawnPointBehaviour* spot = AddScript<SpawnPointBehaviour>(plate);
    Entity* button = Button("StovePlate1", false);
    Lifecycle();
    check->Selected = true;
    Frame();
    EXPECT_EQ(LabelOf(button), "Empty Plate");
    EXPECT_EQ(button->GetComponent<UIRenderer>()->m_textureName, "SidePanelButton_DONE.dds");
    Press(PadButton::Y);
    Frame(); // Y on an empty plate does nothing
    EXPECT_TRUE(playerInventory->slots.empty());
    EXPECT_EQ(game.uiState, "StoveCamera");

    // Chopped stir-fry onion on the plate, its item in the stove's list.
    Entity* group = Make("Group");
    FoodBehaviour* food = AddScript<FoodBehaviour>(group);
    food->foodItem = ItemOf(2);
    // The item must stand in the stove's list as well as on the plate's food, since giving it back
    // moves it out of that list.
    stove->slots = {ItemOf(2)};
    Lifecycle();
    spot->placedFood = group->GetHandle();
    spot->isEmpty = false;
    Frame();
    EXPECT_EQ(LabelOf(button), "StirFry Chopped Onion");

    // Kept because Y destroys the group: afterwards the raw pointer must not be used, while the
    // handle can still be asked and gives null.
    const Handle groupHandle = group->GetHandle();
    Press(PadButton::Y);
    Frame();
    ASSERT_EQ(playerInventory->slots.size(), 1u);
    EXPECT_EQ(playerInventory->slots[0].Archetype, "OnionPiece");
    EXPECT_TRUE(stove->slots.empty());
    EXPECT_EQ(groupHandle.Get(), nullptr);
    EXPECT_EQ(game.uiState, "PlayerCamera");

    // A plate food without a FoodBehaviour keeps the previous item; giving
    // it back again creates nothing from the empty stove list.
    Entity* odd = Make("Odd");
    // The stove's list is empty by now, so the remembered onion can be shown but not moved, and
    // the player stays at one item.
    spot->placedFood = odd->GetHandle();
    Lifecycle();
    game.uiState = "StoveCamera";
    Press(PadButton::Y);
    Frame();
    EXPECT_EQ(LabelOf(button), "StirFry Chopped Onion");
    EXPECT_EQ(playerInventory->slots.size(), 1u);
    check->Selected = false;
    Frame();
    EXPECT_EQ(button->GetComponent<UIRenderer>()->m_textureName, "SidePanelButton_GREY.dds");
}

TEST_F(PlateButtonTest, MovingAFoodTheSourceLacksCreatesNothing)
{
    Entity* a = Make("A");
    Entity* b = Make("B");
    InteriorInventory* source = AddScript<InteriorInventory>(a);
    InteriorInventory* target = AddScript<InteriorInventory>(b);
    target->maxSlots = 1;
    FoodItem onion = ItemOf(0);
    FoodItem heavyOnion = onion;
    heavyOnion.dimensions[1] = 5.0f; // differs only in its taste values: the same food
    source->slots = {ItemOf(1), onion, onion};
    target->slots = {ItemOf(1)};

    // Only one of the two equal onions may leave, so three items become two and the chicken keeps
    // its place. The target receives the item passed in, with its 5.0, and not the source's own
    // onion.
    source->MoveItem(target, heavyOnion);
    ASSERT_EQ(source->Count(), 2);
    EXPECT_EQ(source->slots[0].FoodBase, Chicken);
    EXPECT_EQ(target->Count(), 2); // a full target still takes it
    EXPECT_EQ(target->slots[1].dimensions[1], 5.0f);

    // The source holds no such item, so the target must stay at two and the log must say why.
    source->MoveItem(target, ItemOf(3));
    EXPECT_EQ(target->Count(), 2);
    const auto log = NewLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Cant find food to remove in inventory"), log.end());
}
} // namespace
