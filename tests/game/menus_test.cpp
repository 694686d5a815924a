/*
 * Builds small menu archetypes as XML, opens and closes the recipe shelf, fridge and recipe
 * information page through a GameController, and compares the buttons created under each canvas
 * with expected positions, texts and script fields. The fixture writes the archetype files and
 * loads them into the shared Factory before each test, then puts the Factory's earlier lists back.
 * Tests find a button's parts by child index, so the order of names given to each archetype
 * matters. Two plain tests check the food label and best time formatting without the fixture.
 */
#include <gtest/gtest.h>

#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Kitchen/SelectRecipeIngredient.h"
#include "Engine/Scripts/Kitchen/SpawnIngredientsOnIT.h"
#include "tests/game/DayFixture.h"

namespace
{
// An archetype whose root carries a UI picture and the scripts, with
// children of the given names, each with a picture and a text.
std::string Archetype(const std::string& name, const std::vector<std::string>& children, const std::string& scripts)
{
    // Two strings grow together: the root's list of child IDs and the child entities themselves.
    // Both must use the same ID for a child, or the hierarchy would name an entity that the
    // document does not hold.
    std::string list, entities;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        // The root has EntityID 1, so child IDs start at 2: five children get 2 to 6.
        const std::string id = std::to_string(i + 2);
        list += "<C" + std::to_string(i) + " ChildID=\"" + id + "\" />";
        entities += "<" + children[i] + " EntityID=\"" + id + "\" Name=\"" + children[i] + "\" ArchetypeID=\"" + name +
                    "\"><Tags /><ComponentList><Transform><trans_ x=\"0\" y=\"3\" z=\"0\" "
                    "/></Transform><HierarchyComponent><ParentID ParentID=\"1\" /><ChildrenList Count=\"0\" />"
                    "</HierarchyComponent><UIRenderer /><FontComponent /></ComponentList></" +
                    children[i] + ">";
    }
    // The root stands at y 2 and its children at y 3. The tests rely on these numbers: an unmoved
    // button has local y 2, and an unmoved child has local y 3 - 2 = 1.
    return "<?xml version=\"1.0\"?><Archetype><" + name + " EntityID=\"1\" Name=\"" + name + "\" ArchetypeID=\"" +
           name +
           "\"><Tags /><ComponentList><Transform><trans_ x=\"0\" y=\"2\" z=\"0\" /></Transform>"
           "<HierarchyComponent><ParentID ParentID=\"0\" /><ChildrenList Count=\"" +
           std::to_string(children.size()) + "\">" + list +
           "</ChildrenList></HierarchyComponent><UIRenderer /><ScriptComponent>" + scripts +
           "</ScriptComponent></ComponentList><ChildrenEntities>" + entities + "</ChildrenEntities></" + name +
           "></Archetype>";
}

// The entity must have a Transform; there is no null check.
float LocalY(Entity* e)
{
    return e->GetComponent<Transform>()->ltrans_.y;
}

std::string TextOf(Entity* e)
{
    return e ? e->GetComponent<FontComponent>()->m_text : "<none>";
}

// Keeps the order of the hierarchy's list, which the tests index into. Handles that no longer
// resolve to an entity are skipped, and an entity without a hierarchy gives an empty list.
std::vector<Entity*> ChildrenOf(Entity* e)
{
    std::vector<Entity*> out;
    if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
        for (const Handle& c : h->children)
            if (Entity* child = c.Get<Entity>())
                out.push_back(child);
    return out;
}
} // namespace

class MenusTest : public DayFixture
{
protected:
    void SetUp() override
    {
        DayFixture::SetUp();
        // The static initialiser runs RegisterAll once per process, however many tests use the
        // fixture.
        static bool registered = (ScriptRegistry::RegisterAll(), true);
        (void)registered;
        // The order fixes the indexes used by the shelf test: "Fixed" is child 3 and "Label" is
        // child 4.
        WriteFile(
            "Data/Archetypes/RecipeMenuButton.xml",
            Archetype("RecipeMenuButton", {"Icon", "Name", "Price", "Fixed", "Label"}, "<SpawnIngredientsOnIT />"));
        WriteFile("Data/Archetypes/RecipeIngredientButton.xml",
                  Archetype("RecipeIngredientButton", {"RecipeIngredientButtonFont1"},
                            "<ButtonCheck /><SelectRecipeIngredient />"));
        WriteFile("Data/Archetypes/FridgeButton.xml",
                  Archetype("FridgeButton", {"FridgeButtonFont1", "FridgeButtonFont2", "FridgeButtonFont3"}, ""));
        // The archetypes other tests loaded come back afterwards.
        Factory& factory = Factory::Instance();
        // Saved before LoadArchetypes changes the shared Factory. The copied map shares ownership
        // of the documents, so they stay alive until TearDown.
        savedNames = factory.archetypeNames;
        savedDocuments = factory.archetypeDocuments;
        factory.LoadArchetypes();
    }

    void TearDown() override
    {
        Factory& factory = Factory::Instance();
        factory.archetypeNames = savedNames;
        factory.archetypeDocuments = savedDocuments;
        DayFixture::TearDown();
    }

    std::vector<std::string> savedNames;
    std::map<std::string, std::shared_ptr<XMLHandle>> savedDocuments;

    // A menu canvas entity carrying the tag, under a background parent.
    Entity* Canvas(const char* tag, Entity* background)
    {
        Entity* canvas = Make({tag});
        canvas->AddComponent<Transform>();
        canvas->AddComponent<UIRenderer>()->m_active = false;
        canvas->AddComponent<ScriptComponent>()->AddScript("MenuCanvasBehaviour");
        // This is also what gives the background its HierarchyComponent; the information page test
        // later adds a second child through it.
        if (background)
            background->AddComponent<HierarchyComponent>()->AddChild(canvas->GetHandle());
        return canvas;
    }

    static MenuCanvasBehaviour* CanvasScript(Entity* e)
    {
        return e->GetComponent<ScriptComponent>()->GetScript<MenuCanvasBehaviour>();
    }

    GameController game;
};

TEST_F(MenusTest, ShelfLaysOutOneButtonPerUnlockedRecipe)
{
    Entity* background = Make();
    background->AddComponent<UIRenderer>()->m_active = false;
    Entity* shelf = Canvas("RecipeShelfMenu", background);
    // The list holds recipe indexes; Recipe(name) looks up the index for a name.
    game.UnlockedRecipeList = {Recipe("SFryOnionChicken"), Recipe("GingerFish"), Recipe("DoubleMeat")};

    game.OnOpenRecipeShelf(TransitionEvent{});
    EXPECT_EQ(game.uiState, "RecipeShelf");
    EXPECT_TRUE(background->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(CanvasScript(shelf)->slideState, 1);
    const std::vector<Entity*> buttons = ChildrenOf(shelf);
    ASSERT_EQ(buttons.size(), 3u);
    const std::int32_t buttonTag = TagRegistry::Instance().GetTagIndex("Button");
    for (std::size_t i = 0; i < 3; ++i)
    {
        const float n = static_cast<float>(i);
        Entity* b = buttons[i];
        // Each button sits 0.127 below the one before: 2.0, 1.873, 1.746.
        EXPECT_NEAR(LocalY(b), 2.0f - n * 0.127f, 1e-5f) << i;
        const std::vector<Entity*> parts = ChildrenOf(b);
        ASSERT_EQ(parts.size(), 5u);
        // These children move up 0.762 per button, giving 1.0, 1.762 and 2.524, while child 3
        // keeps its archetype position.
        for (std::size_t c : {0u, 1u, 2u, 4u})
            EXPECT_NEAR(LocalY(parts[c]), 1.0f + n * 0.762f, 1e-5f) << i << " child " << c;
        EXPECT_FLOAT_EQ(LocalY(parts[3]), 1.0f);
        // The archetype's Tags element is empty, so the tag must have been added while the shelf
        // was opened.
        EXPECT_EQ(b->tags.count(buttonTag), 1u);
        SpawnIngredientsOnIT* script = b->GetComponent<ScriptComponent>()->GetScript<SpawnIngredientsOnIT>();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->recipeIndex, game.UnlockedRecipeList[i]);
        EXPECT_EQ(script->recipeName, FoodSystemDatabase::Recipes()[game.UnlockedRecipeList[i]].Name);
    }

    game.OnCloseRecipeShelf(TransitionEvent{});
    EXPECT_EQ(game.uiState, "PlayerCamera");
    EXPECT_TRUE(ChildrenOf(shelf).empty());
    EXPECT_FALSE(background->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(CanvasScript(shelf)->isOpen);
}

TEST_F(MenusTest, FridgeListsTheStockOrSaysItIsEmpty)
{
    Entity* fridge = Canvas("FridgeMenu", nullptr);
    MenuCanvasBehaviour* canvas = CanvasScript(fridge);

    game.OnOpenFridge(TransitionEvent{});
    std::vector<Entity*> buttons = ChildrenOf(fridge);
    ASSERT_EQ(buttons.size(), 1u);
    // With no inventory entries at all, a single button carries the notice in its first child.
    EXPECT_EQ(TextOf(ChildrenOf(buttons[0])[0]), "Fridge is Empty");
    EXPECT_EQ(ChildrenOf(buttons[0])[1]->GetComponent<UIRenderer>()->m_alpha, 0.0f);
    EXPECT_EQ(canvas->slideState, 0); // not opened
    game.OnCloseFridge(TransitionEvent{});
    EXPECT_TRUE(ChildrenOf(fridge).empty());

    // Set back by hand, so the 1 expected below comes from this opening.
    canvas->slideState = 0;
    // An entry with count 0 still makes the inventory non-empty: no notice appears, and no button
    // for it either.
    game.Inventory[Key(0, 1)] = 0;
    game.OnOpenFridge(TransitionEvent{});
    EXPECT_TRUE(ChildrenOf(fridge).empty());
    EXPECT_EQ(canvas->slideState, 1); // opened, with nothing in it
    game.OnCloseFridge(TransitionEvent{});

    // The zero entry from above is still present, so three entries give two buttons.
    game.Inventory[Key(1, 3)] = 4;
    game.Inventory[Key(2, 5)] = 2;
    game.OnOpenFridge(TransitionEvent{});
    buttons = ChildrenOf(fridge);
    ASSERT_EQ(buttons.size(), 2u);
    // Inventory order: by food base first (Sliced Onion is an onion); the
    // archetype's words stand apart.
    EXPECT_EQ(TextOf(ChildrenOf(buttons[0])[0]), "Sliced Onion");
    EXPECT_EQ(TextOf(ChildrenOf(buttons[0])[2]), "2");
    EXPECT_EQ(TextOf(ChildrenOf(buttons[1])[0]), "Chicken");
    EXPECT_EQ(TextOf(ChildrenOf(buttons[1])[2]), "4");
    EXPECT_NEAR(LocalY(buttons[1]), 2.0f - 0.12f, 1e-5f);
    EXPECT_EQ(game.uiState, "FridgeMenu");
}

struct TimeCase
{
    float seconds;
    const char* text;
};

// A space goes between "Spring" and "Onion", but the run of capitals in "BBQ" stays whole, and
// empty input stays empty.
TEST(FridgeText, FoodLabelsSetTheArchetypesWordsApart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Onion", "Onion"}, {"SpringOnion", "Spring Onion"}, {"BBQ", "BBQ"}, {"", ""}};
    for (const auto& [archetype, label] : cases)
        EXPECT_EQ(FoodLabel(archetype), label) << archetype;
}

TEST(RecipeInfoText, BestTimes)
{
    // Fractions are cut off, not rounded: 59.99 stays 0:59. Seconds are padded to two digits, so
    // 125.5 is two minutes and 5.5 seconds, shown as 2:05.
    const TimeCase cases[] = {{12.45f, "0:12"}, {59.99f, "0:59"}, {60.0f, "1:00"}, {125.5f, "2:05"}, {7.0f, "0:07"}};
    for (const TimeCase& c : cases)
        EXPECT_EQ(FormatBestTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MenusTest, InformationPageShowsTheBestResultAndOneButtonPerIngredient)
{
    Entity* background = Make();
    Entity* shelf = Canvas("RecipeShelfMenu", background);
    Entity* frame = Make();
    Entity* page = Canvas("RecipeInfo", frame);
    Entity* timing = Make();
    timing->name = "RecipeTimingFont";
    // Starts inactive, so the later check proves that showing the page switched it on.
    timing->AddComponent<FontComponent>()->m_active = false;
    frame->GetComponent<HierarchyComponent>()->AddChild(timing->GetHandle());
    FoodSystemDatabase::FoodIDs()[2].Archetype = "SpringOnion";

    ::Recipe recipe = FoodSystemDatabase::Recipes()[static_cast<std::size_t>(Recipe("GingerFish"))];
    // Button i stands for input i, and the 0 in third place still gets a button.
    recipe.Inputs = {1, 2, 0, 3};
    // Food 1 with rating 4 is the only stock, which is why the first button's ingredient is
    // expected to have rating 4.
    game.Inventory[Key(1, 4)] = 1;
    game.ShowRecipeInfo(recipe);
    EXPECT_EQ(TextOf(timing), "-:--") << "never cooked: no best time";
    EXPECT_TRUE(timing->GetComponent<FontComponent>()->m_active);
    const std::vector<Entity*> buttons = ChildrenOf(page);
    ASSERT_EQ(buttons.size(), 4u);
    // Steps of 0.06 down from 0.28; the archetype's own y of 2 is replaced.
    const float ys[] = {0.28f, 0.22f, 0.16f, 0.10f};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(LocalY(buttons[i]), ys[i], 1e-5f) << i;
        EXPECT_EQ(buttons[i]->GetComponent<ScriptComponent>()->GetScript<ButtonCheck>()->Selected, i == 0) << i;
    }
    // This page shortens the first word, where FoodLabel would give "Spring Onion".
    EXPECT_EQ(TextOf(ChildrenOf(buttons[1])[0]), "S.Onion");
    const SelectRecipeIngredient* first =
        buttons[0]->GetComponent<ScriptComponent>()->GetScript<SelectRecipeIngredient>();
    EXPECT_EQ(first->ingredient.Rating, 4);
    EXPECT_EQ(first->recipe.Name, "GingerFish");
    EXPECT_TRUE(game.recipeInfoOpen);
    EXPECT_EQ(CanvasScript(shelf)->slideState, 1);

    // While the page still slides nothing more is added.
    game.ShowRecipeInfo(recipe);
    EXPECT_EQ(ChildrenOf(page).size(), 4u);

    game.CloseRecipeInfo();
    EXPECT_TRUE(ChildrenOf(page).empty());
    EXPECT_FALSE(timing->GetComponent<FontComponent>()->m_active);

    UserRecipe best;
    // Just under ten seconds, so rounding would show 0:10 instead of the expected 0:09.
    best.Time = 9.999f;
    best.Stars = 4;
    game.UserRecipes[Recipe("GingerFish")] = best;
    // Puts the page at rest by hand; while it counts as sliding, ShowRecipeInfo adds nothing.
    CanvasScript(page)->slideState = 0;
    game.ShowRecipeInfo(recipe);
    EXPECT_EQ(TextOf(timing), "0:09");
}
