/*
 * Exercises how GameController changes the town as it grows: which tagged scenery is switched on,
 * how the meat shop is resized, which unlock popups are queued, and how progress raises the
 * pending stage. Each test builds tagged entities, sets public fields on the fixture's own
 * controller, calls it and reads fields and components back. Models and tags live in singletons
 * outside that controller, so the teardown removes the models and the table test empties the tag
 * registry between rows.
 */
#include <gtest/gtest.h>
#include <memory>

#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "tests/game/DayFixture.h"

class TownTest : public DayFixture
{
protected:
    void TearDown() override
    {
        DayFixture::TearDown(); // the renderers go before their models
        // Erasing a key that is absent does nothing, so tests that added no model pass through
        // here too.
        GraphicsSystem::Instance().models.erase("Zone4_MeatShop_Lvl2.lmf");
        GraphicsSystem::Instance().models.erase("Zone4_MeatShop_Lvl3.lmf");
    }

    // Both flags start on, so an expected false can only be met by ApplyTownLevel switching the
    // part off.
    Entity* TownEntity(std::initializer_list<const char*> tags)
    {
        Entity* entity = Make(tags);
        entity->AddComponent<ModelRenderer>()->m_active = true;
        entity->AddComponent<ColliderComponent>()->active = true;
        return entity;
    }

    // The map takes ownership of the model. Adding a name again replaces the earlier model.
    static void AddModel(const char* name, Vec3 min, Vec3 max)
    {
        auto model = std::make_unique<Model>();
        model->boundsMin = min;
        model->boundsMax = max;
        GraphicsSystem::Instance().models[name] = std::move(model);
    }

    // GoogleTest builds a new fixture for each test, so unlock lists, popups and the pending stage
    // do not carry over between tests.
    GameController game;
};

struct TownRow
{
    int townLevel;
    // TownLevel1, 2, 2+Persistent, 3, 3+Persistent, 4, 4+Persistent, 5
    bool on[8];
    float meatShopY; // 0: left as the level has it
};

TEST_F(TownTest, EachStageShowsItsSceneryAndKeepsPersistentBuildings)
{
    // An entity is on when its level equals the stage, or when it is Persistent and its level is
    // not above the stage. At stage 4 the plain TownLevel3 entity is off while the Persistent ones
    // of levels 2 and 3 stay on; at stage 1 both TownLevel2 entities are still off.
    const TownRow rows[] = {
        {1, {true, false, false, false, false, false, false, false}, 0.0f},
        {2, {false, true, true, false, false, false, false, false}, 0.0f},
        {3, {false, false, true, true, true, false, false, false}, 425.0f},
        {4, {false, false, true, false, true, true, true, false}, 425.0f},
        {5, {false, false, true, false, true, false, true, true}, 425.0f},
    };
    // The two boxes differ in width, 2 - 0 = 2 and 4 - (-1) = 5, so the shop's x scale tells which
    // model was used.
    AddModel("Zone4_MeatShop_Lvl2.lmf", Vec3{0, 0, 0}, Vec3{2, 3, 4});
    AddModel("Zone4_MeatShop_Lvl3.lmf", Vec3{-1, -1, -1}, Vec3{4, 5, 6});
    for (const TownRow& row : rows)
    {
        // The order must match the columns of TownRow::on, because the checks pair entities[i]
        // with on[i].
        Entity* entities[] = {TownEntity({"TownLevel1"}),
                              TownEntity({"TownLevel2"}),
                              TownEntity({"TownLevel2", "Persistent"}),
                              TownEntity({"TownLevel3"}),
                              TownEntity({"TownLevel3", "Persistent"}),
                              TownEntity({"TownLevel4"}),
                              TownEntity({"TownLevel4", "Persistent"}),
                              TownEntity({"TownLevel5"})};
        Entity* shop = Make({"MeatShop"});
        shop->AddComponent<ModelRenderer>();
        // A start height that no stage sets shows whether the shop was moved: 10 must survive
        // stages 1 and 2.
        shop->GetComponent<Transform>()->trans_.y = 10.0f;

        game.townLevel = row.townLevel;
        game.ApplyTownLevel();
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(entities[i]->GetComponent<ModelRenderer>()->m_active, row.on[i])
                << "stage " << row.townLevel << " entity " << i;
            EXPECT_EQ(entities[i]->GetComponent<ColliderComponent>()->active, row.on[i])
                << "stage " << row.townLevel << " entity " << i;
        }
        const Transform* t = shop->GetComponent<Transform>();
        if (row.meatShopY == 0.0f)
            EXPECT_FLOAT_EQ(t->trans_.y, 10.0f) << row.townLevel;
        else
        {
            EXPECT_FLOAT_EQ(t->trans_.y, row.meatShopY) << row.townLevel;
            // Stage 3 uses the Lvl2 box, stages 4 and 5 the Lvl3 box. The scale is the full width
            // of the box, not half of it.
            const float extent = row.townLevel == 3 ? 2.0f : 5.0f;
            EXPECT_FLOAT_EQ(t->sca_.x, extent) << row.townLevel;
        }
        // The next row makes entities with the same tags again, so the registry is emptied before
        // another stage is applied.
        TagRegistry::Instance().ClearEntities();
    }
}

TEST_F(TownTest, AMissingShopModelLeavesTheBuildingAsItIs)
{
    // No model is added here, so the stage's model cannot be found. Name and scale must both stay
    // as they were, and the failed lookup leaves one log record.
    Entity* shop = Make({"MeatShop"});
    shop->AddComponent<ModelRenderer>()->m_modelName = "Old.lmf";
    game.townLevel = 4;
    game.ApplyTownLevel();
    EXPECT_EQ(shop->GetComponent<ModelRenderer>()->m_modelName, "Old.lmf");
    EXPECT_FLOAT_EQ(shop->GetComponent<Transform>()->sca_.x, 1.0f);
    EXPECT_EQ(LogCount("is not loaded"), 1);
}

TEST_F(TownTest, UnlockPopupsAreQueuedOnlyForNewUnlocks)
{
    // The repeat and the unknown name change neither list: three calls give one recipe and one
    // popup.
    game.UnlockRecipe("GingerFish");
    game.UnlockRecipe("GingerFish");
    game.UnlockRecipe("NoSuchDish");
    EXPECT_EQ(game.UnlockedRecipeList, (std::vector<int>{Recipe("GingerFish")}));
    EXPECT_EQ(game.popupQueue, (std::vector<std::string>{"Unlock_Recipe.dds"}));

    game.popupQueue.clear();
    // The first call unlocks object 0 and two recipes with a popup for each, three in all. The
    // second call finds them unlocked and the count stays 3.
    game.UnlockSkewers();
    EXPECT_TRUE(game.UnlockedObjectList[0]);
    EXPECT_EQ(game.popupQueue,
              (std::vector<std::string>{"Unlock_Cooking.dds", "Unlock_Recipe.dds", "Unlock_Recipe.dds"}));
    game.UnlockSkewers();
    EXPECT_EQ(game.popupQueue.size(), 3u);
    EXPECT_EQ(game.UnlockedRecipeList,
              (std::vector<int>{Recipe("GingerFish"), Recipe("ChickenSkewer"), Recipe("BeefSkewer")}));
}

TEST_F(TownTest, RestorationPlanSetsTheStagesHeartsAndDefersNewsAtNight)
{
    Entity* message = Make({"Message"});
    Entity* text = Make();
    Entity* picture = Make();
    picture->AddComponent<UIRenderer>();
    HierarchyComponent* children = message->AddComponent<HierarchyComponent>();
    children->AddChild(text->GetHandle());
    children->AddChild(picture->GetHandle());

    // Stage 2 brings maxHearts to 4 with one heart popup, while the current 3 hearts are left
    // alone.
    game.pendingTownLevel = 2;
    game.hearts = 3.0f;
    game.ShowRestorationPlan();
    EXPECT_TRUE(game.phoneNotification);
    EXPECT_FALSE(game.phoneNotificationDeferred);
    EXPECT_EQ(game.maxHearts, 4.0f);
    EXPECT_EQ(game.hearts, 3.0f); // refilled on waking
    EXPECT_EQ(game.popupQueue, (std::vector<std::string>{"Unlock_Heart.dds"}));
    EXPECT_EQ(game.ShopLevels[0].Exp, 1u);

    // With the day's summary showing, the news is marked as deferred. Stage 3 brings no further
    // heart, so the queue still holds just the popup from stage 2.
    game.uiState = "EndDaySummary";
    game.pendingTownLevel = 3;
    game.ShowRestorationPlan();
    EXPECT_TRUE(game.phoneNotificationDeferred);
    EXPECT_EQ(game.maxHearts, 4.0f);
    EXPECT_EQ(game.popupQueue.size(), 1u);
}

TEST_F(TownTest, MenuGoalNeedsThreeGoodDishesAndReadsWithoutAddingEntries)
{
    UserRecipe good;
    good.Stars = 3;
    UserRecipe poor;
    poor.Stars = 2;
    game.UserRecipes[Recipe("SFryOnionChicken")] = good;
    game.UserRecipes[Recipe("GingerFish")] = good;
    game.UserRecipes[Recipe("DoubleMeat")] = poor;
    game.pendingTownLevel = 2;
    // Only two of the five slots count: the empty slot, the two-star DoubleMeat and
    // PimbrelDelight, which has no entry in UserRecipes, are passed over. Two is short of three,
    // so the pending stage stays 2.
    game.ShopRecipeList = {Recipe("Empty"), Recipe("SFryOnionChicken"), Recipe("GingerFish"), Recipe("DoubleMeat"),
                           Recipe("PimbrelDelight")};
    game.AwardProgressRecipes();
    EXPECT_EQ(game.pendingTownLevel, 2);
    // Reading a map with operator[] would insert a default entry for a missing key, so the size
    // must still be the 3 set above.
    EXPECT_EQ(game.UserRecipes.size(), 3u); // no entries for free slots or uncooked dishes

    // Slots are counted, not different dishes: one three-star dish in three slots reaches the goal
    // and moves the pending stage from 2 to 3.
    game.ShopRecipeList = {Recipe("SFryOnionChicken"), Recipe("SFryOnionChicken"), Recipe("SFryOnionChicken")};
    game.AwardProgressRecipes();
    EXPECT_EQ(game.pendingTownLevel, 3);
    EXPECT_EQ(game.UnlockedRecipeList, (std::vector<int>{Recipe("SpringOnionGingerChicken"), Recipe("DoubleMeat")}));
    EXPECT_EQ(game.ShopLevels[0].Exp, 1u);
    EXPECT_TRUE(game.phoneNotification);
}
