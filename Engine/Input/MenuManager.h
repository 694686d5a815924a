#pragma once
// On-screen menus built from entities: a root whose "Button"-tagged children
// are the buttons, each possibly holding a sub-level of buttons. Open menus
// stack; only the top one reacts. Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Input/InputManager.h"

class HierarchyComponent;

class MenuManager
{
public:
    using ButtonCallback = void (*)(Handle button);

    struct Menu
    {
        ButtonCallback select = &MenuManager::NoCallback;
        ButtonCallback deselect = &MenuManager::NoCallback;
        std::string name;
        Handle root;
        Handle currentParent;
        std::vector<int> indexPath;
        bool open = false;
        bool vertical = true;
        bool scroll = false;
        bool shiftChildren = false;
        int visibleCount = 5;
        float scrollDistance = 0.1f;
        int windowEnd = 0;
        int windowStart = 0;
        bool handlesInput = false;
        // The D-pad (the arrow keys) moves the selection as the stick does;
        // off where the D-pad has a job of its own (the kitchen stations).
        bool dpadMoves = true;
        std::string scrollBarTag;
    };

    static MenuManager& Instance();

    // True while the game holds confirm presses back (a fade or an open
    // dialogue); the game installs it before start-up.
    static inline bool (*confirmHeld)() = nullptr;

    void Init();
    void Shutdown();

    std::string AddMenu(bool vertical, bool handlesInput, Handle root, ButtonCallback select, ButtonCallback deselect);
    void RemoveMenu(const std::string& name);
    void OpenMenu(const std::string& name);
    void CloseMenu(const std::string& name);
    bool IsMenuOpen(const std::string& name) const;
    void SetScrollSettings(const std::string& name, int visibleCount, float scrollDistance, bool scrollEnabled,
                           const std::string& scrollBarTag, bool shiftChildren);
    void ResetScrollWindow(int end, const std::string& name);

    void SelectNext(int n);
    void SelectPrevious(int n);
    void Confirm();
    void Back();

    // Child index of the first button at or after (before) start; the child
    // count when there is none.
    int FindNextButton(HierarchyComponent* hierarchy, int start);
    int FindPreviousButton(HierarchyComponent* hierarchy, int start);

    void OnConfirmButton(const InputManager::InputButtonEvent<2>& event);
    void OnLeftStick(const InputManager::InputAnalogEvent<0>& event);
    // The D-pad steps an input-handling menu one button per press, the way
    // the stick does; Start confirms like A where it does not pause the game
    // (a level without a pause menu: the main menu). So a keyboard player's
    // arrows and Return act in the menus too.
    void OnDPadUp(const InputManager::InputButtonEvent<8>& event);
    void OnDPadDown(const InputManager::InputButtonEvent<9>& event);
    void OnDPadLeft(const InputManager::InputButtonEvent<10>& event);
    void OnDPadRight(const InputManager::InputButtonEvent<11>& event);
    void OnStartButton(const InputManager::InputButtonEvent<13>& event);

    // The top menu, or null when none is open.
    Menu* Top() const { return openMenus.empty() ? nullptr : openMenus.back(); }
    // The selected child index of the top menu's current level, -1 when none.
    int Selection() const;

    std::map<std::string, Menu> menus;
    bool stickLatch = false;
    std::list<Menu*> openMenus;

    static void NoCallback(Handle) {}

private:
    MenuManager() = default;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    Menu& Record(const std::string& name);
    // One step of the top menu's selection: towards the previous button
    // (stick up, or right in a horizontal menu) or the next; scrolls a
    // vertical scrolling menu along.
    void Step(Menu& m, bool towardsPrevious);
    // A D-pad press along the axis `vertical` (up and right are positive).
    void OnDPad(std::uint8_t state, bool vertical, bool positive);
    bool IsButton(Handle child);
    void ScrollForward(Menu& m, HierarchyComponent* parent);
    void ScrollBack(Menu& m, HierarchyComponent* parent);
    void ApplyScroll(Menu& m, HierarchyComponent* parent, float sign);
    void PlayNavigationSound(bool confirm);

    std::int32_t buttonTag = -1;
    int selectUpSound = -1;
    int selectConfirmSound = -1;
    std::uint32_t soundSession = 0; // the audio run the indices belong to
};
