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
