// The kitchen's recipe shelf, its recipe information page and the fridge.
#include <cctype>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Kitchen/SelectRecipeIngredient.h"
#include "Engine/Scripts/Kitchen/SpawnIngredientsOnIT.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/DishRating.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

namespace
{
// A copy of the entity's child list (destroying a child edits the list).
std::vector<Entity*> Children(Entity* entity)
{
    // Handles that no longer resolve are left out, so an index into this copy can differ from the
    // same index given to ChildAt, which counts the raw list.
    std::vector<Entity*> children;
    for (const Handle& child : ChildrenOf(entity))
        if (Entity* e = child.Get<Entity>())
            children.push_back(e);
    return children;
}

Entity* ChildNamed(Entity* entity, const std::string& name)
{
    // Searches direct children alone, in list order, and the first match wins. A null entity has
    // no children and gives null.
    for (Entity* child : Children(entity))
        if (child->name == name)
            return child;
    return nullptr;
}

Entity* ParentOf(Entity* entity)
{
    HierarchyComponent* hierarchy = ComponentOf<HierarchyComponent>(entity);
    return hierarchy ? hierarchy->GetParent() : nullptr;
}

void SetPictureOf(Entity* entity, const std::string& texture)
{
    SetPicture(ComponentOf<UIRenderer>(entity), texture);
}

void SetText(Entity* entity, const std::string& text)
{
    if (FontComponent* font = ComponentOf<FontComponent>(entity))
        font->m_text = text;
}

void RaiseLocalY(Entity* entity, float by)
{
    if (Transform* transform = entity ? entity->GetComponent<Transform>() : nullptr)
        transform->ltrans_.y += by;
}

// A new entity from the archetype, made the last child of parent.
Entity* AddButton(Entity* parent, const char* archetype)
{
    // The parent and its scene are used unchecked, so callers test the parent first. The parent
    // gets a hierarchy here if it has none.
    const Handle button = Factory::Instance().CreateFromArchetype(archetype, *parent->scene);
    Ensure<HierarchyComponent>(parent)->AddChild(button);
    return button.Get<Entity>();
}

void UpdateWorld(Entity* entity)
{
    // Called after local positions are changed, so that the entity's world transform follows them.
    // The entity must not be null.
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
        hierarchy->UpdateWorldTransform(true);
}

// Destroys every child of the entity (they leave its child list at once).
void DestroyChildren(Entity* entity)
{
    for (Entity* child : Children(entity))
        Destroy(child->GetHandle());
}

void OpenWithScrollSettings(MenuCanvasBehaviour* canvas)
{
    if (!canvas)
        return;
    // The scroll settings are stored under the menu's name before the canvas opens, so they are in
    // place when it does.
    MenuManager::Instance().SetScrollSettings(canvas->menuName, canvas->buttonLimit, canvas->localScrollDistance,
                                              canvas->scrollable, canvas->scrollBarTag, canvas->isRecipeShelfMenu);
    canvas->Open(false);
}

// The labels over the card's best time and rating ("RecipeBest..."): they
// show and hide with the figures.
bool IsBestLabel(const Entity* child)
{
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test: "RecipeBestTime" passes, "RecipeRatingFont" does not.
    return child->name.rfind("RecipeBest", 0) == 0;
}

const char* StarsPicture(int stars)
{
    static const char* const Names[] = {"Stars_One.dds", "Stars_Two.dds", "Stars_Three.dds", "Stars_Four.dds",
                                        "Stars_Five.dds"};
    // Counts outside 1 to 5 give null, and callers must handle that before using the name.
    return stars >= 1 && stars <= 5 ? Names[stars - 1] : nullptr;
}

const Recipe* RecipeAt(int position)
{
    // Positions come from unlock lists and can be -1 or past the end; those give null. The result
    // points into the catalogue and is not a copy.
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    return position >= 0 && position < static_cast<int>(recipes.size()) ? &recipes[static_cast<std::size_t>(position)]
                                                                        : nullptr;
}
} // namespace

std::string FormatBestTime(float seconds)
{
    return DishRating::TimerText(seconds);
}

std::string FoodLabel(const std::string& archetype)
{
    std::string label;
    for (std::size_t i = 0; i < archetype.size(); ++i)
    {
        const char c = archetype[i];
        // A space goes in where a capital follows a small letter: "SpringOnion" becomes "Spring
        // Onion", while a run of capitals stays together. The casts are needed because a negative
        // char is not a valid argument for these functions.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            std::islower(static_cast<unsigned char>(archetype[i - 1])))
            label += ' ';
        label += c;
    }
    return label;
}

void GameController::OnOpenRecipeShelf(const TransitionEvent&)
{
    uiState = "RecipeShelf";
    HidePlayerHUD();
    recipeInfoOpen = false;

    if (Entity* shelf = Tag("RecipeShelfMenu").First())
    {
        // The shelf starts without buttons, since closing it destroys them; one is built here for
        // each unlocked recipe the catalogue holds.
        Ensure<HierarchyComponent>(shelf);
        for (std::size_t i = 0; i < UnlockedRecipeList.size(); ++i)
        {
            const Recipe* recipe = RecipeAt(UnlockedRecipeList[i]);
            if (!recipe)
                continue;
            // The row number is the place in the unlocked list, so a position that is skipped
            // leaves its row empty.
            const float n = static_cast<float>(i);
            Entity* button = AddButton(shelf, "RecipeMenuButton");
            SpawnIngredientsOnIT* script = ScriptOf<SpawnIngredientsOnIT>(button);
            if (script)
            {
                // The script's fields are filled before Start and BuildIngredientLines are called
                // on it, as both run on this recipe.
                script->recipeName = recipe->Name;
                script->recipe = *recipe;
                script->iconTexture = recipe->IconTexture;
                script->recipeIndex = RecipePosition(recipe->Name);
            }
            SetPictureOf(ChildAt(button, 0), recipe->ShelfIconTexture);
            if (script)
                script->Start();
            // The button itself takes the grey variant of the icon its first child shows:
            // "Dish.dds" gives "Dish_GREY.dds".
            SetPictureOf(button, PictureWithSuffix(recipe->ShelfIconTexture, "_GREY.dds"));

            // Rows go down by 0.127 while the children move the other way by 0.762 in their own
            // local space. For row 2 the button moves by -0.254 and its children by +1.524.
            RaiseLocalY(button, -n * 0.127f);
            for (std::size_t c = 0; c < 3; ++c)
                RaiseLocalY(ChildAt(button, c), n * 0.762f);
            if (script)
                script->BuildIngredientLines();
            // The list is read after BuildIngredientLines, so children added by that call are
            // shifted with their row too. The loop starts at 4 because the first three have been
            // moved already and must not move twice.
            const std::vector<Entity*> children = Children(button);
            for (std::size_t c = 4; c < children.size(); ++c)
                RaiseLocalY(children[c], n * 0.762f);
            UpdateWorld(button);
        }
        TagRegistry& tags = TagRegistry::Instance();
        const std::int32_t buttonTag = tags.GetTagIndex("Button");
        // Tagging runs over all the shelf's children once they exist, so the buttons can be found
        // as "Button" before the menu opens.
        for (Entity* child : Children(shelf))
            tags.AddTag(buttonTag, child->GetHandle());

        // The background is the shelf's parent. Without one both calls below do nothing, because
        // the helpers accept null.
        Entity* background = ParentOf(shelf);
        SetUIActive(background, true);
        SetUIActive(ChildNamed(background, "Binder"), true);
        OpenWithScrollSettings(ScriptOf<MenuCanvasBehaviour>(shelf));
    }

    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnOpenRecipeShelf, this);

    if (DaysPassed == 1)
        DialogueSystem::Instance().OpenPending();
}

void GameController::OnCloseRecipeShelf(const TransitionEvent&)
{
    // While cooking is active the shelf was opened over it, so the camera state, play flag and
    // player HUD are left alone.
    if (!cookingActive)
    {
        uiState = "PlayerCamera";
        playEnabled = true;
        ShowPlayerHUD();
    }

    // An open information page is closed first. CloseRecipeInfo opens the shelf again, so it has
    // to run before the shelf's own canvas is closed below.
    if (MenuCanvasBehaviour* page = ScriptOf<MenuCanvasBehaviour>(Tag("RecipeInfo").First()))
        if (MenuManager::Instance().IsMenuOpen(page->menuName))
            CloseRecipeInfo();

    if (recipeInfo)
    {
        if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(recipeInfo))
            canvas->Close();
        SetUIActive(recipeInfo, false);
    }

    if (Entity* shelf = Tag("RecipeShelfMenu").First())
    {
        Entity* background = ParentOf(shelf);
        SetUIActive(background, false);
        // The shelf and the information page are themselves children of the background, so this
        // loop hides them along with the binder and the best-result labels.
        for (Entity* child : Children(background))
        {
            SetUIActive(child, false);
            SetFontActive(child, false);
            if (child->name == "RecipeShelfMenu" || child->name == "RecipeInfo")
                if (Transform* transform = child->GetComponent<Transform>())
                {
                    // Both pages go back to the origin without rotation, so the next opening
                    // starts from the same place.
                    transform->ltrans_ = Vec3{0.0f, 0.0f, 0.0f};
                    transform->lrot_.z = 0.0f;
                }
        }
        if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(shelf))
            canvas->Close();
        // The buttons must go, because OnOpenRecipeShelf adds a full new set each time.
        DestroyChildren(shelf);
    }

    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnCloseRecipeShelf, this);

    if (DaysPassed == 1 && Progression == 8 && cookingActive)
        DialogueSystem::Instance().SetOpen(nullptr, true, 0, 8);
}

void GameController::ShowRecipeInfo(Recipe recipe)
{
    Entity* page = Tag("RecipeInfo").First();
    MenuCanvasBehaviour* pageCanvas = ScriptOf<MenuCanvasBehaviour>(page);
    // A page whose canvas has slideState 1 ignores the request, which keeps a second set of
    // ingredient buttons from being added.
    if (!page || (pageCanvas && pageCanvas->slideState == 1))
        return;
    Ensure<HierarchyComponent>(page);
    const int position = RecipePosition(recipe.Name);
    // The search does not insert, so looking at a recipe never creates a result for it. An unknown
    // recipe has position -1 and counts as not cooked.
    const auto best = UserRecipes.find(position);
    const bool cooked = position >= 0 && best != UserRecipes.end();

    // The best time and rating are siblings of the page, not its children, so they are shown and
    // hidden here and in CloseRecipeInfo and are not destroyed with the buttons.
    for (Entity* child : Children(ParentOf(page)))
    {
        if (IsBestLabel(child))
            SetFontActive(child, true);
        else if (child->name == "RecipeTimingFont")
        {
            SetFontActive(child, true);
            // An unknown recipe shows a bare colon, a cooked one its best time, and one without a
            // result "-:--".
            SetText(child, position < 0 ? "  :" : cooked ? FormatBestTime(best->second.Time) : "-:--");
        }
        else if (child->name == "RecipeRatingFont")
        {
            SetUIActive(child, true);
            const char* stars = cooked ? StarsPicture(best->second.Stars) : "Stars_Zero.dds";
            SetPictureOf(child, stars ? stars : "Stars_Five.dds");
        }
    }

    static const char* const Quality[] = {"RBSR_Stars_One.dds", "RBSR_Stars_Two.dds", "RBSR_Stars_Three.dds",
                                          "RBSR_Stars_Four.dds", "RBSR_Stars_Five.dds"};
    const std::vector<FoodID>& foods = FoodSystemDatabase::FoodIDs();
    for (std::size_t i = 0; i < recipe.Inputs.size(); ++i)
    {
        const int input = recipe.Inputs[i];
        // An input outside the food table gets no button. Its line stays empty, because the height
        // below depends on i.
        if (input < 0 || input >= static_cast<int>(foods.size()))
            continue;
        const FoodID& food = foods[static_cast<std::size_t>(input)];
        Entity* button = AddButton(page, "RecipeIngredientButton");
        // The new button is already in the list, so a size of 1 means it is the first one. Testing
        // i == 0 instead would select nothing when the first input is skipped.
        if (ButtonCheck* check = ScriptOf<ButtonCheck>(button))
            check->Selected = Children(page).size() == 1;
        // Lines are 0.06 apart from 0.28 down, so the third input (i = 2) sits at 0.16.
        if (Transform* transform = button->GetComponent<Transform>())
            transform->ltrans_ = Vec3{0.23f, 0.28f - static_cast<float>(i) * 0.06f, 0.0f};
        UpdateWorld(button);

        Entity* label = ChildAt(button, 0);
        if (label && label->name == "RecipeIngredientButtonFont1")
        {
            SetText(label, food.Archetype == "SpringOnion" ? "S.Onion" : food.Archetype);
            SetUIActive(ChildAt(label, 0), true);
        }

        // The first stocked entry of the same food, in the inventory's own order, supplies the
        // rating and the ingredient. With none in stock the rating stays 1 and the button shows
        // the one-star picture.
        FIDWithRating chosen;
        chosen.Rating = 1;
        for (const auto& [key, count] : Inventory)
            if (key.FID.SameFood(food) && count > 0)
            {
                chosen = key;
                break;
            }
        if (chosen.Rating >= 1 && chosen.Rating <= 5)
            SetPictureOf(button, Quality[chosen.Rating - 1]);
        SetUIActive(button, true);
        if (SelectRecipeIngredient* select = ScriptOf<SelectRecipeIngredient>(button))
        {
            select->recipe = recipe;
            select->ingredient = chosen;
        }
    }

    MenuCanvasBehaviour* shelfCanvas = ScriptOf<MenuCanvasBehaviour>(Tag("RecipeShelfMenu").First());
    if (shelfCanvas)
    {
        MenuManager& menus = MenuManager::Instance();
        // The selection and the first visible row are taken before the page opens, while the menu
        // manager still describes the shelf. A shelf without a record starts at row 0.
        shelfCanvas->rememberedSelection = menus.Selection();
        // The list comes back with the same buttons in view.
        const auto record = menus.menus.find(shelfCanvas->menuName);
        shelfCanvas->scrollStart = record != menus.menus.end() ? record->second.windowStart : 0;
    }
    if (pageCanvas)
        pageCanvas->Open(false);
    if (shelfCanvas)
        shelfCanvas->slideState = 1;
    recipeInfoOpen = true;
}

void GameController::CloseRecipeInfo()
{
    Entity* page = Tag("RecipeInfo").First();
    if (!page)
        return;
    if (page->GetComponent<HierarchyComponent>())
    {
        // Removes the ingredient buttons, which ShowRecipeInfo creates anew for the next recipe.
        DestroyChildren(page);
        for (Entity* child : Children(ParentOf(page)))
        {
            if (child->name == "RecipeTimingFont" || IsBestLabel(child))
                SetFontActive(child, false);
            else if (child->name == "RecipeRatingFont")
                SetUIActive(child, false);
        }
    }
    if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(page))
        canvas->Close();
    // The page is closed before the shelf is opened again. True is passed here, whereas a first
    // opening through OpenWithScrollSettings passes false.
    if (MenuCanvasBehaviour* shelf = ScriptOf<MenuCanvasBehaviour>(Tag("RecipeShelfMenu").First()))
        shelf->Open(true);
}

void GameController::OnOpenFridge(const TransitionEvent&)
{
    uiState = "FridgeMenu";
    HidePlayerHUD();

    if (Entity* fridge = Tag("FridgeMenu").First())
    {
        SetUIActive(fridge, true);
        Ensure<HierarchyComponent>(fridge);
        if (Inventory.empty())
        {
            // An empty inventory still gets one button, which carries the message. Its star
            // picture is made fully transparent and its count text is cleared.
            Entity* button = AddButton(fridge, "FridgeButton");
            UpdateWorld(button);
            SetText(ChildNamed(button, "FridgeButtonFont1"), "Fridge is Empty");
            if (Entity* picture = ChildNamed(button, "FridgeButtonFont2"))
                if (UIRenderer* renderer = picture->GetComponent<UIRenderer>())
                    renderer->m_alpha = 0.0f;
            SetText(ChildNamed(button, "FridgeButtonFont3"), "");
        }
        else
        {
            const std::vector<FoodID>& foods = FoodSystemDatabase::FoodIDs();
            // Counts shown rows, not inventory entries, so a food with count 0 leaves no gap. The
            // third shown row (n = 2) sits 0.24 below the first.
            int n = 0;
            for (const auto& [key, count] : Inventory)
            {
                if (count == 0)
                    continue;
                Entity* button = AddButton(fridge, "FridgeButton");
                RaiseLocalY(button, -static_cast<float>(n) * 0.12f);
                ++n;
                UpdateWorld(button);
                const int food = FoodID::GetIndex(key.FID);
                // A food that is not in the table keeps the label text of the archetype.
                if (food >= 0 && food < static_cast<int>(foods.size()))
                    SetText(ChildNamed(button, "FridgeButtonFont1"), FoodLabel(foods[static_cast<std::size_t>(food)].Archetype));
                if (const char* stars = StarsPicture(key.Rating))
                    SetPictureOf(ChildNamed(button, "FridgeButtonFont2"), stars);
                SetText(ChildNamed(button, "FridgeButtonFont3"), std::to_string(count));
            }
            OpenWithScrollSettings(ScriptOf<MenuCanvasBehaviour>(fridge));
        }
    }

    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnOpenFridge, this);
}

void GameController::OnCloseFridge(const TransitionEvent&)
{
    uiState = "PlayerCamera";
    playEnabled = true;
    ShowPlayerHUD();

    if (Entity* fridge = Tag("FridgeMenu").First())
    {
        SetUIActive(fridge, false);
        // The rows are rebuilt from the inventory on the next opening, so counts are not kept up
        // to date in the old buttons.
        if (fridge->GetComponent<HierarchyComponent>())
            DestroyChildren(fridge);
        if (MenuCanvasBehaviour* canvas = ScriptOf<MenuCanvasBehaviour>(fridge))
            canvas->Close();
    }

    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnCloseFridge, this);
}
