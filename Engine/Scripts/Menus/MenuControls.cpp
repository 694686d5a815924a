/*
 * Shared helpers for the menu scripts that keep no state of their own. The lookups walk from a
 * script or entity through components to what is wanted and pass a null along at each step, so
 * callers can chain them without checks. Input is read from the gamepad button states, while
 * volumes, window mode and sounds come from their singletons on each call.
 */
#include "Engine/Scripts/Menus/MenuControls.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Script.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"

namespace MenuControls
{
Entity* OwnEntity(const Script& script)
{
    return script.owner ? script.owner->owner : nullptr;
}

bool Pressed(int button)
{
    const auto& buttons = InputManager::Instance().gamepad.buttons;
    // The range test comes first, so the -1 that PressedDirection passes for an unmapped stick
    // button answers false instead of indexing the array.
    return button >= 0 && button < static_cast<int>(buttons.size()) &&
           buttons[static_cast<std::size_t>(button)] == ButtonState::Pressed;
}

bool PressedDirection(int stickButton)
{
    const int dpad = stickButton == PadButton::LYp   ? PadButton::DUp
                     : stickButton == PadButton::LYn ? PadButton::DDown
                     : stickButton == PadButton::LXp ? PadButton::DRight
                     : stickButton == PadButton::LXn ? PadButton::DLeft
                                                     : -1;
    return Pressed(stickButton) || Pressed(dpad);
}

void ShowSelection(UIRenderer* renderer, bool selected, const char* coloured, const char* grey)
{
    if (renderer && coloured && grey)
        renderer->SetTexture(selected ? coloured : grey);
}

MenuCanvasBehaviour* ParentCanvas(Entity* entity)
{
    HierarchyComponent* hierarchy = entity ? entity->GetComponent<HierarchyComponent>() : nullptr;
    Entity* parent = hierarchy ? hierarchy->GetParent() : nullptr;
    ScriptComponent* scripts = parent ? parent->GetComponent<ScriptComponent>() : nullptr;
    // Only the direct parent is searched, so a button nested one level deeper gets null here.
    return scripts ? scripts->GetScript<MenuCanvasBehaviour>() : nullptr;
}

void HideAndClose(MenuCanvasBehaviour* canvas)
{
    if (!canvas)
        return;
    canvas->HideTree();
    canvas->Close();
}

float RaisedVolume(float volume)
{
    // The jump at 0.85 keeps the result within 1.0: 0.84 becomes 0.95, and the next press gives
    // exactly 1.0.
    return volume >= 0.85f ? 1.0f : volume + 0.11f;
}

float LoweredVolume(float volume)
{
    // Mirrors RaisedVolume at the low end: 0.16 becomes 0.05, and the next press gives exactly 0
    // rather than a negative volume.
    return volume <= 0.15f ? 0.0f : volume - 0.11f;
}

float StoredVolume(int group)
{
    const auto [volume, exists] = AudioManager::Instance().GetGroupVolume(static_cast<std::uint8_t>(group));
    return exists ? volume : 0.0f;
}

void SetBarFrame(Entity* bar, int frame)
{
    UIRenderer* renderer = bar ? bar->GetComponent<UIRenderer>() : nullptr;
    if (renderer && renderer->animation.animation)
        renderer->animation.SetFrame(frame);
}

void ShowFullscreenTick(Entity* tick)
{
    if (UIRenderer* renderer = tick ? tick->GetComponent<UIRenderer>() : nullptr)
        renderer->SetTexture(GameWindow::Instance().fullscreen ? "Options_Tick.dds" : "Options_Tick_GREY.dds");
}

void PlayOnce(const std::string& sound, float volume, int group)
{
    AudioManager& audio = AudioManager::Instance();
    const int index = audio.GetSoundIndex(sound);
    audio.PlaySound(static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(index), volume, 0).Release();
}
} // namespace MenuControls
