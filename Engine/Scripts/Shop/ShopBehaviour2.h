#pragma once

#include <cstdint>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GamepadState;
struct CEvent;
struct TransitionEvent;

// The town shop counter's zone. With the player's front inside, A fades to
// black and opens the shop screen (its own music); the screen's grid, panels
// and texts belong to the ShopSystem, which this script drives: choose an
// item (1), a quantity (2), confirm (3) and buy; B steps back, and on the
// grid fades back to the town. The stick's single directions move the grid
// and the quantity (the keyboard's stick keys drive them too).
class ShopBehaviour2 : public Script
{
    HW_REFLECTED_SCRIPT(ShopBehaviour2)

public:
    explicit ShopBehaviour2(ScriptComponent* owner);
    ~ShopBehaviour2() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;
    // The "Shop" combo box of the inspector.
    void DrawEditor() override;

    void OnPlayerEnter(const CEvent& event);
    void OnPlayerExit(const CEvent& event);
    void OnTransition(const TransitionEvent& event);

    // Screen state: 0 closed, 1 browsing, 2 purchasing panel, 3 confirmation.
    // The main loop calls it with the current state to show the screen again
    // after a dialogue.
    void SetState(std::uint8_t newState);
    void ShowShopUI(bool on);
    void ShowConfirmUI(bool on);

    // Told when the inspector's combo changes Shop, with the entity and the
    // value before; the editor's undo installs it.
    static inline void (*onShopEdited)(Handle entity, int oldShop) = nullptr;

    // Reflected variables, saved under these names.
    int Shop = -1;

    std::uint8_t state = 0;
    bool panelReady = true;
    bool playerInZone = false;
    Handle playerFront;

    // From the press that opens a shop to the press that closes it; shared by
    // every shop counter (one screen is open at a time).
    static inline bool opening = false;

private:
    bool KnowsShop() const;
    void OpenShop();

    GamepadState* pad = nullptr;
    bool transitionPending = false;
};
