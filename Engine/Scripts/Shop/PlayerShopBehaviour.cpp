/*
 * Runs the restaurant's menu board, where the player puts cooked recipes into the slots the shop
 * level has opened. Entering the counter sets menuState to 0 and subscribes to transitions; A sets
 * 1 and asks for a fade, and the transition event then opens the board. Update moves over the
 * slots in state 1 and over the picker of cooked recipes in state 2; 3 means the player has left.
 * B on the board sets 0 and fades again, and that transition hides the board and lets play go on.
 * The chosen menu lives in GameController's ShopRecipeList.
 */
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"

#include <algorithm>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Game/AIPreferences.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlayerShopBehaviour::RegisterVariables(VariableList{}), true);

const char* const kStars[6] = {"Stars_Zero.dds",  "Stars_One.dds",  "Stars_Two.dds",
                               "Stars_Three.dds", "Stars_Four.dds", "Stars_Five.dds"};
const char kLineBreak = '`';
const char* const kSlotCard = "MenuBoard_Slot.dds";
const char* const kLockedCard = "MenuBoard_SlotLocked.dds";

LevelTracker& Restaurant()
{
    return GameController::Instance().ShopLevels[2];
}

// One slot opens per restaurant level, so level 3 gives slots 0 to 2.
int SlotCount()
{
    return static_cast<int>(Restaurant().Level);
}

bool Pressed(const GamepadState* pad, int button)
{
    return pad->buttons[static_cast<std::size_t>(button)] == ButtonState::Pressed;
}

// Writing a text also switches its font on by default, which brings back texts that HideTree or a
// locked card switched off.
void SetText(Entity* e, const std::string& text, bool on = true)
{
    if (FontComponent* font = ComponentOf<FontComponent>(e))
    {
        font->m_text = text;
        font->m_active = on;
    }
}

void SetLocal(Entity* e, int axis, float value)
{
    if (Transform* t = ComponentOf<Transform>(e))
        t->ltrans_[axis] = value;
}

void UpdateWorld(Entity* e)
{
    if (HierarchyComponent* h = ComponentOf<HierarchyComponent>(e))
        h->UpdateWorldTransform(true);
}

// An unknown customer type gives an empty list, which At then reads as zero for every taste.
std::vector<float> Preference(int type)
{
    if (type < 0 || type >= AIPreferences::TypeCount)
        return {};
    return AIPreferences::Instance()[type].preferences.values;
}

float At(const std::vector<float>& v, std::size_t k)
{
    return k < v.size() ? v[k] : 0.0f;
}

// The best attempt at a recipe, without adding one for a recipe never cooked.
const UserRecipe* Cooked(int recipe)
{
    const std::map<int, UserRecipe>& cooked = GameController::Instance().UserRecipes;
    const auto it = cooked.find(recipe);
    return it != cooked.end() ? &it->second : nullptr;
}

// The menu board's picture of a recipe: "MS" and its shelf icon from the
// first '_' ("Shelf_Foo.dds" gives "MS_Foo.dds"; a name without '_' keeps
// all of it).
std::string BoardPicture(const Recipe& r)
{
    const std::size_t underscore = r.ShelfIconTexture.find('_');
    return "MS" + r.ShelfIconTexture.substr(underscore == std::string::npos ? 0 : underscore);
}

// A locked slot wears the locked card; one that opens wears the slot's card
// again (picker entries, never locked, keep their own).
void ShowCard(Entity* slot, bool locked)
{
    UIRenderer* ui = ComponentOf<UIRenderer>(slot);
    if (!ui)
        return;
    if (locked)
        ui->SetTexture(kLockedCard);
    else if (ui->m_textureName == kLockedCard)
        ui->SetTexture(kSlotCard);
    ui->m_active = true;
}

// Steps the button's sprite sheet, when it plays one, by n frames cyclically.
void StepFrame(Handle button, int n)
{
    if (UIRenderer* ui = ComponentOf<UIRenderer>(EntityOf(button)); ui && ui->animation.animation)
        ui->animation.Step(n);
}
} // namespace

PlayerShopBehaviour::PlayerShopBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerShopBehaviour::~PlayerShopBehaviour() = default;

// Registers the board and, when a child named "EditMenu" exists, the picker as a second menu. Both
// share the selection callbacks. Without that child editMenu stays null and the board can be
// viewed but not edited.
void PlayerShopBehaviour::Start()
{
    Entity* self = owner->owner;
    pad = &InputManager::Instance().gamepad;
    MenuManager& menus = MenuManager::Instance();
    boardMenuName = menus.AddMenu(false, false, self->GetHandle(), &PlayerShopBehaviour::OnButtonSelected,
                                  &PlayerShopBehaviour::OnButtonDeselected);
    EventHandler<InteractEvent>::Instance().Subscribe(&PlayerShopBehaviour::OnInteract, this);
    editMenu = Handle{};
    for (Handle child : ChildrenOf(self))
        if (Entity* e = EntityOf(child); e && e->name == "EditMenu")
        {
            editMenu = child;
            break;
        }
    if (!editMenu.IsNull())
        pickerMenuName = menus.AddMenu(false, false, editMenu, &PlayerShopBehaviour::OnButtonSelected,
                                       &PlayerShopBehaviour::OnButtonDeselected);
}

// The handlers are bound to this instance, so they must be gone before it is. The transition
// handler is removed only if still subscribed, since leaving the counter may already have done it.
void PlayerShopBehaviour::Stop()
{
    MenuManager& menus = MenuManager::Instance();
    menus.RemoveMenu(boardMenuName);
    if (!pickerMenuName.empty())
        menus.RemoveMenu(pickerMenuName);
    EventHandler<InteractEvent>::Instance().Unsubscribe(&PlayerShopBehaviour::OnInteract, this);
    if (transitionSubscribed)
        EventHandler<TransitionEvent>::Instance().Unsubscribe(&PlayerShopBehaviour::OnTransition, this);
    transitionSubscribed = false;
}

void PlayerShopBehaviour::OnButtonSelected(Handle button)
{
    // Selecting steps one frame forward and deselecting one back, so a button returns to the frame
    // it started from.
    StepFrame(button, 1);
    if (BtnPulse* pulse = ScriptOf<BtnPulse>(EntityOf(button)))
        pulse->Play(true);
}

void PlayerShopBehaviour::OnButtonDeselected(Handle button)
{
    StepFrame(button, -1);
    if (BtnPulse* pulse = ScriptOf<BtnPulse>(EntityOf(button)))
        pulse->Play(false);
}

// Only shop type 0 belongs to this board. Transitions are heard only between entering and leaving,
// so fades elsewhere in the level do not open or close it.
void PlayerShopBehaviour::OnInteract(const InteractEvent& event)
{
    if (event.shopType != 0)
        return;
    auto& transitions = EventHandler<TransitionEvent>::Instance();
    if (event.entered)
    {
        menuState = 0;
        closeRequested = false;
        transitions.Subscribe(&PlayerShopBehaviour::OnTransition, this);
        transitionSubscribed = true;
    }
    else if (menuState != 0)
        closeRequested = true;
    else
    {
        menuState = 3;
        transitions.Unsubscribe(&PlayerShopBehaviour::OnTransition, this);
        transitionSubscribed = false;
    }
}

Entity* PlayerShopBehaviour::Board() const
{
    return owner->owner;
}

Entity* PlayerShopBehaviour::StatsPanel() const
{
    return ChildAt(Board(), 1);
}

Entity* PlayerShopBehaviour::ComparisonPanel() const
{
    return ChildAt(StatsPanel(), 3);
}

Entity* PlayerShopBehaviour::CommentText() const
{
    return ChildAt(ComparisonPanel(), 0);
}

// The slots start at the board's third child: slot 0 is child 2. Child 1 is the stats panel.
Entity* PlayerShopBehaviour::BoardSlot(int slot) const
{
    return slot >= 0 ? ChildAt(Board(), static_cast<std::size_t>(slot) + 2) : nullptr;
}

int PlayerShopBehaviour::EmptyRecipe() const
{
    return NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "Empty");
}

void PlayerShopBehaviour::Update(double)
{
    // Input stays with an open dialogue, so the same button press does not also act on the board.
    if (DialogueSystem::Instance().isOpen)
        return;
    GameController& game = GameController::Instance();
    if (!MenuManager::Instance().IsMenuOpen(boardMenuName))
    {
        // A only starts the fade here; the menu opens later, in OpenBoard. Setting state 1 at once
        // keeps a second press from asking for another fade in between.
        if (menuState == 0 && !game.fading && Pressed(pad, PadButton::A))
        {
            menuState = 1;
            EventHandler<FadeEvent>::Instance().Dispatch<int>(2);
            game.playEnabled = false;
            // Cleared for each visit, so closing announces only a change made since this opening.
            menuChanged = false;
        }
        return;
    }
    ShowStats(StatsPanel());
    if (menuState == 1)
        UpdateSlotList();
    else if (menuState == 2)
        UpdatePicker();
}

// The slots form two columns and two rows: 0 and 1 above, 2 and 3 below. A step is taken only onto
// an open slot.
void PlayerShopBehaviour::UpdateSlotList()
{
    const int v = selectedSlot;
    const int count = SlotCount();
    int d = v;
    if (v % 2 == 1 && Pressed(pad, PadButton::LXn))
        d = v - 1;
    else if (v % 2 == 0 && v + 1 < count && Pressed(pad, PadButton::LXp))
        d = v + 1;
    if (v >= 2 && Pressed(pad, PadButton::LYp))
        d -= 2;
    else if (v < 2 && d + 2 < count && Pressed(pad, PadButton::LYn))
        d += 2;
    MenuManager& menus = MenuManager::Instance();
    if (d != v)
    {
        if (d < v)
            menus.SelectPrevious(v - d);
        else
            menus.SelectNext(d - v);
        selectedSlot = d;
    }

    int type = customerType;
    // R1 and L1 walk the customer types 0 to 4 in a ring: 4 goes on to 0, and 0 back to 4.
    if (Pressed(pad, PadButton::R1))
        type = type == 4 ? 0 : type + 1;
    if (Pressed(pad, PadButton::L1))
        type = type == 0 ? 4 : type - 1;
    const bool typeChanged = type != customerType;
    if (typeChanged)
    {
        ShowPreference(type, ComparisonPanel());
        customerType = type;
    }
    // The comment depends on both the customer type and the slot, so a change of either redraws
    // it.
    if (typeChanged || d != v)
        ShowTasteComment(customerType, selectedSlot, CommentText());

    GameController& game = GameController::Instance();
    if (Pressed(pad, PadButton::A))
    {
        // Without a picker there is nothing to choose from.
        Entity* picker = EntityOf(editMenu);
        if (!picker)
            return;
        menuState = 2;
        pickerCursor = 0;
        if (UIRenderer* ui = picker->GetComponent<UIRenderer>())
            ui->m_active = true;
        // The list is rebuilt at each opening because the menu may have changed. Recipes already
        // on the menu are left out, so the picker does not offer them a second time.
        pickerRecipes.clear();
        const std::vector<int>& menu = game.ShopRecipeList;
        std::size_t i = 0;
        for (const auto& [recipe, result] : game.UserRecipes)
        {
            if (std::find(menu.begin(), menu.end(), recipe) != menu.end())
                continue;
            // Picker child k and pickerRecipes[k] must describe the same recipe, since
            // UpdatePicker turns the cursor straight into an index. Both advance together here.
            ShowRecipeSlot(recipe, ChildAt(picker, i++));
            pickerRecipes.push_back(recipe);
        }
        // The entry after the last recipe is "Empty" and clears the slot; it has no element in
        // pickerRecipes.
        ShowEmptySlot(ChildAt(picker, i));
        menus.Confirm();
        menus.OpenMenu(pickerMenuName);
    }
    else if (Pressed(pad, PadButton::B) && !game.fading)
    {
        // The menu closes at once, but the board stays visible until the transition calls
        // CloseBoard with state 0.
        menus.CloseMenu(boardMenuName);
        menuState = 0;
        EventHandler<FadeEvent>::Instance().Dispatch<int>(2);
    }
}

// The picker is a grid of four columns and up to four rows. Cursor positions 0 to n - 1 are
// recipes, and n is the "Empty" entry.
void PlayerShopBehaviour::UpdatePicker()
{
    const int p = pickerCursor;
    const int n = static_cast<int>(pickerRecipes.size());
    const int column = p % 4;
    const int row = p / 4;
    int moved = p;
    if (Pressed(pad, PadButton::LXn) && column != 0)
        moved -= 1;
    if (Pressed(pad, PadButton::LXp) && column != 3 && p < n)
        moved += 1;
    if (Pressed(pad, PadButton::LYp) && row != 0)
        moved -= 4;
    // With n = 5, down from 1 reaches 5, the "Empty" entry, while down from 2 would reach 6 and is
    // refused.
    if (Pressed(pad, PadButton::LYn) && row != 3 && p + 4 <= n)
        moved += 4;
    MenuManager& menus = MenuManager::Instance();
    if (moved != p)
    {
        if (moved < p)
            menus.SelectPrevious(p - moved);
        else
            menus.SelectNext(moved - p);
        pickerCursor = moved;
    }

    GameController& game = GameController::Instance();
    const int empty = EmptyRecipe();
    if (Pressed(pad, PadButton::A))
    {
        std::vector<int>& menu = game.ShopRecipeList;
        // A menu shorter than the chosen slot is filled up with "Empty" first. A menu of one
        // recipe with slot 2 chosen grows to three entries, and then entry 2 is written.
        if (selectedSlot >= static_cast<int>(menu.size()))
            menu.resize(static_cast<std::size_t>(selectedSlot) + 1, empty);
        const int cursor = pickerCursor;
        if (cursor < n)
        {
            const int recipe = pickerRecipes[static_cast<std::size_t>(cursor)];
            ShowRecipeSlot(recipe, BoardSlot(selectedSlot));
            menu[static_cast<std::size_t>(selectedSlot)] = recipe;
            menuChanged = true;
            static const int added = AudioManager::Instance().GetSoundIndex("Audio_AddToShop.wav");
            PlayOnce(added, 0.8f, 4);
        }
        else
        {
            ShowEmptySlot(BoardSlot(selectedSlot));
            menu[static_cast<std::size_t>(selectedSlot)] = empty;
        }
        // The slot number is the same but its dish is new, so UpdateSlotList would not notice that
        // the comment needs redrawing.
        ShowTasteComment(customerType, selectedSlot, CommentText());
        menuState = 1;
        HideTree(EntityOf(editMenu));
        menus.Back();
    }
    else if (Pressed(pad, PadButton::B))
    {
        menuState = 1;
        HideTree(EntityOf(editMenu));
        menus.Back();
        menus.CloseMenu(pickerMenuName);
    }
}

// The state set before the fade tells which way it leads. A transition during state 2, with the
// picker open, changes nothing.
void PlayerShopBehaviour::OnTransition(const TransitionEvent&)
{
    if (DialogueSystem::Instance().isOpen)
        return;
    if (menuState == 1)
        OpenBoard();
    else if (menuState == 0)
        CloseBoard();
}

void PlayerShopBehaviour::OpenBoard()
{
    Entity* board = Board();
    MenuManager::Instance().OpenMenu(boardMenuName);
    selectedSlot = 0;
    // A further transition in state 1 runs this method again; the flag keeps the prompts from
    // being hidden twice before CloseBoard restores them.
    if (!boardShown)
        prompts.Hide();
    boardShown = true;
    if (UIRenderer* ui = board->GetComponent<UIRenderer>())
        ui->m_active = true;
    ShowStats(StatsPanel());
    ShowPreference(customerType, ComparisonPanel());
    ShowTasteComment(customerType, 0, CommentText());

    const std::vector<int>& menu = GameController::Instance().ShopRecipeList;
    const int level = SlotCount();
    for (int i = 0; i < level; ++i)
    {
        if (i < static_cast<int>(menu.size()))
            ShowRecipeSlot(menu[static_cast<std::size_t>(i)], BoardSlot(i));
        else
            ShowEmptySlot(BoardSlot(i));
    }
    // The remaining slot children are locked; the picker is not a slot.
    const std::list<Handle>& children = ChildrenOf(board);
    // Locked cards count upwards from the next level. At level 3, children 0 to 4 are skipped, and
    // child 5 reads "Unlock at Level 4".
    int unlockAt = level + 1;
    int index = 0;
    for (Handle child : children)
    {
        if (index++ < level + 2 || child == editMenu)
            continue;
        ShowLockedSlot("Unlock at Level " + std::to_string(unlockAt++), EntityOf(child));
    }

    DialogueSystem& dialogue = DialogueSystem::Instance();
    // A dialogue that was asked for earlier waits until the board is visible. The flag is cleared
    // first so that it opens once.
    if (dialogue.pendingOpen)
    {
        dialogue.pendingOpen = false;
        dialogue.SetOpen(dialogue.requester, true, dialogue.pendingCategory, dialogue.pendingSequence);
    }
}

void PlayerShopBehaviour::CloseBoard()
{
    auto& transitions = EventHandler<TransitionEvent>::Instance();
    // The player left while the board was in use; the unsubscribing that OnInteract put off
    // happens now.
    if (closeRequested)
    {
        transitions.Unsubscribe(&PlayerShopBehaviour::OnTransition, this);
        transitionSubscribed = false;
        menuState = 3;
        closeRequested = false;
    }
    // Another screen's fade while the player stands at the counter is not
    // the board closing: play stays as that screen left it.
    if (!boardShown)
        return;
    boardShown = false;
    HideTree(Board());
    prompts.Restore();
    GameController::Instance().playEnabled = true;
    if (menuChanged)
        EventHandler<ChefEvent>::Instance().Dispatch();
    CheckMilestone();
}

// Checked on each closing of the board. Town level 2 hands out recipes; level 4 moves to 5 once
// two menu entries have at least 4 stars and the money is 1600 or more.
void PlayerShopBehaviour::CheckMilestone()
{
    GameController& game = GameController::Instance();
    if (game.pendingTownLevel == 2)
    {
        game.AwardProgressRecipes();
        return;
    }
    if (game.pendingTownLevel != 4)
        return;
    // Counted from what was cooked: a slot never cooked (or "Empty") counts
    // nothing and adds no record.
    int rated = 0;
    for (int recipe : game.ShopRecipeList)
        if (const UserRecipe* best = Cooked(recipe); best && best->Stars >= 4)
            ++rated;
    if (rated >= 2 && game.Money >= 1600 && game.pendingTownLevel < 5)
        game.pendingTownLevel = 5;
}

void PlayerShopBehaviour::ShowStats(Entity* panel)
{
    const LevelTracker& restaurant = Restaurant();
    SetText(ChildAt(panel, 0), "Level: " + std::to_string(restaurant.Level));
    std::string exp = "Exp: " + std::to_string(restaurant.Exp);
    // The top level has no next threshold to show.
    const std::size_t next = restaurant.Level >= 1 ? restaurant.Level - 1 : 0;
    if (restaurant.thresholds && next < restaurant.thresholds->size())
        exp += " / " + std::to_string((*restaurant.thresholds)[next]);
    SetText(ChildAt(panel, 1), exp);
    SetText(ChildAt(panel, 2), "Profit: $" + std::to_string(GameController::Instance().todayEarnings));
}

void PlayerShopBehaviour::ShowPreference(int type, Entity* panel)
{
    if (UIRenderer* ui = ComponentOf<UIRenderer>(panel))
    {
        if (ui->animation.animation)
            ui->animation.SetFrame(type);
        ui->m_active = true;
    }
    const std::vector<float> preference = Preference(type);
    for (std::size_t k = 0; k < 3; ++k)
    {
        Entity* bar = ChildAt(panel, k + 1);
        // Maps a taste of 0 to 1 onto the bar's local x from -0.23 to 0.45; 0.5 lands at 0.11.
        SetLocal(bar, 0, At(preference, k) * 0.68f - 0.23f);
        SetUIActive(bar, true);
    }
    UpdateWorld(panel);
}

// Names the taste with the largest gap between wish and dish, comparing squares so that the sign
// does not matter. A wish of 0.8 against 0.3 sugar gives 0.5, squared 0.25, and "More Sugar!" if
// no other gap is larger. Equal gaps keep the earlier taste.
std::string PlayerShopBehaviour::TasteComment(const std::vector<float>& preference, const std::vector<float>& dish)
{
    static const char* const kTastes[3] = {"Sugar!", "Salt!", "Spice!"};
    int best = -1;
    float bestSquare = 0.0f;
    float bestDifference = 0.0f;
    for (std::size_t k = 0; k < 3; ++k)
    {
        const float d = At(preference, k) - At(dish, k);
        if (d * d > bestSquare)
        {
            best = static_cast<int>(k);
            bestSquare = d * d;
            bestDifference = d;
        }
    }
    // Gaps up to about 0.32 either way, whose square is at most 0.1, count as a match.
    if (best < 0 || bestSquare <= 0.1f)
        return std::string("Just") + kLineBreak + "Nice!";
    return std::string(bestDifference > 0.0f ? "More " : "Less ") + kLineBreak + kTastes[best];
}

void PlayerShopBehaviour::ShowTasteComment(int type, int slot, Entity* text)
{
    const std::vector<int>& menu = GameController::Instance().ShopRecipeList;
    const UserRecipe* dish =
        slot >= 0 && slot < static_cast<int>(menu.size()) ? Cooked(menu[static_cast<std::size_t>(slot)]) : nullptr;
    // An unfilled slot and a recipe without a cooked result both end here.
    if (!dish)
        SetText(text, std::string("No ") + kLineBreak + "Food?");
    else
        SetText(text, TasteComment(Preference(type), dish->FinalStats.values));
}

// Fills a card by child position: 0 picture, 1 stars, 2 name, 3 price, 4 to 6 the taste bars.
// Board slots and picker entries share this layout. An index outside the recipe list leaves the
// card as it was.
void PlayerShopBehaviour::ShowRecipeSlot(int recipe, Entity* slot)
{
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    if (!slot || recipe < 0 || recipe >= static_cast<int>(recipes.size()))
        return;
    const Recipe& r = recipes[static_cast<std::size_t>(recipe)];
    if (r.Name == "Empty")
    {
        ShowEmptySlot(slot);
        return;
    }
    // A recipe without a result is drawn from a default one, so drawing does not add a record to
    // UserRecipes.
    const UserRecipe none;
    const UserRecipe* cooked = Cooked(recipe);
    const UserRecipe& result = cooked ? *cooked : none;
    ShowCard(slot, false);
    ShowImage(ChildAt(slot, 0), BoardPicture(r));
    // The clamp keeps the index inside the six star pictures.
    ShowImage(ChildAt(slot, 1), kStars[std::clamp(result.Stars, 0, 5)]);
    SetText(ChildAt(slot, 2), r.DisplayName);
    SetText(ChildAt(slot, 3), "$" + std::to_string(result.Price));
    for (std::size_t k = 0; k < 3; ++k)
    {
        Entity* bar = ChildAt(slot, k + 4);
        // Along the card's track, 0.13 to 0.46 of the slot across from its middle.
        SetLocal(bar, 0, At(result.FinalStats.values, k) * 0.33f + 0.13f);
        SetUIActive(bar, true);
    }
    UpdateWorld(slot);
}

void PlayerShopBehaviour::ShowEmptySlot(Entity* slot)
{
    if (!slot)
        return;
    ShowCard(slot, false);
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    const int empty = EmptyRecipe();
    ShowImage(ChildAt(slot, 0), empty < static_cast<int>(recipes.size())
                                    ? BoardPicture(recipes[static_cast<std::size_t>(empty)])
                                    : std::string("MS_LockBox.dds"));
    SetUIActive(ChildAt(slot, 1), false);
    SetText(ChildAt(slot, 2), "Empty");
    SetText(ChildAt(slot, 3), "-");
    UpdateWorld(slot);
    // Hides the bars a recipe may have left on this card; ShowRecipeSlot switches them on again.
    for (std::size_t k = 4; k < 7; ++k)
        SetUIActive(ChildAt(slot, k), false);
}

void PlayerShopBehaviour::ShowLockedSlot(const std::string& text, Entity* slot)
{
    if (!slot)
        return;
    ShowCard(slot, true);
    ShowImage(ChildAt(slot, 0), "MS_LockBox.dds");
    SetUIActive(ChildAt(slot, 1), false);
    SetText(ChildAt(slot, 2), text);
    SetFontActive(ChildAt(slot, 3), false);
    UpdateWorld(slot);
    for (std::size_t k = 4; k < 7; ++k)
        SetUIActive(ChildAt(slot, k), false);
}

void PlayerShopBehaviour::ShowImage(Entity* entity, const std::string& texture)
{
    if (UIRenderer* ui = ComponentOf<UIRenderer>(entity))
    {
        ui->SetTexture(texture);
        ui->m_active = true;
    }
}

// Switches off images and texts through the whole subtree but leaves the entities alive. Nothing
// switches the tree back on as a whole: the Show methods reactivate each part they draw.
void PlayerShopBehaviour::HideTree(Entity* entity)
{
    if (!entity)
        return;
    if (UIRenderer* ui = entity->GetComponent<UIRenderer>())
        ui->m_active = false;
    if (FontComponent* font = entity->GetComponent<FontComponent>())
        font->m_active = false;
    for (Handle child : ChildrenOf(entity))
        HideTree(EntityOf(child));
}
