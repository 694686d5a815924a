// The chopping table's menu and hand, the fridge's buttons, the recipe
// card's rating steps and the chopping burst's colours.
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Kitchen/CTHandBBBehaviour.h"
#include "Engine/Scripts/Kitchen/ChopParticleBehaviour.h"
#include "Engine/Scripts/Kitchen/FridgeButtonBehaviour.h"
#include "Engine/Scripts/Kitchen/SelectRecipeIngredient.h"
#include "Engine/Scripts/Kitchen/SpawnFoodOnTable.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "tests/scripts_kitchen/KitchenScriptFixture.h"

namespace
{
using StationMenusTest = KitchenScriptTest;
using namespace GameTestData;

// The press has to do two things: remove the pieces listed in choppingFoods, and leave exactly one
// new one there. The second Lifecycle lets the scene carry out both before the checks.
TEST_F(StationMenusTest, ATableButtonClearsTheOldWorkAndPutsAFreshPieceOnTheTable)
{
    GameController& game = Game();
    // Kept as a handle because the entity is about to be destroyed; the handle then gives null,
    // where a raw pointer would dangle.
    const Handle old = Make("OldPiece")->GetHandle();
    game.choppingFoods.push_back(old);
    Entity* button = Make("OnionButton");
    AddScript<SpawnFoodOnTable>(button)->foodArchetypeToSpawn = "Onion";
    Lifecycle();
    // The last field names the confirmed button. The script acts only when that is its own entity,
    // which the dispatch for another button further down confirms.
    EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Table", Handle{}, button->GetHandle()});
    Lifecycle();
    EXPECT_EQ(old.Get(), nullptr) << "the earlier work is gone";
    ASSERT_EQ(game.choppingFoods.size(), 1u);
    Entity* piece = game.choppingFoods[0].Get<Entity>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name, "Onion");
    EXPECT_EQ(piece->GetComponent<Transform>()->trans_, Vec3(-200.0f, 113.0f, -440.0f));

    // Another button's confirmation is not this one's.
    EventHandler<MenuEvent>::Instance().Dispatch(MenuEvent{"Table", Handle{}, Make("Other")->GetHandle()});
    EXPECT_EQ(game.choppingFoods.size(), 1u);
    // The count alone would not notice a piece that was cleared and spawned again, so the identity
    // is compared too.
    EXPECT_EQ(game.choppingFoods[0].Get<Entity>(), piece);
}

TEST_F(StationMenusTest, AFridgeButtonShowsItsSelectedPictureWhileSelected)
{
    KnowTexture("FridgeUIButton.dds");
    KnowTexture("FridgeUIButton_Selected.dds");
    Entity* button = Make("FridgeButton");
    UIRenderer* image = button->AddComponent<UIRenderer>();
    ButtonCheck* check = AddScript<ButtonCheck>(button);
    AddScript<FridgeButtonBehaviour>(button);
    Lifecycle();
    // The flag is set directly, without a menu, and read by the script in the next frame. Going
    // back to true shows that the picture can change in both directions more than once.
    for (bool selected : {true, false, true})
    {
        check->Selected = selected;
        Frame();
        EXPECT_EQ(image->m_textureName, selected ? "FridgeUIButton_Selected.dds" : "FridgeUIButton.dds");
    }
}

// Ratings the player does not own are skipped, and the ends do not wrap. Only 2 and 4 are in the
// inventory, so next goes from 1 to 2, then over 3 to 4, and stays there; previous goes back to 2
// and stays, because 1 is not owned.
TEST_F(StationMenusTest, TheCardsRatingStepsToTheNextRatingOwnedEachWay)
{
    for (const char* picture : {"RBSR_Stars_Two.dds", "RBSR_Stars_Four.dds"})
        KnowTexture(picture);
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 2), 1);
    game.AddToInventory(Key(Onion, 4), 3);
    Entity* button = Make("OnionStars");
    UIRenderer* stars = button->AddComponent<UIRenderer>();
    SelectRecipeIngredient* card = AddScript<SelectRecipeIngredient>(button);
    // The card starts on a rating that is not in stock, so the first step has to find an owned
    // one.
    card->ingredient = Key(Onion, 1);
    Lifecycle();
    struct Step
    {
        bool next;
        int rating;
        const char* picture;
    };
    const Step steps[] = {
        {true, 2, "RBSR_Stars_Two.dds"},  {true, 4, "RBSR_Stars_Four.dds"}, {true, 4, "RBSR_Stars_Four.dds"},
        {false, 2, "RBSR_Stars_Two.dds"}, {false, 2, "RBSR_Stars_Two.dds"},
    };
    for (const Step& s : steps)
    {
        if (s.next)
            card->NextRating();
        else
            card->PreviousRating();
        EXPECT_EQ(card->ingredient.Rating, s.rating) << (s.next ? "next" : "previous");
        EXPECT_EQ(stars->m_textureName, s.picture);
    }
}

TEST_F(StationMenusTest, TheChoppingHandsMarkerFollowsTheBladeOnlyWithTheKnifeInTheTablesView)
{
    GameController& game = Game();
    Entity* hand = Make("Hand");
    HandBehaviour* blade = AddScript<HandBehaviour>(hand);
    Entity* marker = Make("Marker");
    BillboardComponent* billboard = marker->AddComponent<BillboardComponent>();
    // The marker is a child of the hand whose blade it follows, and this link is made before the
    // scripts start.
    Adopt(hand, marker);
    AddScript<CTHandBBBehaviour>(marker);
    Lifecycle();
    struct Case
    {
        const char* view;
        HandTool tool;
        bool bladeDown;
        bool shown;
    };
    // The first case meets all three conditions: table view, knife and blade down. Each of the
    // others breaks exactly one, so a condition dropped from the script makes one of them fail.
    const Case cases[] = {
        {"ChoppingTableCamera", HandTools::Knife, true, true},
        {"ChoppingTableCamera", HandTools::Knife, false, false},
        {"ChoppingTableCamera", HandTools::Chopper, true, false},
        {"PlayerCamera", HandTools::Knife, true, false},
    };
    for (const Case& c : cases)
    {
        // Set to the opposite of the expected value, so the script has to write it in this frame;
        // a value left over from the previous case cannot pass.
        billboard->m_active = !c.shown;
        game.uiState = c.view;
        game.choppingTool = c.tool;
        blade->bladeDown = c.bladeDown;
        Frame();
        EXPECT_EQ(billboard->m_active, c.shown) << c.view << " " << int(c.tool) << " " << c.bladeDown;
    }
}

// The first two children keep their own colour and the tint starts at index 2, so the order in
// which emitters are adopted decides which of them change.
TEST_F(StationMenusTest, AChoppingBurstTintsItsEmittersFromTheThirdOn)
{
    Entity* burst = Make("ChopParticle");
    std::vector<ParticleEmitter_2*> emitters;
    for (int i = 0; i < 4; ++i)
    {
        Entity* child = Make("Emitter" + std::to_string(i));
        emitters.push_back(child->AddComponent<ParticleEmitter_2>());
        // White differs from the tint in every channel, so an emitter that was wrongly changed or
        // wrongly skipped shows up.
        emitters.back()->settings.Tint_Color = Vec3(1.0f, 1.0f, 1.0f);
        Adopt(burst, child);
    }
    ChopParticleBehaviour* chop = AddScript<ChopParticleBehaviour>(burst);
    // No Lifecycle runs in this test before the call, so the children must already be adopted at
    // this point.
    chop->SetColor(0.2f, 0.4f, 0.6f);
    for (std::size_t i = 0; i < emitters.size(); ++i)
        EXPECT_EQ(emitters[i]->settings.Tint_Color, i < 2 ? Vec3(1.0f, 1.0f, 1.0f) : Vec3(0.2f, 0.4f, 0.6f)) << i;
}
} // namespace
