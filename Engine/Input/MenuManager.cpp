/*
 * Keeps a record for each menu under its root entity's name, together with a list of the open
 * ones, and turns input events into selection changes on the menu Top returns. A menu is walked as
 * an entity tree: currentParent is the level being shown and indexPath holds the chosen child
 * index of each level, so its last entry always refers to currentParent's children. Confirm goes a
 * level down or fires the button, and Back goes up or closes. The menu's select and deselect
 * callbacks are told of each move. Scrolling shifts the children and a window of visible indices
 * together.
 */
#include "Engine/Input/MenuManager.h"

#include <algorithm>
#include <iterator>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"

namespace
{
constexpr float kGrandchildShift = 0.763f;

Entity* EntityOf(Handle h)
{
    return h.Get<Entity>();
}

// A null result is fine for the helpers below: ChildCount then gives 0 and ChildAt a null handle,
// so callers need no check of their own.
HierarchyComponent* HierarchyOf(Handle h)
{
    Entity* e = EntityOf(h);
    return e ? e->GetComponent<HierarchyComponent>() : nullptr;
}

int ChildCount(const HierarchyComponent* h)
{
    return h ? static_cast<int>(h->children.size()) : 0;
}

// Any index outside the list gives a null handle, so a stale selection doesn't read past the end.
Handle ChildAt(const HierarchyComponent* h, int i)
{
    if (!h || i < 0 || i >= ChildCount(h))
        return Handle{};
    return *std::next(h->children.begin(), i);
}
} // namespace

MenuManager& MenuManager::Instance()
{
    static MenuManager instance;
    return instance;
}

// Subscribes to confirm (2), the left stick (0), the D-pad (8 to 11) and Start (13). Shutdown must
// list the same pairs, so a handler added here needs its line there as well.
void MenuManager::Init()
{
    using ButtonRegistry = EventHandler<InputManager::InputButtonEvent<2>>;
    using StickRegistry = EventHandler<InputManager::InputAnalogEvent<0>>;
    ButtonRegistry::Instance().Subscribe(&MenuManager::OnConfirmButton, this);
    StickRegistry::Instance().Subscribe(&MenuManager::OnLeftStick, this);
    EventHandler<InputManager::InputButtonEvent<8>>::Instance().Subscribe(&MenuManager::OnDPadUp, this);
    EventHandler<InputManager::InputButtonEvent<9>>::Instance().Subscribe(&MenuManager::OnDPadDown, this);
    EventHandler<InputManager::InputButtonEvent<10>>::Instance().Subscribe(&MenuManager::OnDPadLeft, this);
    EventHandler<InputManager::InputButtonEvent<11>>::Instance().Subscribe(&MenuManager::OnDPadRight, this);
    EventHandler<InputManager::InputButtonEvent<13>>::Instance().Subscribe(&MenuManager::OnStartButton, this);
}

void MenuManager::Shutdown()
{
    using ButtonRegistry = EventHandler<InputManager::InputButtonEvent<2>>;
    using StickRegistry = EventHandler<InputManager::InputAnalogEvent<0>>;
    ButtonRegistry::Instance().Unsubscribe(&MenuManager::OnConfirmButton, this);
    StickRegistry::Instance().Unsubscribe(&MenuManager::OnLeftStick, this);
    EventHandler<InputManager::InputButtonEvent<8>>::Instance().Unsubscribe(&MenuManager::OnDPadUp, this);
    EventHandler<InputManager::InputButtonEvent<9>>::Instance().Unsubscribe(&MenuManager::OnDPadDown, this);
    EventHandler<InputManager::InputButtonEvent<10>>::Instance().Unsubscribe(&MenuManager::OnDPadLeft, this);
    EventHandler<InputManager::InputButtonEvent<11>>::Instance().Unsubscribe(&MenuManager::OnDPadRight, this);
    EventHandler<InputManager::InputButtonEvent<13>>::Instance().Unsubscribe(&MenuManager::OnStartButton, this);
}

// Creates the record when it is missing, so scroll settings may be given before AddMenu. Such a
// record has no root yet, which is how AddMenu knows it still has to be completed.
MenuManager::Menu& MenuManager::Record(const std::string& name)
{
    Menu& m = menus[name];
    m.name = name;
    return m;
}

bool MenuManager::IsButton(Handle child)
{
    // An index outside the tag range means the tag has not been found yet, so it is looked up
    // again.
    if (buttonTag < 0 || buttonTag >= TagRegistry::TagCount)
    {
        // Kept once found; before the tag table is loaded there is nothing to keep.
        const std::int32_t tag = TagRegistry::Instance().GetTagIndex("Button");
        if (tag >= TagRegistry::TagCount)
            return false;
        buttonTag = tag;
    }
    Entity* e = EntityOf(child);
    return e && e->tags.count(buttonTag) != 0;
}

// Gives the first tagged child at or after start, or the child count when there is none. Callers
// compare with that count, not with -1.
int MenuManager::FindNextButton(HierarchyComponent* hierarchy, int start)
{
    const int count = ChildCount(hierarchy);
    // The unsigned comparison catches negative starts as well: -1 becomes a huge number. It also
    // covers an empty list, where 0 >= 0 returns 0.
    if (static_cast<unsigned>(start) >= static_cast<unsigned>(count))
        return count;
    for (int i = start; i < count; ++i)
        if (IsButton(ChildAt(hierarchy, i)))
            return i;
    return count;
}

// Searches downwards but also reports "none" as the child count. From child 0 the caller passes -1
// and gets the count back, so the selection doesn't wrap round.
int MenuManager::FindPreviousButton(HierarchyComponent* hierarchy, int start)
{
    const int count = ChildCount(hierarchy);
    if (static_cast<unsigned>(start) >= static_cast<unsigned>(count))
        return count;
    for (int i = start; i >= 0; --i)
        if (IsButton(ChildAt(hierarchy, i)))
            return i;
    return count;
}

// The returned name is the key for the other calls. Two roots of the same name share one record,
// and the first to register keeps it.
std::string MenuManager::AddMenu(bool vertical, bool handlesInput, Handle root, ButtonCallback select,
                                 ButtonCallback deselect)
{
    Entity* rootEntity = EntityOf(root);
    const std::string name = rootEntity ? rootEntity->name : std::string();
    auto it = menus.find(name);
    if (it != menus.end() && !it->second.root.IsNull())
        return name; // registered already: unchanged

    // A record made earlier by the scroll settings has no root yet: it is
    // completed here and keeps those settings.
    Menu& m = it != menus.end() ? it->second : Record(name);
    m.name = name;
    m.vertical = vertical;
    m.handlesInput = handlesInput;
    m.root = root;
    m.currentParent = root;
    // A missing callback is replaced here, so the rest of the code calls select and deselect
    // without testing them.
    m.select = select ? select : &MenuManager::NoCallback;
    m.deselect = deselect ? deselect : &MenuManager::NoCallback;
    m.indexPath.assign(1, 0);
    return name;
}

void MenuManager::RemoveMenu(const std::string& name)
{
    auto it = menus.find(name);
    if (it == menus.end())
        return;
    // openMenus holds pointers to the records, so the pointer has to go before the record is
    // erased. Unlike CloseMenu, this doesn't call deselect.
    auto open = std::find(openMenus.begin(), openMenus.end(), &it->second);
    if (open != openMenus.end())
        openMenus.erase(open);
    menus.erase(it);
}

// Does nothing for a menu that is unknown, already open or without a button at its top level. The
// scroll window stays where it was; ResetScrollWindow is the way to rewind it.
void MenuManager::OpenMenu(const std::string& name)
{
    auto it = menus.find(name);
    if (it == menus.end() || it->second.open)
        return;
    Menu& m = it->second;
    HierarchyComponent* root = HierarchyOf(m.root);
    const int count = ChildCount(root);
    if (count == 0)
        return;
    const int b = FindNextButton(root, 0);
    if (b == count)
        return;
    // The record is complete before select runs, so the callback finds the menu open with its
    // selection set. If child 0 is a plain label and child 1 a button, the path starts as {1}.
    m.open = true;
    m.currentParent = m.root;
    m.indexPath.clear();
    // Stores the address of the record, which must therefore stay put for as long as the menu is
    // open.
    openMenus.push_back(&m);
    m.indexPath.push_back(b);
    m.select(ChildAt(root, b));
}

void MenuManager::CloseMenu(const std::string& name)
{
    auto it = menus.find(name);
    if (it == menus.end() || !it->second.open)
        return;
    Menu& m = it->second;
    // Marked closed and taken off the list before deselect runs, so the callback already sees the
    // menu as closed.
    m.open = false;
    auto open = std::find(openMenus.begin(), openMenus.end(), &m);
    if (open != openMenus.end())
        openMenus.erase(open);
    // currentParent may be a deeper level; it is that level's selection that gets deselected.
    HierarchyComponent* parent = HierarchyOf(m.currentParent);
    if (ChildCount(parent) > 0 && !m.indexPath.empty())
        m.deselect(ChildAt(parent, m.indexPath.back()));
}

bool MenuManager::IsMenuOpen(const std::string& name) const
{
    // Asking never registers: a record made here would block the menu's
    // later registration.
    auto it = menus.find(name);
    return it != menus.end() && it->second.open;
}

void MenuManager::SetScrollSettings(const std::string& name, int visibleCount, float scrollDistance, bool scrollEnabled,
                                    const std::string& scrollBarTag, bool shiftChildren)
{
    Menu& m = Record(name);
    m.visibleCount = visibleCount;
    m.scrollDistance = scrollDistance;
    // The window is half open: with visibleCount 6 it covers children 0 to 5.
    m.windowEnd = visibleCount;
    m.windowStart = 0;
    m.scroll = scrollEnabled;
    m.scrollBarTag = scrollBarTag;
    m.shiftChildren = shiftChildren;
}

// Changes the window numbers alone. Children already moved or hidden by scrolling stay so until
// something else places them.
void MenuManager::ResetScrollWindow(int end, const std::string& name)
{
    Menu& m = Record(name);
    m.windowEnd = end;
    m.windowStart = 0;
}

// The index counts all children of the current level, not just buttons; -1 stands for no open menu
// or no selection.
int MenuManager::Selection() const
{
    const Menu* m = Top();
    return m && !m->indexPath.empty() ? m->indexPath.back() : -1;
}

void MenuManager::PlayNavigationSound(bool confirm)
{
    AudioManager& audio = AudioManager::Instance();
    if (!AudioManager::IsReady())
        return;
    // Looked up once per audio run, after its sounds are loaded.
    if (soundSession != AudioManager::Session())
    {
        // Indices from an earlier audio run may not fit the newly loaded sounds, so both are
        // forgotten and looked up again on next use.
        soundSession = AudioManager::Session();
        selectUpSound = selectConfirmSound = -1;
    }
    int& index = confirm ? selectConfirmSound : selectUpSound;
    if (index < 0)
        index = audio.GetSoundIndex(confirm ? "Audio_SelectConfirm.wav" : "Audio_SelectUp.wav");
    audio.PlaySound(AudioGroup::Interface, static_cast<std::uint8_t>(index), 0.8f, 0);
}

// Expects the caller to have moved the window already, because it decides here which children are
// shown. sign is 1 for forward and -1 for back.
void MenuManager::ApplyScroll(Menu& m, HierarchyComponent* parent, float sign)
{
    const int count = ChildCount(parent);
    for (int i = 0; i < count; ++i)
    {
        Entity* child = EntityOf(ChildAt(parent, i));
        if (!child)
            continue;
        if (Transform* t = child->GetComponent<Transform>())
            t->ltrans_.y += sign * m.scrollDistance;
        // With shiftChildren set, grandchildren move a fixed amount against their parent's scroll,
        // except those named RecipeNew.
        if (m.shiftChildren)
        {
            HierarchyComponent* h = child->GetComponent<HierarchyComponent>();
            for (int g = 0; g < ChildCount(h); ++g)
            {
                Entity* grandchild = EntityOf(ChildAt(h, g));
                if (!grandchild || grandchild->name == "RecipeNew")
                    continue;
                if (Transform* t = grandchild->GetComponent<Transform>())
                    t->ltrans_.y -= sign * kGrandchildShift;
            }
        }
        // After one forward scroll of a six-row window, children 1 to 6 are active and the others
        // are not.
        if (UIRenderer* ui = child->GetComponent<UIRenderer>())
            ui->m_active = i >= m.windowStart && i < m.windowEnd;
    }

    // The scroll bar's thumb moves a step of its free travel per scroll.
    const Handle bar = TagRegistry::Instance().FindFirst(TagRegistry::Instance().GetTagIndex(m.scrollBarTag));
    HierarchyComponent* barHierarchy = HierarchyOf(bar);
    Entity* thumb = EntityOf(ChildAt(barHierarchy, 0));
    Transform* t = thumb ? thumb->GetComponent<Transform>() : nullptr;
    // The number of scrolls from one end to the other. Ten children with six visible give 4 steps;
    // a thumb scaled to 0.6 then moves (1 - 0.6) / 4 = 0.1 each time. With no steps the thumb
    // stays, which also avoids dividing by zero.
    const int steps = count - m.visibleCount;
    if (t && steps > 0)
        t->ltrans_.y -= sign * (1.0f - t->lsca_.y) / static_cast<float>(steps);
}

void MenuManager::ScrollForward(Menu& m, HierarchyComponent* parent)
{
    // Both ends move together, so the number of visible rows stays the same.
    m.windowStart += 1;
    m.windowEnd += 1;
    ApplyScroll(m, parent, 1.0f);
}

void MenuManager::ScrollBack(Menu& m, HierarchyComponent* parent)
{
    // Callers get here with a selection below windowStart, so the window has room to move back.
    if (m.windowStart > 0)
    {
        m.windowStart -= 1;
        m.windowEnd -= 1;
    }
    ApplyScroll(m, parent, -1.0f);
}

// The search starts n children on and takes the first button from there: from child 2 with n = 3
// it begins at child 5. With none left the selection stays and no sound plays.
void MenuManager::SelectNext(int n)
{
    Menu* m = Top();
    if (!m || m->indexPath.empty())
        return;
    HierarchyComponent* parent = HierarchyOf(m->currentParent);
    const int count = ChildCount(parent);
    if (count == 0)
        return;
    const int cur = m->indexPath.back();
    const int e = FindNextButton(parent, cur + n);
    if (e != count)
    {
        m->deselect(ChildAt(parent, cur));
        m->indexPath.back() = e;
        m->select(ChildAt(parent, e));
        PlayNavigationSound(false);
    }
    // When no button was found e equals count, so the window can still move on by one and bring
    // trailing children that aren't buttons into view.
    if (m->scroll && e >= m->windowEnd && m->windowEnd < count)
        ScrollForward(*m, parent);
}

void MenuManager::SelectPrevious(int n)
{
    Menu* m = Top();
    if (!m || m->indexPath.empty())
        return;
    HierarchyComponent* parent = HierarchyOf(m->currentParent);
    const int count = ChildCount(parent);
    if (count == 0)
        return;
    const int cur = m->indexPath.back();
    // Mirrors SelectNext: starts n children back and searches towards child 0.
    const int e = FindPreviousButton(parent, cur - n);
    if (e != count)
    {
        m->deselect(ChildAt(parent, cur));
        m->indexPath.back() = e;
        m->select(ChildAt(parent, e));
        PlayNavigationSound(false);
    }
    if (m->scroll && e < m->windowStart)
        ScrollBack(*m, parent);
}

// Acts on the current selection: if it has buttons among its own children the menu goes down into
// them, otherwise it is a final button and is fired.
void MenuManager::Confirm()
{
    Menu* m = Top();
    if (!m)
        return;
    PlayNavigationSound(true);
    HierarchyComponent* parent = HierarchyOf(m->currentParent);
    if (ChildCount(parent) == 0 || m->indexPath.empty())
        return;
    const Handle sel = ChildAt(parent, m->indexPath.back());
    HierarchyComponent* selHierarchy = HierarchyOf(sel);
    const int f = FindNextButton(selHierarchy, 0);
    // A selection without a hierarchy also ends here, since both sides are then 0.
    if (f == ChildCount(selHierarchy))
    {
        // A handler may close or remove the menu: nothing of it is used after.
        MenuEvent event{m->name, m->root, sel};
        EventHandler<MenuEvent>::Instance().Dispatch(event);
        // The entity is looked up again through its handle, because a MenuEvent handler may have
        // removed it. The event goes out before the button's own callback.
        if (Entity* e = EntityOf(sel))
            if (ButtonComponent* button = e->GetComponent<ButtonComponent>())
                button->Click();
        return;
    }
    // Path and parent change together to keep them matched: {2} becomes {2, 0} when the first
    // child below is a button.
    m->indexPath.push_back(f);
    m->currentParent = sel;
    m->deselect(sel);
    m->select(ChildAt(selHierarchy, f));
}

// Reverses the last descent of Confirm, or closes the menu when there is none to reverse.
void MenuManager::Back()
{
    Menu* m = Top();
    if (!m)
        return;
    PlayNavigationSound(true);
    if (m->indexPath.size() == 1)
    {
        const std::string name = m->name;
        CloseMenu(name);
        return;
    }
    HierarchyComponent* parent = HierarchyOf(m->currentParent);
    if (ChildCount(parent) == 0 || m->indexPath.empty())
        return;
    // The level being left is itself the child that was selected one level up, so it becomes the
    // selection again as {2, 0} shrinks to {2}.
    const Handle old = m->currentParent;
    const int i = m->indexPath.back();
    m->currentParent = parent->parent;
    m->indexPath.pop_back();
    m->deselect(ChildAt(parent, i));
    m->select(old);
}

void MenuManager::OnConfirmButton(const InputManager::InputButtonEvent<2>& event)
{
    // Reacts to the first update of a press, so holding the button doesn't confirm again and
    // again.
    if (event.state != ButtonState::Pressed)
        return;
    // Lets an outside condition hold back the confirm while it returns true; when unset, nothing
    // is held back.
    if (confirmHeld && confirmHeld())
        return;
    const Menu* m = Top();
    if (m && m->handlesInput)
        Confirm();
}

void MenuManager::OnLeftStick(const InputManager::InputAnalogEvent<0>& event)
{
    Menu* m = Top();
    if (!m || !m->handlesInput || m->indexPath.empty())
        return;
    // A menu listens to one axis: y when vertical, x otherwise.
    const float v = m->vertical ? event.y : event.x;
    if (stickLatch)
    {
        // Compares the square to cover both directions at once: 0.1 corresponds to a deflection of
        // about 0.32. The stick has to come back inside that before it can step again.
        if (v * v <= 0.1f)
            stickLatch = false;
        return;
    }
    if (v * v <= 0.1f)
        return;
    Step(*m, v > 0.0f);
    // Latched even when no button was found, so one push is at most one step.
    stickLatch = true;
}

// Shared by stick and D-pad. Callers must make sure that indexPath isn't empty. Unlike SelectNext
// and SelectPrevious it plays no sound, and it scrolls in vertical menus alone.
void MenuManager::Step(Menu& m, bool towardsPrevious)
{
    HierarchyComponent* parent = HierarchyOf(m.currentParent);
    const int count = ChildCount(parent);
    if (count <= 0)
        return;
    const int cur = m.indexPath.back();
    const int e = towardsPrevious ? FindPreviousButton(parent, cur - 1) : FindNextButton(parent, cur + 1);
    if (e != count)
    {
        m.deselect(ChildAt(parent, cur));
        m.indexPath.back() = e;
        m.select(ChildAt(parent, e));
    }
    if (m.vertical && m.scroll)
    {
        if (!towardsPrevious)
        {
            if (e >= m.windowEnd && m.windowEnd < count)
                ScrollForward(m, parent);
        }
        else if (e < m.windowStart)
            ScrollBack(m, parent);
    }
}

// Needs no latch like the stick's, because Pressed lasts for one update. Presses across the menu's
// axis, or in a menu without dpadMoves, are ignored.
void MenuManager::OnDPad(std::uint8_t state, bool vertical, bool positive)
{
    Menu* m = Top();
    if (state != ButtonState::Pressed || !m || !m->handlesInput || !m->dpadMoves || m->indexPath.empty() ||
        m->vertical != vertical)
        return;
    // Positive is up or right and moves towards the lower child index, matching the sign rule of
    // OnLeftStick.
    Step(*m, positive);
}

void MenuManager::OnDPadUp(const InputManager::InputButtonEvent<8>& event)
{
    OnDPad(event.state, true, true);
}

void MenuManager::OnDPadDown(const InputManager::InputButtonEvent<9>& event)
{
    OnDPad(event.state, true, false);
}

void MenuManager::OnDPadLeft(const InputManager::InputButtonEvent<10>& event)
{
    OnDPad(event.state, false, false);
}

void MenuManager::OnDPadRight(const InputManager::InputButtonEvent<11>& event)
{
    OnDPad(event.state, false, true);
}

void MenuManager::OnStartButton(const InputManager::InputButtonEvent<13>& event)
{
    // Where a pause menu exists, Start pauses (the running update raises it).
    const TagRegistry& tags = TagRegistry::Instance();
    if (tags.FindFirst(tags.GetTagIndex("PauseMenu")).Get<Entity>())
        return;
    // Without a pause menu Start counts as the confirm button and passes through the same checks.
    OnConfirmButton(InputManager::InputButtonEvent<2>{event.state});
}
