/*
 * Drives a recipe button from the recipe table, the player's stock and the hearts held by the game
 * controller. Start resolves recipeName to a recipe copy and an index; Update and OnMenuConfirm do
 * nothing while that index is negative. Update redraws the state every frame and builds the
 * ingredient lines on the first selection, whereas OnMenuConfirm checks the conditions again
 * before it opens the recipe info.
 */
#include "Engine/Scripts/Kitchen/SpawnIngredientsOnIT.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(SpawnIngredientsOnIT, HW_VARIABLE(recipeName, TypeCode::String, VariableFlags::Shown))

namespace
{
// The children from position 4 on: the ingredient lines.
constexpr std::size_t kFirstLine = 4;

// Does nothing when the child is missing or has no UIRenderer, so callers need not check the
// button's layout.
void SetChildActive(Entity* button, std::size_t i, bool on)
{
    if (UIRenderer* ui = ComponentOf<UIRenderer>(ChildAt(button, i)))
        ui->m_active = on;
}
} // namespace

SpawnIngredientsOnIT::SpawnIngredientsOnIT(ScriptComponent* owner) : Script(owner)
{}

SpawnIngredientsOnIT::~SpawnIngredientsOnIT() = default;

void SpawnIngredientsOnIT::Start()
{
    entity = owner->owner;
    game = &GameController::Instance();
    image = entity->GetComponent<UIRenderer>();
    EventHandler<MenuEvent>::Instance().Subscribe(&SpawnIngredientsOnIT::OnMenuConfirm, this);

    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    const int at = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), recipeName);
    missingText.clear();
    if (at < static_cast<int>(recipes.size()))
    {
        recipe = recipes[static_cast<std::size_t>(at)];
        iconTexture = recipe.IconTexture;
        // The index is found by searching for the recipe itself; it later serves as the key into
        // Recipes and UserRecipes.
        recipeIndex = static_cast<int>(FindRecipe(recipes.begin(), recipes.end(), recipe) - recipes.begin());
    }
    else
        recipeIndex = -1;
    buttonCheck = ScriptOf<ButtonCheck>(entity);
}

void SpawnIngredientsOnIT::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&SpawnIngredientsOnIT::OnMenuConfirm, this);
}

bool SpawnIngredientsOnIT::CanCook()
{
    // Hearts equal to the cost are enough: a recipe costing 2 can be cooked with exactly 2.
    return game->ListMissingIngredients(missingText, recipe) && game->hearts >= recipe.EnergyCost;
}

void SpawnIngredientsOnIT::OnMenuConfirm(const MenuEvent& event)
{
    if (recipeIndex < 0 || event.button != entity->GetHandle())
        return;
    // A function-local static, so the tag name is looked up once for all buttons.
    static const std::int32_t buttonTag = TagRegistry::Instance().GetTagIndex("Button");
    if (!game->ListMissingIngredients(missingText, recipe))
        return;
    if (game->hearts < FoodSystemDatabase::Recipes()[static_cast<std::size_t>(recipeIndex)].EnergyCost)
        return;
    if (!entity->tags.count(buttonTag))
        return;
    game->ShowRecipeInfo(recipe);
}

void SpawnIngredientsOnIT::Update(double)
{
    if (!buttonCheck || recipeIndex < 0)
        return;
    // Cuts the four-character extension so that a state suffix fits in: "Soup.dds" becomes "Soup",
    // then "Soup_DONE.dds" or "Soup_GREY.dds". Shorter names are used whole, because size() - 4 is
    // unsigned and would wrap.
    const std::string base = recipe.ShelfIconTexture.size() >= 4
                                 ? recipe.ShelfIconTexture.substr(0, recipe.ShelfIconTexture.size() - 4)
                                 : recipe.ShelfIconTexture;
    const bool onShelf = game->uiState == "RecipeShelf";
    if (buttonCheck->Selected)
    {
        if (UIRenderer* info = ComponentOf<UIRenderer>(game->recipeInfo))
            info->SetTexture(iconTexture);
        SetChildActive(entity, 0, true);
        if (image)
            image->SetTexture(base + "_DONE.dds");
        BuildIngredientLines();
        ShowIngredientLines(true);
        // This mark and the next are only switched on here; the branch for an unselected button
        // switches them off again.
        if (onShelf && game->hearts < recipe.EnergyCost)
            SetChildActive(entity, 1, true);
        if (onShelf && !game->ListMissingIngredients(missingText, recipe))
            SetChildActive(entity, 2, true);
    }
    else
    {
        for (std::size_t i = 0; i < 3; ++i)
            SetChildActive(entity, i, false);
        ShowIngredientLines(false);
        if (image)
            image->SetTexture(base + "_GREY.dds");
    }
    if (image)
    {
        // A tint factor of 0 leaves the button bright. Anything that cannot be cooked now, or is
        // shown outside the shelf, gets 0.4.
        image->m_tintFactor = onShelf && CanCook() ? 0.0f : 0.4f;
        const bool neverCooked = !game->UserRecipes.count(recipeIndex);
        SetChildActive(entity, 3, onShelf && image->m_active && neverCooked);
    }
}

void SpawnIngredientsOnIT::BuildIngredientLines()
{
    Entity* self = owner->owner;
    HierarchyComponent* hierarchy = self->GetComponent<HierarchyComponent>();
    // Update calls this on every selected frame; a fifth child means that the lines exist already.
    // An empty recipe or a button without a scene has nothing to build or nowhere to put it.
    if ((hierarchy && hierarchy->children.size() > kFirstLine) || recipe.Inputs.empty() || !self->scene)
        return;
    GameController& g = GameController::Instance();
    const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
    // The input's position is also its row, so a skipped input leaves its row blank instead of
    // moving the later lines up.
    for (std::size_t i = 0; i < recipe.Inputs.size(); ++i)
    {
        const int input = recipe.Inputs[i];
        if (input < 0 || input >= static_cast<int>(ids.size()))
            continue;
        const FoodID& food = ids[static_cast<std::size_t>(input)];
        Entity* line = SpawnArchetype("RecipeIngFont", self->scene);
        FontComponent* font = ComponentOf<FontComponent>(line);
        if (!font)
        {
            // A spawned line without a font is of no use and would otherwise stay in the scene.
            Destroy(line ? line->GetHandle() : Handle{});
            continue;
        }
        std::string text = food.Archetype == "SpringOnion" ? "S. Onion" : food.Archetype;
        if (g.HasFood(food, 1))
        {
            // The inventory is keyed by food and rating, so the ratings are added up: two 1-star
            // and three 4-star pieces read "(5/1)".
            int n = 0;
            for (const auto& [key, count] : g.Inventory)
                if (key.FID.SameFood(food))
                    n += count;
            text += " (" + std::to_string(n) + "/1)";
            font->m_color = Vec4(255.0f, 255.0f, 255.0f, 1.0f);
        }
        else
        {
            text += " (0/1)";
            font->m_color = Vec4(255.0f, 0.0f, 0.0f, 1.0f);
        }
        font->m_text = text;
        font->m_active = true;
        // Fetched through Ensure because the pointer may still be null: a button without a
        // HierarchyComponent passes the check at the top.
        hierarchy = Ensure<HierarchyComponent>(self);
        hierarchy->AddChild(line->GetHandle());
        // One line below the other, in the button's scale: 0.36 of the
        // shelf button's height is the card's row pitch.
        if (Transform* t = line->GetComponent<Transform>())
            t->ltrans_.y -= static_cast<float>(i) * 0.36f;
        if (HierarchyComponent* lh = line->GetComponent<HierarchyComponent>())
            lh->UpdateWorldTransform(false);
    }
}

void SpawnIngredientsOnIT::ShowIngredientLines(bool show)
{
    const std::list<Handle>& children = ChildrenOf(owner->owner);
    std::size_t i = 0;
    // The counter goes up for every child, with or without a font, so positions 0 to 3 are passed
    // over and left to SetChildActive.
    for (Handle child : children)
        if (i++ >= kFirstLine)
            if (FontComponent* font = ComponentOf<FontComponent>(EntityOf(child)))
                font->m_active = show;
}
