/*
 * Lets the player pick which owned rating of an ingredient goes into a dish, and turns the picks
 * of all sibling buttons into one started recipe. Update handles the stick and redraws the count,
 * while OnMenuEvent gathers the siblings through the common parent. The stock itself lives in the
 * game controller, so each button reads its count from there again instead of keeping one.
 */
#include "Engine/Scripts/Kitchen/SelectRecipeIngredient.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (SelectRecipeIngredient::RegisterVariables(VariableList{}), true);

const char* const kStars[5] = {"RBSR_Stars_One.dds", "RBSR_Stars_Two.dds", "RBSR_Stars_Three.dds",
                               "RBSR_Stars_Four.dds", "RBSR_Stars_Five.dds"};
} // namespace

SelectRecipeIngredient::SelectRecipeIngredient(ScriptComponent* owner) : Script(owner)
{
    ingredient.Rating = 1;
}

SelectRecipeIngredient::~SelectRecipeIngredient() = default;

void SelectRecipeIngredient::Start()
{
    entity = owner->owner;
    pad = &InputManager::Instance().gamepad;
    EventHandler<MenuEvent>::Instance().Subscribe(&SelectRecipeIngredient::OnMenuEvent, this);
    starsImage = entity->GetComponent<UIRenderer>();
    buttonCheck = ScriptOf<ButtonCheck>(entity);
    framePulse = ScriptOf<BtnPulse>(ChildAt(ChildAt(entity, 0), 0));
    RefreshCount();
}

void SelectRecipeIngredient::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&SelectRecipeIngredient::OnMenuEvent, this);
}

void SelectRecipeIngredient::Update(double)
{
    if (!buttonCheck)
        return;
    UIRenderer* frame = ComponentOf<UIRenderer>(ChildAt(ChildAt(entity, 0), 0));
    if (buttonCheck->Selected)
    {
        if (frame)
            frame->SetTexture("RBSR_Button.dds");
        if (pad->buttons[PadButton::LXp] == ButtonState::Pressed)
            NextRating();
        else if (pad->buttons[PadButton::LXn] == ButtonState::Pressed)
            PreviousRating();
        RefreshCount();
        if (framePulse)
            framePulse->Play(true);
    }
    else
    {
        if (frame)
            frame->SetTexture("RBSR_Button_Grey.dds");
        if (framePulse)
            framePulse->Play(false);
    }
}

// Walks from the current rating in one direction and stops at the first rating with at least one
// piece in stock. From 2 stars with only 4-star pieces above, a step up tries 3, skips it and
// lands on 4. If nothing is owned that way, the rating and the stars stay as they were.
void SelectRecipeIngredient::StepRating(int direction)
{
    GameController& game = GameController::Instance();
    for (int r = ingredient.Rating + direction; r >= 1 && r <= 5; r += direction)
    {
        FIDWithRating key = ingredient;
        key.Rating = r;
        if (!game.HasInInventory(key, 1))
            continue;
        ingredient.Rating = r;
        // The loop bounds keep r within 1 to 5, so the index stays within the five textures.
        if (starsImage)
            starsImage->SetTexture(kStars[r - 1]);
        return;
    }
}

void SelectRecipeIngredient::NextRating()
{
    StepRating(1);
}

void SelectRecipeIngredient::PreviousRating()
{
    StepRating(-1);
}

void SelectRecipeIngredient::RefreshCount()
{
    FontComponent* text = ComponentOf<FontComponent>(ChildAt(owner->owner, 1));
    if (!text)
        return;
    // Looking does not add entries: the saved stock lists only food owned.
    const std::map<FIDWithRating, int>& inventory = GameController::Instance().Inventory;
    const auto it = inventory.find(ingredient);
    text->m_text = std::to_string(it != inventory.end() ? it->second : 0);
}

void SelectRecipeIngredient::OnMenuEvent(const MenuEvent& event)
{
    // Every ingredient button subscribes to the same event. Only the one that was confirmed goes
    // on, so the card's ingredients are taken once and not once per button.
    if (event.button != owner->owner->GetHandle())
        return;
    const HierarchyComponent* h = owner->owner->GetComponent<HierarchyComponent>();
    Entity* panel = h ? h->GetParent() : nullptr;
    std::vector<SelectRecipeIngredient*> buttons;
    for (Handle child : ChildrenOf(panel))
        if (SelectRecipeIngredient* button = ScriptOf<SelectRecipeIngredient>(EntityOf(child)))
            buttons.push_back(button);
    // Without siblings to collect, this button stands alone; the list must not be empty because
    // the penalty below divides by its size.
    if (buttons.empty())
        buttons.push_back(this);

    GameController& game = GameController::Instance();
    std::vector<FIDWithRating> chosen;
    float sum = 0.0f;
    for (const SelectRecipeIngredient* button : buttons)
    {
        chosen.push_back(button->ingredient);
        sum += static_cast<float>(button->ingredient.Rating) / 5.0f;
    }
    game.currentDish.Ingredients = chosen;
    // One minus the average share of five stars. Ratings 5 and 3 give 1.0 + 0.6 = 1.6, an average
    // of 0.8 and a penalty of 0.2; all fives give 0, all ones 0.8.
    game.ingredientPenalty = 1.0f - sum / static_cast<float>(chosen.size());
    for (const FIDWithRating& key : chosen)
        game.TakeFromInventory(key, 1);
    // Runs after the stock was reduced, so that siblings sharing a food show the new count as
    // well.
    for (SelectRecipeIngredient* button : buttons)
        button->RefreshCount();
    // A copy: starting the recipe may close the card and destroy this button.
    const Recipe toStart = recipe;
    game.StartRecipe(toStart);
}
