#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Scripts/HUD/PromptRow.h"

class Entity;
class GamepadState;
struct InteractEvent;
struct TransitionEvent;

// The restaurant's menu board. In the counter's zone (InteractEvent of shop
// type 0) A fades to black and opens it: the restaurant's statistics, one
// slot per restaurant level with the dish on sale, locked slots, and a panel
// comparing a customer type's taste with the selected dish. A on a slot
// opens the picker ("EditMenu") of cooked recipes not on the menu, plus
// "Empty"; B goes back, and on the slot list fades back to the game, where
// closing checks the stage 4 to 5 milestone.
//
// Board layout by child index: 1 statistics panel (texts 0 to 2, comparison
// panel 3 with the comment text 0 and taste bars 1 to 3), 2.. slots (icon 0,
// stars 1, name 2, price 3, taste bars 4 to 6); picker entries are slots too.
// A slot names its dish as a player reads it (the recipe's DisplayName); an
// empty slot shows the "Empty" recipe's bare plate, a locked one the lock on
// a grey card ("MenuBoard_SlotLocked.dds"), so empty never reads as locked.
class PlayerShopBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerShopBehaviour)

public:
    explicit PlayerShopBehaviour(ScriptComponent* owner);
    ~PlayerShopBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnInteract(const InteractEvent& event);
    void OnTransition(const TransitionEvent& event);
    // Menu callbacks: step the button's sprite sheet and switch its pulse.
    static void OnButtonSelected(Handle button);
    static void OnButtonDeselected(Handle button);

    void ShowStats(Entity* panel);
    void ShowPreference(int type, Entity* panel);
    void ShowTasteComment(int type, int slot, Entity* text);
    void ShowRecipeSlot(int recipe, Entity* slot);
    void ShowEmptySlot(Entity* slot);
    void ShowLockedSlot(const std::string& text, Entity* slot);
    static void HideTree(Entity* entity);
    static void ShowImage(Entity* entity, const std::string& texture);

    // The comment on a dish's taste values for a customer's preference.
    static std::string TasteComment(const std::vector<float>& preference, const std::vector<float>& dish);

    Handle editMenu;
    std::uint8_t menuState = 3; // 3 outside the zone, 0 board closed, 1 slot list, 2 picker
    int selectedSlot = 0;
    int pickerCursor = 0;
    std::vector<int> pickerRecipes;
    std::string boardMenuName;
    std::string pickerMenuName;
    int customerType = 0;
    bool closeRequested = false;
    bool menuChanged = false;

private:
    void UpdateSlotList();
    void UpdatePicker();
    void OpenBoard();
    void CloseBoard();
    void CheckMilestone();
    Entity* Board() const;
    Entity* StatsPanel() const;
    Entity* ComparisonPanel() const;
    Entity* CommentText() const;
    Entity* BoardSlot(int slot) const;
    int EmptyRecipe() const;

    GamepadState* pad = nullptr;
    bool transitionSubscribed = false;
    bool boardShown = false; // opened since the last close: the next transition closes it
    PromptRow prompts;       // the counter's prompt and the others, hidden while the board is open
};
