// The player's front touching two zones at once, as between the fridge and
// the recipe shelf: the prompt and the confirm key belong to the one nearer
// the front's middle, whatever order the contacts come in, and leaving the
// other one keeps that prompt.
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "tests/scripts_player/PlayerFixture.h"

using FrontZonesTest = PlayerLevelTest;

TEST_F(FrontZonesTest, TheNearerOfTwoTouchedZonesShowsItsPromptAndAnswers)
{
    KnowTexture("AreaName_Fridge.dds", 1);
    KnowTexture("AreaName_RecipeShelf.dds", 2);
    const UIRenderer* prompt = AddSprite("AToEnter")->GetComponent<UIRenderer>();
    AddSprite("XToDrop");
    BuildPlayer(1);
    // The front's middle is at (0, 0, 40): the fridge's box is 20 from it,
    // the shelf's 50.
    Entity* fridge = Add("Fridge", {-50, 0, 40}, {60, 60, 60}, {"Fridge"});
    AddCollider(fridge);
    Entity* shelf = Add("Shelf", {80, 0, 40}, {60, 60, 60}, {"RecipeShelfUI"});
    AddCollider(shelf);
    StartLevel();

    for (const auto& [first, second] : {std::pair{fridge, shelf}, std::pair{shelf, fridge}})
    {
        SCOPED_TRACE(first->name + " first");
        Game().uiState = "PlayerCamera";
        Game().playEnabled = true;
        frontScript->OnCollisionEnter(Touch(first));
        frontScript->OnCollisionEnter(Touch(second));
        frontScript->OnCollisionStay(Touch(first));
        frontScript->OnCollisionStay(Touch(second));
        EXPECT_TRUE(prompt->m_active);
        EXPECT_EQ(prompt->m_textureName, "AreaName_Fridge.dds");

        // Leaving the shelf leaves the fridge's prompt.
        frontScript->OnCollisionExit(Touch(shelf));
        EXPECT_TRUE(prompt->m_active);
        frontScript->OnCollisionEnter(Touch(shelf));

        Press(PadButton::A);
        frontScript->OnCollisionStay(Touch(first));
        frontScript->OnCollisionStay(Touch(second));
        Release(PadButton::A);
        EXPECT_EQ(Game().uiState, "FridgeMenu");

        Game().uiState = "PlayerCamera";
        frontScript->OnCollisionExit(Touch(first));
        frontScript->OnCollisionExit(Touch(second));
        EXPECT_FALSE(prompt->m_active);
    }
}
