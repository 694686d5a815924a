/*
 * Checks the menu manager: moving the selection, entering and leaving levels, stacking menus,
 * scrolling, and the handlers for stick, D-pad and buttons. The fixture builds small entity trees
 * whose tagged children act as buttons, registers the root with the manager and opens it by name.
 * Select and deselect callbacks, menu events and pause events are collected in file-level vectors,
 * which the tests compare with the expected sequence. The manager, tag registry, audio manager and
 * event handlers are shared instances, so SetUp and TearDown must return them to a known state
 * around every test.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Input/MenuManager.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/input/InputTestUtil.h"
#include "tests/support/TestEntity.h"

namespace
{
// Kept outside the fixture because the menu callbacks are plain functions with no object to write
// to; SetUp empties it.
std::vector<std::string> calls; // "+name" select, "-name" deselect

// Yields "?" when the handle no longer resolves to an entity, so a stale handle shows up as a
// failed comparison and not as a crash.
std::string NameOf(Handle h)
{
    Entity* e = h.Get<Entity>();
    return e ? e->name : "?";
}
void OnSelect(Handle h)
{
    calls.push_back("+" + NameOf(h));
}
void OnDeselect(Handle h)
{
    calls.push_back("-" + NameOf(h));
}

std::vector<MenuEvent> events;
void OnMenuEvent(const MenuEvent& e)
{
    events.push_back(e);
}
std::vector<bool> pauses;
void OnPause(const PauseEvent& e)
{
    pauses.push_back(e.paused);
}

class MenuManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        events.clear();
        pauses.clear();
        TagRegistry& tags = TagRegistry::Instance();
        // An index at or above TagCount means that the name is not registered. Slots 7 and 8 are
        // then named by hand; if the name is already there, nothing is changed, so SetUp can run
        // repeatedly.
        if (tags.GetTagIndex("Button") >= TagRegistry::TagCount)
            tags.names[7] = "Button";
        if (tags.GetTagIndex("TestScrollBar") >= TagRegistry::TagCount)
            tags.names[8] = "TestScrollBar";
        buttonTag = tags.GetTagIndex("Button");
        EventHandler<MenuEvent>::Instance().Subscribe(&OnMenuEvent);
        EventHandler<PauseEvent>::Instance().Subscribe(&OnPause);
        // An open dialogue blocks the confirm handler, so a value left by another test would
        // suppress events here.
        DialogueSystem::Instance().isOpen = false;

        // Has to come before Init. The last argument 0 keeps a driver already chosen in the
        // environment; otherwise SDL's dummy driver lets the audio run without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioManager::Instance().soundFolder = std::string(HW_SOURCE_DIR) + "/Assets/Audio/";
        AudioManager::Instance().Init();
    }

    // Undoes SetUp and whatever the test registered. The menus and tag entries that refer to the
    // entities are dropped before the entities are destroyed.
    void TearDown() override
    {
        MenuManager& mm = MenuManager::Instance();
        mm.openMenus.clear();
        mm.menus.clear();
        // A test may end with the stick still deflected; a latch left set would make the next
        // test's first deflection do nothing.
        mm.stickLatch = false;
        TagRegistry::Instance().ClearEntities();
        while (!entities.empty())
            entities.pop_back(); // children before their parents
        EventHandler<MenuEvent>::Instance().Unsubscribe(&OnMenuEvent);
        EventHandler<PauseEvent>::Instance().Unsubscribe(&OnPause);
        AudioManager::Instance().Shutdown();
    }

    // Creates an entity the fixture owns and, if the parent handle resolves, appends it to that
    // parent. With an empty parent handle it becomes a root. The Transform and UIRenderer are what
    // the scrolling tests read back. A parent must be made before its children, which is why
    // destroying from the back of the list works.
    Handle Make(const std::string& name, Handle parent = Handle{}, bool button = true)
    {
        entities.push_back(std::make_unique<TestEntity>());
        // The reference stays valid when the vector grows, because the vector moves the owning
        // pointers and not the entities.
        TestEntity& e = *entities.back();
        e->name = name;
        e->AddComponent<Transform>();
        e->AddComponent<UIRenderer>();
        if (button)
            TagRegistry::Instance().AddTag(buttonTag, e.handle);
        if (Entity* p = parent.Get<Entity>())
        {
            HierarchyComponent* h = p->GetComponent<HierarchyComponent>();
            // The hierarchy component is added with the first child, so a leaf has none.
            if (!h)
                h = p->AddComponent<HierarchyComponent>();
            h->AddChild(e.handle);
        }
        return e.handle;
    }

    // A root "Menu" with children "b0".."b{n-1}"; untagged indices are not buttons.
    Handle MakeMenu(int n, std::vector<int> untagged = {}, bool handlesInput = true)
    {
        // The root is not tagged as a button. AddMenu gets no separate name: the menu is opened
        // later by the root entity's name, so that must be set before registering.
        Handle root = Make("Menu", Handle{}, false);
        for (int i = 0; i < n; ++i)
        {
            const bool button = std::find(untagged.begin(), untagged.end(), i) == untagged.end();
            Make("b" + std::to_string(i), root, button);
        }
        MenuManager::Instance().AddMenu(true, handlesInput, root, &OnSelect, &OnDeselect);
        return root;
    }

    // Returns a child by position, in the order they were added, counting non-buttons too. There
    // is no bounds check: the parent must have a hierarchy component and i must be below its child
    // count.
    static Entity* Child(Handle parent, int i)
    {
        auto* h = parent.Get<Entity>()->GetComponent<HierarchyComponent>();
        return std::next(h->children.begin(), i)->Get<Entity>();
    }

    // Stands in for "sounds played": the tests look at how much the number of channels in the
    // interface group grows, not at its absolute value.
    static std::size_t InterfaceSounds()
    {
        return AudioManager::Instance().GetGroup(AudioGroup::Interface)->channels.size();
    }

    std::vector<std::unique_ptr<TestEntity>> entities;
    std::int32_t buttonTag = 0;
};

using Op = void (*)(MenuManager&);
// These wrappers share one signature, so a table row can list its moves as function pointers.
void Next(MenuManager& m)
{
    m.SelectNext(1);
}
void Next2(MenuManager& m)
{
    m.SelectNext(2);
}
void Prev(MenuManager& m)
{
    m.SelectPrevious(1);
}

struct NavCase
{
    const char* name;
    int children;
    std::vector<int> untagged;
    std::vector<Op> ops;
    // A child index, not a count of buttons: with child 1 untagged, one step from child 0 gives 2.
    int selection;
    // One sound per call that moved the selection, however far it moved; a call that finds no
    // button adds none.
    std::size_t sounds;
};
} // namespace

TEST_F(MenuManagerTest, SelectionMovesToButtonsWithoutWrapping)
{
    // With child 1 untagged the buttons are 0, 2 and 3. Three Next calls go 0, 2, 3 and then stay
    // at 3, so just two sounds are heard. Next2 among four buttons jumps from 0 to 2 in a single
    // call with one sound.
    const NavCase cases[] = {
        {"skips a non-button", 4, {1}, {&Next}, 2, 1},
        {"to the last button", 4, {1}, {&Next, &Next}, 3, 2},
        {"no wrap at the end, no sound", 4, {1}, {&Next, &Next, &Next}, 3, 2},
        {"no previous from the first", 4, {1}, {&Prev}, 0, 0},
        {"two on selects the third", 4, {}, {&Next2}, 2, 1},
        {"back again", 4, {1}, {&Next, &Prev}, 0, 2},
    };
    for (const NavCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeMenu(c.children, c.untagged);
        MenuManager& mm = MenuManager::Instance();
        mm.OpenMenu("Menu");
        ASSERT_TRUE(mm.IsMenuOpen("Menu"));
        // Taken after opening, so that a sound belonging to the opening is not counted as a move.
        const std::size_t before = InterfaceSounds();
        for (Op op : c.ops)
            op(mm);
        EXPECT_EQ(mm.Selection(), c.selection);
        EXPECT_EQ(InterfaceSounds() - before, c.sounds);
        // Each row needs an empty manager, because a second "Menu" would not replace the first.
        // The pair leaves the fixture set up again for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Three children exist, but none is tagged; opening must then leave no entry on the stack and
// select nothing.
TEST_F(MenuManagerTest, RootWithoutButtonsDoesNotOpen)
{
    MakeMenu(3, {0, 1, 2});
    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    EXPECT_FALSE(mm.IsMenuOpen("Menu"));
    EXPECT_TRUE(mm.openMenus.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuManagerTest, ConfirmLeafRaisesOneEventAndPressesTheButton)
{
    Handle root = MakeMenu(2);
    Entity* b1 = Child(root, 1);
    ButtonComponent* button = b1->AddComponent<ButtonComponent>();
    int clicks = 0;
    button->onClick = std::make_unique<std::function<void()>>([&] { ++clicks; });

    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    // b1 has no children, which makes it a leaf: confirming it raises an event instead of entering
    // a level.
    mm.SelectNext(1);
    mm.Confirm();
    // An ASSERT, as the lines below index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].menuName, "Menu");
    EXPECT_EQ(events[0].menuRoot, root);
    EXPECT_EQ(events[0].button, b1->GetHandle());
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(clicks, 1);

    button->Stop(); // the stop hook drops the callback
    EXPECT_EQ(button->onClick, nullptr);
}

TEST_F(MenuManagerTest, SubLevelsAreEnteredByConfirmAndLeftByBack)
{
    Handle root = MakeMenu(2);
    Handle parentButton = Child(root, 1)->GetHandle();
    // Tagged children below b1 turn it from a leaf into a button that opens a level.
    Make("sub0", parentButton);
    Make("sub1", parentButton);

    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    mm.SelectNext(1);
    calls.clear();
    mm.Confirm(); // b1 has buttons below it: enter, no event
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"-b1", "+sub0"}));
    // The path holds one index per level: b1 in the root, then sub0 below it.
    EXPECT_EQ(mm.Top()->indexPath.size(), 2u);

    mm.SelectNext(1);
    calls.clear();
    // Leaves from sub1, not sub0, to show that the parent's own index 1 is restored whatever was
    // selected below.
    mm.Back(); // depth two: back to the parent button
    EXPECT_EQ(calls, (std::vector<std::string>{"-sub1", "+b1"}));
    EXPECT_EQ(mm.Selection(), 1);
    EXPECT_TRUE(mm.IsMenuOpen("Menu"));

    calls.clear();
    mm.Back(); // depth one: closes, deselecting the selected button
    EXPECT_FALSE(mm.IsMenuOpen("Menu"));
    EXPECT_EQ(calls, (std::vector<std::string>{"-b1"}));
    mm.Back(); // nothing open: nothing happens
}

TEST_F(MenuManagerTest, StackedMenusOnlyTheTopReacts)
{
    // The first menu has moved to child 1 before the second is opened, so a step that reached both
    // menus would show as selection 2 after the close.
    MakeMenu(3);
    Handle other = Make("Other", Handle{}, false);
    Make("o0", other);
    Make("o1", other);
    MenuManager& mm = MenuManager::Instance();
    mm.AddMenu(true, true, other, &OnSelect, &OnDeselect);

    mm.OpenMenu("Menu");
    mm.SelectNext(1);
    mm.OpenMenu("Other");
    mm.SelectNext(1);
    mm.CloseMenu("Other");
    EXPECT_EQ(mm.Top()->name, "Menu");
    EXPECT_EQ(mm.Selection(), 1); // unchanged underneath
    // Removing a registered menu that is still open must take it off the stack of open menus as
    // well.
    mm.RemoveMenu("Menu");
    EXPECT_TRUE(mm.openMenus.empty());
}

// Eight children with four visible: the window is the half-open range [0, 4) and moves just far
// enough to include the selection. Children outside it have their renderer switched off.
TEST_F(MenuManagerTest, ScrollingMovesTheWindowButtonsAndThumb)
{
    Handle root = MakeMenu(8);
    Handle bar = Make("Bar", Handle{}, false);
    // The manager finds the bar through the tag name given to SetScrollSettings; the thumb is the
    // bar's child.
    TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex("TestScrollBar"), bar);
    Handle thumb = Make("Thumb", bar, false);
    thumb.Get<Entity>()->GetComponent<Transform>()->lsca_.y = 0.5f;
    thumb.Get<Entity>()->GetComponent<Transform>()->ltrans_.y = 0.0f;
    // Spacing the children by 0.1, the same as the scroll step, makes one step move each child
    // into its neighbour's place.
    for (int i = 0; i < 8; ++i)
        Child(root, i)->GetComponent<Transform>()->ltrans_.y = -0.1f * i;

    MenuManager& mm = MenuManager::Instance();
    mm.SetScrollSettings("Menu", 4, 0.1f, true, "TestScrollBar", false);
    mm.OpenMenu("Menu");
    mm.SelectNext(3); // child 3: still inside [0, 4)
    EXPECT_FLOAT_EQ(thumb.Get<Entity>()->GetComponent<Transform>()->ltrans_.y, 0.0f);
    // Child 4 lies outside [0, 4), so the window becomes [1, 5) and the children shift up by one
    // step: child 4 goes from -0.4 to -0.4 + 0.1 = -0.3.
    mm.SelectNext(1); // child 4: one step
    EXPECT_EQ(mm.Top()->windowStart, 1);
    EXPECT_EQ(mm.Top()->windowEnd, 5);
    EXPECT_FALSE(Child(root, 0)->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(Child(root, 4)->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(Child(root, 5)->GetComponent<UIRenderer>()->m_active);
    EXPECT_NEAR(Child(root, 4)->GetComponent<Transform>()->ltrans_.y, -0.3f, 1e-6);
    // Eight children less four visible leave 4 steps, and 0.5 / 4 = 0.125 is the thumb's way down
    // for one of them.
    EXPECT_FLOAT_EQ(thumb.Get<Entity>()->GetComponent<Transform>()->ltrans_.y, -0.125f);

    // Going from child 4 to child 0 leaves the window [1, 5) by one place, so it returns to [0, 4)
    // and the thumb to its start.
    mm.SelectPrevious(4); // child 0: back one step
    EXPECT_EQ(mm.Top()->windowStart, 0);
    EXPECT_FLOAT_EQ(thumb.Get<Entity>()->GetComponent<Transform>()->ltrans_.y, 0.0f);
    EXPECT_TRUE(Child(root, 0)->GetComponent<UIRenderer>()->m_active);
}

TEST_F(MenuManagerTest, ScrollBarStepIsSkippedWhenAllButtonsFit)
{
    MakeMenu(3);
    Handle bar = Make("Bar", Handle{}, false);
    TagRegistry::Instance().AddTag(TagRegistry::Instance().GetTagIndex("TestScrollBar"), bar);
    Handle thumb = Make("Thumb", bar, false);
    MenuManager& mm = MenuManager::Instance();
    // Three visible of three children leave 3 - 3 = 0 steps; a thumb step divided by that would
    // not be finite.
    mm.SetScrollSettings("Menu", 3, 0.1f, true, "TestScrollBar", false);
    // Shrinking just the window makes scrolling still happen, so the zero step count is really
    // reached.
    mm.ResetScrollWindow(1, "Menu"); // a smaller window than the children
    mm.OpenMenu("Menu");
    mm.SelectNext(2);
    mm.SelectNext(1); // scrolls while the window end is below the count
    const float y = thumb.Get<Entity>()->GetComponent<Transform>()->ltrans_.y;
    EXPECT_TRUE(std::isfinite(y));
}

// The stick is latched: a deflection moves the selection once and the stick must come back near
// the centre before it can move again. The confirm handler acts on state 2, and not while a
// dialogue is open.
TEST_F(MenuManagerTest, LeftStickMovesOnePerDeflectionAndAButtonIsGated)
{
    MakeMenu(4);
    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    struct Step
    {
        float y;
        int selection;
    };
    // Down (negative y) is next; holding does not repeat; centre re-arms.
    const Step steps[] = {{-1.0f, 1}, {-1.0f, 1}, {-0.2f, 1}, {-0.5f, 2}, {0.0f, 2}, {1.0f, 1}};
    // The trace is 0 to 1, held, re-armed at -0.2, 1 to 2 at -0.5, re-armed at 0, and back to 1
    // with the stick up. The dead band thus ends somewhere between 0.2 and 0.5.
    for (const Step& s : steps)
    {
        mm.OnLeftStick(InputManager::InputAnalogEvent<0>{0.0f, s.y});
        EXPECT_EQ(mm.Selection(), s.selection) << s.y;
    }

    DialogueSystem::Instance().isOpen = true;
    mm.OnConfirmButton(InputManager::InputButtonEvent<2>{2});
    EXPECT_TRUE(events.empty());
    DialogueSystem::Instance().isOpen = false;
    mm.OnConfirmButton(InputManager::InputButtonEvent<2>{3}); // held, not pressed
    EXPECT_TRUE(events.empty());
    // The same press that was refused during the dialogue now goes through, so it was the dialogue
    // that blocked it.
    mm.OnConfirmButton(InputManager::InputButtonEvent<2>{2});
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(MenuManagerTest, HorizontalMenusFollowTheStickXInverted)
{
    Handle root = Make("Row", Handle{}, false);
    for (int i = 0; i < 3; ++i)
        Make("r" + std::to_string(i), root);
    MenuManager& mm = MenuManager::Instance();
    // The first argument false makes the menu horizontal, so the handler takes x in place of y.
    // Negative values mean next on both axes.
    mm.AddMenu(false, true, root, &OnSelect, &OnDeselect);
    mm.OpenMenu("Row");
    mm.OnLeftStick(InputManager::InputAnalogEvent<0>{-1.0f, 0.0f}); // left: next
    EXPECT_EQ(mm.Selection(), 1);
    mm.OnLeftStick(InputManager::InputAnalogEvent<0>{0.0f, -1.0f}); // y is not read: re-arms
    mm.OnLeftStick(InputManager::InputAnalogEvent<0>{1.0f, 0.0f});  // right: previous
    EXPECT_EQ(mm.Selection(), 0);
}

// With handlesInput false the menu still opens and selects its first button, but the stick and
// confirm handlers pass it by.
TEST_F(MenuManagerTest, MenuWithoutInputHandlingIgnoresTheManagersHandlers)
{
    MakeMenu(3, {}, false);
    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    mm.OnLeftStick(InputManager::InputAnalogEvent<0>{0.0f, -1.0f});
    mm.OnConfirmButton(InputManager::InputButtonEvent<2>{2});
    EXPECT_EQ(mm.Selection(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(MenuManagerTest, AskingBeforeRegistrationDoesNotBlockTheMenu)
{
    MenuManager& mm = MenuManager::Instance();
    EXPECT_FALSE(mm.IsMenuOpen("Menu"));
    // A mere question about an unknown name must not create an entry, or the later registration
    // would be taken for a duplicate.
    EXPECT_TRUE(mm.menus.empty());
    mm.SetScrollSettings("Menu", 3, 0.2f, true, "", false); // settings may come first
    MakeMenu(4);
    mm.OpenMenu("Menu");
    EXPECT_TRUE(mm.IsMenuOpen("Menu"));
    // The 3 set before registration has survived it, although the menu has four children.
    EXPECT_EQ(mm.Top()->visibleCount, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"+b0"}));

    // A second registration under the same name changes nothing.
    Handle again = Make("Menu", Handle{}, false);
    // Orientation and root both differ from the first registration, so either check below would
    // notice an overwrite.
    mm.AddMenu(false, false, again, nullptr, nullptr);
    EXPECT_TRUE(mm.Top()->vertical);
    EXPECT_NE(mm.Top()->root, again);
}

namespace
{
int closeRequests = 0;
void CountCloseRequest()
{
    ++closeRequests;
}
} // namespace

TEST_F(MenuManagerTest, AltF4IsTheWindowsCloseRequestAndDrivesNoMenu)
{
    MakeMenu(4);
    MenuManager& mm = MenuManager::Instance();
    mm.OpenMenu("Menu");
    InputManager im;
    InputTest::Attach(im);
    // The window is a shared instance, so its whole callback set is saved here and put back at the
    // end; otherwise later tests would still call the counter.
    GameWindow::Callbacks saved = GameWindow::Instance().callbacks;
    GameWindow::Instance().callbacks.close = &CountCloseRequest;
    closeRequests = 0;
    // The Alt bit in the last argument marks F4 as pressed with Alt. The message goes straight to
    // the handler, without the queue.
    im.HandleMessage(nullptr, Platform::WM_SYSKEYDOWN, Platform::VK_F4, Platform::KF_ALTDOWN_BIT);
    EXPECT_EQ(closeRequests, 1);
    // What the request opens is the game's choice: the menu on top is not driven.
    EXPECT_TRUE(pauses.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(mm.Selection(), 0);
    // Other system keys do nothing.
    im.HandleMessage(nullptr, Platform::WM_SYSKEYDOWN, 'X', Platform::KF_ALTDOWN_BIT);
    EXPECT_EQ(closeRequests, 1);
    GameWindow::Instance().callbacks = saved;
}

TEST(ButtonComponentTest, ManualIDIsSavedAndLoaded)
{
    TestEntity e;
    ButtonComponent* b = e->AddComponent<ButtonComponent>();
    b->ManualID = 42;
    XMLHandle root = MemoryRoot("ButtonComponent");
    b->Serialize(root);
    EXPECT_EQ(AttributeOf(root, "ManualID", "ManualID"), "42");

    // Loading into a second component shows that the value came from the XML and not from the
    // first object.
    TestEntity f;
    ButtonComponent* loaded = f->AddComponent<ButtonComponent>();
    loaded->Deserialize(root);
    EXPECT_EQ(loaded->ManualID, 42);
    // GetVariable returns the address of the field itself, so writing through it changes the
    // component; pressed is not exposed by name and gives null.
    EXPECT_EQ(loaded->GetVariable("ManualID"), &loaded->ManualID);
    EXPECT_EQ(loaded->GetVariable("pressed"), nullptr);
}

// Uses two stacked menus to show that the D-pad follows the axis of the top one: up and down step
// through the list, left and right through the row. A press on the other axis is ignored.
TEST_F(MenuManagerTest, DPadStepsAlongTheMenusAxisAndStartConfirmsWhereItDoesNotPause)
{
    // A vertical list and, stacked on it, a horizontal question.
    MakeMenu(3);
    Handle row = Make("Row", Handle{}, false);
    for (int i = 0; i < 2; ++i)
        Make("r" + std::to_string(i), row);
    MenuManager& mm = MenuManager::Instance();
    mm.AddMenu(false, true, row, &OnSelect, &OnDeselect);
    mm.OpenMenu("Menu");
    using Press = void (*)(MenuManager&, std::uint8_t);
    // Each direction has its own event type; the captureless lambdas hide that behind one function
    // pointer type, so a table row can name its direction.
    const Press up = [](MenuManager& m, std::uint8_t s) { m.OnDPadUp(InputManager::InputButtonEvent<8>{s}); };
    const Press down = [](MenuManager& m, std::uint8_t s) { m.OnDPadDown(InputManager::InputButtonEvent<9>{s}); };
    const Press left = [](MenuManager& m, std::uint8_t s) { m.OnDPadLeft(InputManager::InputButtonEvent<10>{s}); };
    const Press right = [](MenuManager& m, std::uint8_t s) { m.OnDPadRight(InputManager::InputButtonEvent<11>{s}); };
    struct Case
    {
        const char* what;
        Press press;
        std::uint8_t state;
        int selection;
    };
    // State 2 moves and state 3 does not. Unlike the stick, the D-pad needs no return to rest
    // here: two presses with just a held state between them both count.
    const Case list[] = {{"down", down, 2, 1},         {"down held", down, 3, 1}, {"down", down, 2, 2},
                         {"left: not the list's axis", left, 2, 2}, {"up", up, 2, 1}};
    for (const Case& c : list)
    {
        c.press(mm, c.state);
        EXPECT_EQ(mm.Selection(), c.selection) << c.what;
    }
    mm.OpenMenu("Row");
    // The row has two buttons and starts at 0: left goes to 1, up changes nothing, right returns
    // to 0.
    const Case question[] = {{"left: next", left, 2, 1}, {"up: not the row's axis", up, 2, 1}, {"right", right, 2, 0}};
    for (const Case& c : question)
    {
        c.press(mm, c.state);
        EXPECT_EQ(mm.Selection(), c.selection) << c.what;
    }
    mm.Top()->dpadMoves = false; // a station's menu: the D-pad tips plates there
    // With the D-pad moves on, this press would have gone to 1, as it did in the table above.
    left(mm, 2);
    EXPECT_EQ(mm.Selection(), 0);

    // Start confirms like A while no pause menu is in the level...
    mm.OnStartButton(InputManager::InputButtonEvent<13>{3});
    EXPECT_TRUE(events.empty()) << "held, not pressed";
    mm.OnStartButton(InputManager::InputButtonEvent<13>{2});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(NameOf(events[0].button), "r0");
    // ...and leaves it to pausing where there is one.
    TagRegistry& tags = TagRegistry::Instance();
    // Named here and not in SetUp, since just this test needs the tag; the lookup for AddTag comes
    // after the name is in place.
    if (tags.GetTagIndex("PauseMenu") >= TagRegistry::TagCount)
        tags.names[9] = "PauseMenu";
    Handle pause = Make("PauseMenu", Handle{}, false);
    tags.AddTag(tags.GetTagIndex("PauseMenu"), pause);
    // The same press that confirmed before now raises nothing: an entity tagged "PauseMenu" is
    // enough, it need not be an open menu. TearDown clears the tagged entities, so later tests do
    // not see it.
    mm.OnStartButton(InputManager::InputButtonEvent<13>{2});
    EXPECT_EQ(events.size(), 1u);
}
