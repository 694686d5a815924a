// Unlocks, the restoration plan and the town stages of the exterior.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

int RecipePosition(const std::string& name)
{
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    // Names must match exactly, and the first match wins. The -1 for an unknown name is relied on:
    // AddUnlocked refuses it and ShowRecipeInfo treats it as never cooked.
    for (std::size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

namespace
{
// Appends the position once; true when it was new.
bool AddUnlocked(std::vector<int>& list, int position)
{
    // Unknown recipes (-1) and ones already in the list both give false, so callers show no popup
    // for them.
    if (position < 0 || std::find(list.begin(), list.end(), position) != list.end())
        return false;
    list.push_back(position);
    return true;
}

void SetTownEntity(Entity* entity, bool on)
{
    // Model and collider switch together, so a hidden building does not block the player and a
    // visible one is solid again.
    if (ModelRenderer* model = entity->GetComponent<ModelRenderer>())
        model->m_active = on;
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
        collider->active = on;
}

enum class Switch
{
    On,
    Off,
    // Entities that also carry the "Persistent" tag are left as they are. They are not switched
    // on, so they keep the state an earlier stage gave them.
    OffUnlessPersistent
};

void SwitchStage(int stage, Switch how)
{
    const std::int32_t persistent = TagRegistry::Instance().GetTagIndex("Persistent");
    // Stage 3 becomes the tag "TownLevel3".
    const std::string name = "TownLevel" + std::to_string(stage);
    for (Entity* entity : GameDetail::Tag(name.c_str()).All())
    {
        if (how == Switch::OffUnlessPersistent && entity->tags.count(persistent))
            continue;
        SetTownEntity(entity, how == Switch::On);
    }
}

void SetMeatShopModel(const std::string& model)
{
    // Without the model the building would vanish: it keeps the one it has.
    if (!GraphicsSystem::Instance().FindModel(model))
    {
        HW_LOG("Town stage model " + model + " is not loaded; the meat shop keeps its model");
        return;
    }
    for (Entity* shop : GameDetail::Tag("MeatShop").All())
    {
        ModelRenderer* renderer = shop->GetComponent<ModelRenderer>();
        if (!renderer)
            continue;
        renderer->SetModel(model);
        Transform* transform = shop->GetComponent<Transform>();
        if (!transform)
            continue;
        // The size is read after SetModel, so the scale fits the new model and not the one it
        // replaced.
        transform->sca_ = renderer->GetModelSize();
        transform->trans_.y = 425.0f;
    }
}
} // namespace

void GameController::UnlockRecipe(std::string recipeName)
{
    if (AddUnlocked(UnlockedRecipeList, RecipePosition(recipeName)))
        popupQueue.push_back("Unlock_Recipe.dds");
}

void GameController::UnlockSkewers()
{
    // The cooking popup is queued the first time alone, so calling this again adds nothing to the
    // queue.
    if (!UnlockedObjectList[0])
    {
        UnlockedObjectList[0] = true;
        popupQueue.push_back("Unlock_Cooking.dds");
    }
    // A popup only for a recipe that was not unlocked yet.
    UnlockRecipe("ChickenSkewer");
    UnlockRecipe("BeefSkewer");
}

void GameController::ShowRestorationPlan()
{
    struct Stage
    {
        const char* plan;
        float hearts;
        bool heartUnlock;
    };
    static const Stage Stages[] = {{"RestorationPlan_1.dds", 3.0f, false},
                                   {"RestorationPlan_2.dds", 4.0f, true},
                                   {"RestorationPlan_3.dds", 4.0f, false},
                                   {"RestorationPlan_4.dds", 5.0f, true},
                                   {"RestorationPlan_5.dds", 5.0f, false}};

    phoneNotification = true;
    Entity* picture = GameDetail::ChildAt(GameDetail::Tag("Message").First(), 1);
    // During the summary the notification is also marked as deferred, so that OnWakeUp raises it
    // again the next morning.
    if (uiState == "EndDaySummary")
        phoneNotificationDeferred = true;
    // Keeps the table index within 0 to 4. The phone flags above are set even when no plan belongs
    // to the level.
    if (pendingTownLevel < 1 || pendingTownLevel > 5)
        return;
    const Stage& stage = Stages[pendingTownLevel - 1];
    GameDetail::SetPicture(GameDetail::ComponentOf<UIRenderer>(picture), stage.plan);
    // Sets the maximum; the current hearts are filled up to it in OnWakeUp. Level 2 gives 4
    // hearts, the heart popup and shop experience, while level 3 keeps 4 hearts and adds neither.
    maxHearts = stage.hearts;
    if (stage.heartUnlock)
    {
        popupQueue.push_back("Unlock_Heart.dds");
        ShopLevels[0].AddExp();
    }
}

void GameController::AwardProgressRecipes()
{
    const int freeSlot = RecipePosition("Empty");
    int count = 0;
    for (int position : ShopRecipeList)
    {
        // Read only: a free slot or an uncooked recipe is not given an entry.
        if (position == freeSlot)
            continue;
        const auto found = UserRecipes.find(position);
        // Recipes without a result or with fewer than three stars do not count. Three that pass
        // are needed for the award below.
        if (found == UserRecipes.end() || found->second.Stars < 3)
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(found->second.Rating));
        HW_LOG(text);
        ++count;
    }
    if (count < 3)
        return;
    // Must be raised before ShowRestorationPlan, which picks the plan by this value. Going from 1
    // to 2 gives shop experience twice: once for the heart stage and once below. The town itself
    // follows later, one stage per OnWakeUp.
    pendingTownLevel = std::min(pendingTownLevel + 1, 5);
    UnlockRecipe("SpringOnionGingerChicken");
    UnlockRecipe("DoubleMeat");
    ShowRestorationPlan();
    ShopLevels[0].AddExp();
}

void GameController::ApplyTownLevel()
{
    // Sets all five stages for the current level, so the result does not depend on which level was
    // applied before, except for persistent entities. A level outside 1 to 5 changes nothing.
    switch (townLevel)
    {
    case 1:
        SwitchStage(1, Switch::On);
        for (int s : {2, 3, 4, 5})
            SwitchStage(s, Switch::Off);
        break;
    case 2:
        SwitchStage(2, Switch::On);
        for (int s : {1, 3, 4, 5})
            SwitchStage(s, Switch::Off);
        break;
    case 3:
        SwitchStage(1, Switch::Off);
        // From level 3 on, persistent parts of stage 2 and later stay standing when their stage is
        // passed. Stage 1 is switched off completely.
        SwitchStage(2, Switch::OffUnlessPersistent);
        SwitchStage(3, Switch::On);
        SwitchStage(4, Switch::Off);
        SwitchStage(5, Switch::Off);
        SetMeatShopModel("Zone4_MeatShop_Lvl2.lmf");
        break;
    case 4:
        SwitchStage(1, Switch::Off);
        SwitchStage(2, Switch::OffUnlessPersistent);
        SwitchStage(3, Switch::OffUnlessPersistent);
        SwitchStage(4, Switch::On);
        SwitchStage(5, Switch::Off);
        SetMeatShopModel("Zone4_MeatShop_Lvl3.lmf");
        break;
    case 5:
        SwitchStage(1, Switch::Off);
        for (int s : {2, 3, 4})
            SwitchStage(s, Switch::OffUnlessPersistent);
        SwitchStage(5, Switch::On);
        // Level 5 uses the same shop model as level 4; it is set again so that a level applied
        // directly still shows it.
        SetMeatShopModel("Zone4_MeatShop_Lvl3.lmf");
        break;
    default:
        break;
    }
}
