/*
 * Runs the pause menu: a list of four entries, where the later three open a panel of their own.
 * SetVisible opens and closes the menu, and UpdatePaused sends each paused frame's input to the
 * handler for the current panel. The cursor repeats the menu manager's selection as a number, 0 to
 * 3 in the list and ten times the entry plus the row inside a panel, so the two must be moved
 * together. Resuming is only announced as a pause event, and a request to close the window is
 * steered to the quit question.
 */
#include "Engine/Scripts/Menus/PauseBehaviour.h"

#include <deque>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PauseBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

namespace
{
// Visits breadth first with a queue instead of recursion. Without includeRoot and recurse only the
// direct children are visited, and handles that no longer resolve are skipped.
template <class Visit>
void Descendants(Entity* root, bool includeRoot, bool recurse, Visit visit)
{
    std::deque<Entity*> queue;
    if (!root)
        return;
    if (includeRoot)
        queue.push_back(root);
    else
        for (const Handle& child : ChildrenOf(root))
            if (Entity* c = child.Get<Entity>())
                queue.push_back(c);
    while (!queue.empty())
    {
        Entity* e = queue.front();
        queue.pop_front();
        visit(e);
        if (recurse)
            for (const Handle& child : ChildrenOf(e))
                if (Entity* c = child.Get<Entity>())
                    queue.push_back(c);
    }
}

int ClampedFrame(float volume)
{
    // Only the lower end is limited: a volume of 1.0 gives 10, so UpdateOptions caps it at 9
    // itself and RefreshOptions leaves that to SetBarFrame.
    const int frame = static_cast<int>(volume * 10.0f);
    return frame < 0 ? 0 : frame;
}

void Resume()
{
    EventHandler<PauseEvent>::Instance().Dispatch(false);
}

PauseBehaviour* LevelPauseMenu()
{
    static const Tag pauseTag("PauseMenu");
    return ScriptOf<PauseBehaviour>(pauseTag.First());
}
} // namespace

PauseBehaviour::PauseBehaviour(ScriptComponent* owner) : Script(owner)
{}

PauseBehaviour::~PauseBehaviour() = default;

Entity* PauseBehaviour::Self() const
{
    return MenuControls::OwnEntity(*this);
}

Entity* PauseBehaviour::Entry(unsigned index) const
{
    return ChildAt(Self(), index);
}

void PauseBehaviour::Start()
{
    Entity* entity = Self();
    if (!entity)
        return;
    // The manager returns the name under which it keeps the menu, and every later call needs it.
    // The callbacks are static and learn about the button from its handle alone.
    menuName = MenuManager::Instance().AddMenu(false, false, entity->GetHandle(), &PauseBehaviour::OnButtonSelected,
                                               &PauseBehaviour::OnButtonDeselected);
}

void PauseBehaviour::Stop()
{
    MenuManager::Instance().RemoveMenu(menuName);
}

// Cuts the marker out up to the next dot: "Quit_GREY.dds" becomes "Quit.dds". An empty result
// means the name has no marker, or no dot after it, and there is nothing to swap.
std::string PauseBehaviour::ColouredName(const std::string& name)
{
    const std::size_t grey = name.find("_GREY");
    if (grey == std::string::npos)
        return {};
    const std::size_t dot = name.find('.', grey);
    if (dot == std::string::npos)
        return {};
    return name.substr(0, grey) + name.substr(dot);
}

// The reverse of ColouredName: "Quit.dds" becomes "Quit_GREY.dds". A name that is already grey
// gives an empty string, so the marker is never added twice.
std::string PauseBehaviour::GreyName(const std::string& name)
{
    if (name.find("_GREY") != std::string::npos)
        return {};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return name.substr(0, dot) + "_GREY" + name.substr(dot);
}

void PauseBehaviour::OnButtonSelected(Handle button)
{
    Entity* e = button.Get<Entity>();
    UIRenderer* sprite = ComponentOf<UIRenderer>(e);
    if (!sprite)
        return;
    const std::string coloured = ColouredName(sprite->m_textureName);
    // A picture that is already coloured ends the call here, so selecting the same button again
    // does not start its pulse again.
    if (coloured.empty())
        return;
    sprite->SetTexture(coloured);
    if (BtnPulse* pulse = ScriptOf<BtnPulse>(e))
        pulse->Play(true);
}

void PauseBehaviour::OnButtonDeselected(Handle button)
{
    Entity* e = button.Get<Entity>();
    UIRenderer* sprite = ComponentOf<UIRenderer>(e);
    if (!sprite)
        return;
    const std::string grey = GreyName(sprite->m_textureName);
    if (grey.empty())
        return;
    sprite->SetTexture(grey);
    if (BtnPulse* pulse = ScriptOf<BtnPulse>(e))
        pulse->Play(false);
}

void PauseBehaviour::SetTreeVisible(bool visible, bool includeRoot, bool recurse, Entity* entity)
{
    Descendants(entity, includeRoot, recurse, [visible](Entity* e) { SetUIActive(e, visible); });
}

void PauseBehaviour::SetVisible(bool visible)
{
    Entity* entity = Self();
    if (!entity)
        return;
    SetUIActive(entity, visible);
    for (const Handle& child : ChildrenOf(entity))
        SetUIActive(child.Get<Entity>(), visible); // an entry without a sprite is skipped
    MenuManager& menus = MenuManager::Instance();
    if (visible)
    {
        // Shown again while open (a close request while paused): start over
        // at the first entry so the cursor matches the selection.
        if (menus.IsMenuOpen(menuName))
            menus.CloseMenu(menuName);
        // Everything below the menu is hidden before the direct children are shown again, so the
        // contents of a panel left open do not reappear with the list.
        SetTreeVisible(false, false, true, entity);
        for (const Handle& child : ChildrenOf(entity))
            SetUIActive(child.Get<Entity>(), true);
        menus.OpenMenu(menuName);
        SetUIActive(entity, true);
        // Opening starts at the first entry of the list, so cursor and panel are reset along with
        // it; old values would send input to the wrong panel.
        cursor = 0;
        panel = 0;
        prompts.Hide();
        return;
    }
    SetTreeVisible(false, true, true, entity);
    menus.CloseMenu(menuName);
    // Pairs with the Hide made on opening, bringing the prompts back once the menu is gone.
    prompts.Restore();
}

void PauseBehaviour::UpdatePaused()
{
    Entity* entity = Self();
    if (!entity)
        return;
    const float realDt = static_cast<float>(FrameClock::Instance().m_dt);
    // Steps the pulses of all descendants by hand with the frame clock's time, since this method
    // is what drives the menu during a pause.
    Descendants(entity, false, true, [realDt](Entity* e) {
        if (BtnPulse* pulse = ScriptOf<BtnPulse>(e))
            pulse->Update(realDt);
    });
    // Comes after the pulses, so any transform they changed reaches the children in the same
    // frame. Only a menu without a parent does this itself.
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
        if (!hierarchy->GetParent() && !hierarchy->children.empty())
            hierarchy->UpdateWorldTransform(true);

    switch (panel)
    {
    case 0:
        UpdateList();
        break;
    case 1:
        UpdateOptions();
        break;
    // This panel has no rows to move through, so going back is its only input.
    case 2:
        if (MenuControls::Pressed(PadButton::B))
            BackToList();
        break;
    case 3:
        UpdateQuestion();
        break;
    default:
        panel = 0;
        break;
    }
}

void PauseBehaviour::UpdateList()
{
    MenuManager& menus = MenuManager::Instance();
    if (MenuControls::PressedDirection(PadButton::LYn))
    {
        // The manager's selection and the cursor move in the same branch; the cursor stops at 3
        // going down and at 0 going up.
        menus.SelectNext(1);
        if (cursor < 3)
            ++cursor;
    }
    else if (MenuControls::PressedDirection(PadButton::LYp))
    {
        menus.SelectPrevious(1);
        if (cursor > 0)
            --cursor;
    }
    const bool a = MenuControls::Pressed(PadButton::A);
    // Entry 0 has no panel, so A on it falls through to the branch for B and backs out of the
    // menu.
    if (a && cursor > 0)
    {
        menus.Confirm();
        OpenPanel();
    }
    else if (a || MenuControls::Pressed(PadButton::B))
    {
        menus.Back();
        // Back may only step out of a level, so the game resumes only if the menu really closed.
        if (!menus.IsMenuOpen(menuName))
            Resume();
    }
}

void PauseBehaviour::OpenPanel()
{
    // The entry must be looked up before the cursor changes. With cursor 3 the contents of entry 3
    // are shown, panel becomes 3 and the cursor 30, the first row of that panel.
    SetTreeVisible(true, false, true, Entry(cursor));
    panel = static_cast<int>(cursor);
    cursor = 10u * cursor;
    if (panel == 1)
        RefreshOptions();
}

// The bars and the tick are read from the stored settings at each opening, as these may have
// changed elsewhere. Children 1, 3 and 5 of the entry are the music bar, the effect bar and the
// tick.
void PauseBehaviour::RefreshOptions()
{
    Entity* options = Entry(1);
    MenuControls::SetBarFrame(ChildAt(options, 1), ClampedFrame(MenuControls::StoredVolume(AudioGroup::Music)));
    MenuControls::SetBarFrame(ChildAt(options, 3), ClampedFrame(MenuControls::StoredVolume(AudioGroup::Effects)));
    MenuControls::ShowFullscreenTick(ChildAt(options, 5));
}

void PauseBehaviour::UpdateOptions()
{
    MenuManager& menus = MenuManager::Instance();
    if (MenuControls::PressedDirection(PadButton::LYn))
    {
        menus.SelectNext(1);
        // Rows run from 10 to 12: music, effects and full screen.
        if (cursor < 12)
            ++cursor;
    }
    else if (MenuControls::PressedDirection(PadButton::LYp))
    {
        menus.SelectPrevious(1);
        if (cursor > 10)
            --cursor;
    }
    Entity* options = Entry(1);
    if (cursor == 12 && MenuControls::Pressed(PadButton::A))
    {
        GameWindow::Instance().ToggleFullscreen();
        MenuControls::ShowFullscreenTick(ChildAt(options, 5));
    }
    if (cursor == 10 || cursor == 11)
    {
        const int group = cursor == 10 ? AudioGroup::Music : AudioGroup::Effects;
        const float before = MenuControls::StoredVolume(group);
        float v = before;
        bool changed = false;
        // At the end of the range a press changes nothing: no confirm, no stored volume and no new
        // frame.
        if (MenuControls::PressedDirection(PadButton::LXn) && v > 0.0f)
        {
            menus.Confirm();
            v = MenuControls::LoweredVolume(v);
            changed = true;
        }
        if (MenuControls::PressedDirection(PadButton::LXp) && v < 1.0f)
        {
            menus.Confirm();
            v = MenuControls::RaisedVolume(v);
            changed = true;
        }
        if (changed)
        {
            AudioManager::Instance().SetGroupVolume(static_cast<std::uint8_t>(group), v);
            const int frame = ClampedFrame(v);
            // Row 10 draws child 1 and row 11 draws child 3, the same bars RefreshOptions fills.
            MenuControls::SetBarFrame(ChildAt(options, cursor == 10 ? 1 : 3), frame > 9 ? 9 : frame);
        }
    }
    if (MenuControls::Pressed(PadButton::B))
        BackToList();
}

void PauseBehaviour::UpdateQuestion()
{
    MenuManager& menus = MenuManager::Instance();
    // Left goes forward from 30 to 31 and right goes back; 30 returns to the list and 31 leaves
    // for the main menu.
    if (MenuControls::PressedDirection(PadButton::LXn))
    {
        menus.SelectNext(1);
        if (cursor < 31)
            ++cursor;
    }
    else if (MenuControls::PressedDirection(PadButton::LXp))
    {
        menus.SelectPrevious(1);
        if (cursor > 30)
            --cursor;
    }
    if (MenuControls::Pressed(PadButton::A))
    {
        if (cursor == 30)
            BackToList();
        else if (cursor == 31)
        {
            // The pause is ended before the level change is asked for, so the request is made with
            // the game resumed.
            if (menus.IsMenuOpen(menuName))
                Resume();
            GameController::Instance().ChangeLevel("MainMenu");
        }
        return;
    }
    if (MenuControls::Pressed(PadButton::B))
        BackToList();
}

void PauseBehaviour::LeaveEntry()
{
    // An entry with no buttons of its own (the third panel) was only
    // confirmed, not entered: backing out would close the whole menu.
    const auto it = MenuManager::Instance().menus.find(menuName);
    // A path longer than one step means the selection is inside an entry, so Back leaves that
    // entry and not the menu.
    if (it != MenuManager::Instance().menus.end() && it->second.indexPath.size() > 1)
        MenuManager::Instance().Back();
}

void PauseBehaviour::BackToList()
{
    // The panel number is also the entry's index, so it is read before being cleared: from row 31
    // of panel 3 the cursor returns to 3. Callers must have a panel open.
    const unsigned entry = static_cast<unsigned>(panel);
    cursor = entry;
    SetTreeVisible(false, false, true, Entry(entry));
    panel = 0;
    LeaveEntry();
}

// Reaches the question by replaying the player's steps, which keeps manager and cursor in step.
// From entry 1 it moves down twice, confirms, opens the panel at 30 and moves on to 31, so the
// next A leaves the level.
void PauseBehaviour::ShowQuitQuestion()
{
    MenuManager& menus = MenuManager::Instance();
    if (!menus.IsMenuOpen(menuName))
        return;
    if (panel != 0)
        BackToList();
    while (cursor < 3)
    {
        menus.SelectNext(1);
        ++cursor;
    }
    while (cursor > 3)
    {
        menus.SelectPrevious(1);
        --cursor;
    }
    menus.Confirm();
    OpenPanel();
    menus.SelectNext(1);
    cursor = 31;
}

// Tries three answers in order: the level's pause menu, the main menu's confirm canvas, and ending
// the application when neither exists.
void PauseBehaviour::OnCloseRequest()
{
    if (PauseBehaviour* pause = LevelPauseMenu())
    {
        // A running game is paused through the event, whose listeners are expected to open the
        // menu. If it is paused with the menu closed, the menu is opened directly, because
        // ShowQuitQuestion does nothing on a closed one.
        if (!FrameClock::Instance().m_paused)
            EventHandler<PauseEvent>::Instance().Dispatch(true);
        else if (!MenuManager::Instance().IsMenuOpen(pause->menuName))
            pause->SetVisible(true);
        pause->ShowQuitQuestion();
        return;
    }
    static const Tag quitTag("ConfirmMenu");
    if (MenuCanvasBehaviour* quit = ScriptOf<MenuCanvasBehaviour>(quitTag.First()))
    {
        // A repeated request leaves a question that is already open as it is.
        if (!MenuManager::Instance().IsMenuOpen(quit->menuName))
            quit->Open(false);
        return;
    }
    // Nothing here can ask: the request is the answer.
    Application::Instance().m_state = 0;
}
