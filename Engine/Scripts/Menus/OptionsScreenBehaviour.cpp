/*
 * Runs one button of the options screen, with the entity's name deciding what the button does.
 * Start caches the entity's components, and Update then shows the selection and, on the selected
 * button only, handles volume changes and the way out. Full screen is switched through the menu
 * event instead. Bars and tick belong to the canvas, so they are reached through the parent, and
 * the audio manager holds the volumes that the bars are drawn from.
 */
#include "Engine/Scripts/Menus/OptionsScreenBehaviour.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (OptionsScreenBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

namespace
{
struct Pictures
{
    const char* name;
    const char* coloured;
    const char* grey;
};

// Matches the entity's name exactly; other names give null, which Update turns into null picture
// names that ShowSelection ignores.
const Pictures* PicturesOf(const std::string& name)
{
    static const Pictures table[] = {
        {"SFX", "Options_SFX.dds", "Options_SFX_GREY.dds"},
        {"BGM", "Options_BGM.dds", "Options_BGM_GREY.dds"},
        {"Fullscreen", "Options_FullScreen.dds", "Options_FullScreen_GREY.dds"},
    };
    for (const Pictures& p : table)
        if (name == p.name)
            return &p;
    return nullptr;
}
} // namespace

OptionsScreenBehaviour::OptionsScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

OptionsScreenBehaviour::~OptionsScreenBehaviour() = default;

Entity* OptionsScreenBehaviour::CanvasChild(std::size_t index) const
{
    // The index counts the children of the parent canvas, this button's siblings, so reordering
    // them in the scene breaks the bar and tick lookups.
    HierarchyComponent* hierarchy = ComponentOf<HierarchyComponent>(entity);
    return ChildAt(hierarchy ? hierarchy->GetParent() : nullptr, index);
}

// On false the outputs are left untouched, so callers must stop there.
bool OptionsScreenBehaviour::VolumeOf(int& group, Entity*& bar) const
{
    if (!entity)
        return false;
    if (entity->name == "SFX")
    {
        group = AudioGroup::Effects;
        bar = CanvasChild(4);
        return true;
    }
    if (entity->name == "BGM")
    {
        group = AudioGroup::Music;
        bar = CanvasChild(3);
        return true;
    }
    return false;
}

void OptionsScreenBehaviour::Start()
{
    entity = MenuControls::OwnEntity(*this);
    renderer = ComponentOf<UIRenderer>(entity);
    check = ScriptOf<ButtonCheck>(entity);
    pulse = ScriptOf<BtnPulse>(entity);
    if (entity && entity->name == "Fullscreen")
        MenuControls::ShowFullscreenTick(CanvasChild(5));
    EventHandler<MenuEvent>::Instance().Subscribe(&OptionsScreenBehaviour::OnMenuEvent, this);
}

void OptionsScreenBehaviour::Stop()
{
    EventHandler<MenuEvent>::Instance().Unsubscribe(&OptionsScreenBehaviour::OnMenuEvent, this);
}

void OptionsScreenBehaviour::Update(double)
{
    // Draws the bar once, on the first Update; later redraws come from AdjustVolume or
    // SetTextsShown.
    if (!barsRefreshed)
    {
        RefreshVolumeBar();
        barsRefreshed = true;
    }
    if (!check || !entity)
        return;
    const Pictures* pictures = PicturesOf(entity->name);
    const char* coloured = pictures ? pictures->coloured : nullptr;
    const char* grey = pictures ? pictures->grey : nullptr;
    // Leaving here keeps unselected buttons from reacting to the pad, so one press does not change
    // both volumes.
    if (!check->Selected)
    {
        MenuControls::ShowSelection(renderer, false, coloured, grey);
        if (pulse)
            pulse->Play(false);
        return;
    }
    MenuControls::ShowSelection(renderer, true, coloured, grey);
    AdjustVolume();
    if (pulse)
        pulse->Play(true);
    if (MenuControls::Pressed(PadButton::B))
        CloseOptionsScreen();
}

void OptionsScreenBehaviour::AdjustVolume()
{
    int group = 0;
    Entity* bar = nullptr;
    if (!VolumeOf(group, bar))
        return;
    const auto [stored, exists] = AudioManager::Instance().GetGroupVolume(static_cast<std::uint8_t>(group));
    const float v = exists ? stored : 0.0f;
    float volume = 0.0f;
    // Right is tested first and wins if both directions are pressed in one frame. With neither,
    // nothing is stored or redrawn.
    if (MenuControls::PressedDirection(PadButton::LXp))
        volume = MenuControls::RaisedVolume(v);
    else if (MenuControls::PressedDirection(PadButton::LXn))
        volume = exists ? MenuControls::LoweredVolume(v) : 0.0f;
    else
        return;
    AudioManager::Instance().SetGroupVolume(static_cast<std::uint8_t>(group), volume);
    int frame = static_cast<int>(volume * 10.0f);
    // Full volume gives 10, one past the last frame used here, and is held at 9; 0.95 gives 9 as
    // well.
    frame = frame < 0 ? 0 : (frame > 9 ? 9 : frame);
    MenuControls::SetBarFrame(bar, frame);
    // Plays a sample at the new level so the player hears the change; the music button plays none.
    if (group == AudioGroup::Effects)
        MenuControls::PlayOnce("Audio_SelectConfirm.wav", volume, AudioGroup::Effects);
}

void OptionsScreenBehaviour::RefreshVolumeBar()
{
    int group = 0;
    Entity* bar = nullptr;
    if (!VolumeOf(group, bar))
        return;
    const float v = MenuControls::StoredVolume(group);
    // The added 0.01 keeps a product just under a whole number from being cut to the one below. A
    // volume of 1.0 gives frame 9, and 0 gives -1, which relies on SetBarFrame's clamping.
    MenuControls::SetBarFrame(bar, static_cast<int>(v * 10.0f + 0.01f) - 1);
}

void OptionsScreenBehaviour::OnMenuEvent(const MenuEvent& event)
{
    // Menu events arrive for other buttons too, so the handle must match before the name is looked
    // at.
    if (!entity || event.button != entity->GetHandle() || entity->name != "Fullscreen")
        return;
    GameWindow::Instance().ToggleFullscreen();
    MenuControls::ShowFullscreenTick(CanvasChild(5));
}

void OptionsScreenBehaviour::SetTextsShown(bool shown)
{
    static const Tag optionsTag("OptionsScreen");
    // Walks two levels below the tagged canvas: the buttons, then their inner entities. A button's
    // own sprite is not switched here, only its text.
    for (const Handle& childHandle : ChildrenOf(optionsTag.First()))
    {
        Entity* child = childHandle.Get<Entity>();
        if (!child)
            continue;
        for (const Handle& inner : ChildrenOf(child))
            if (Entity* e = inner.Get<Entity>())
            {
                SetFontActive(e, shown);
                SetUIActive(e, shown);
            }
        SetFontActive(child, shown);
        if (OptionsScreenBehaviour* options = shown ? ScriptOf<OptionsScreenBehaviour>(child) : nullptr)
            options->RefreshVolumeBar();
    }
}

void OptionsScreenBehaviour::CloseOptionsScreen()
{
    // HideTree deals with sprites, so the texts are switched off separately first.
    SetTextsShown(false);
    MenuControls::HideAndClose(MenuControls::ParentCanvas(entity));
}
