#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct MenuEvent;
class BtnPulse;
class ButtonCheck;
class Entity;
class UIRenderer;

// A button of the main menu's options screen: "SFX" and "BGM" change the
// effect and music volumes with left and right, "Fullscreen" switches the
// window mode. The canvas's child 3 is the music bar, 4 the effect bar and 5
// the full-screen tick.
class OptionsScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(OptionsScreenBehaviour)

public:
    explicit OptionsScreenBehaviour(ScriptComponent* owner);
    ~OptionsScreenBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);
    // Draws this button's volume bar from the stored volume.
    void RefreshVolumeBar();
    // The options screen's texts and its buttons' inner pictures; shown,
    // each button's volume bar is drawn again too.
    static void SetTextsShown(bool shown);

    bool barsRefreshed = false;

private:
    void AdjustVolume();
    void CloseOptionsScreen();
    // The canvas child at index, or null.
    Entity* CanvasChild(std::size_t index) const;
    // The group and bar of a volume button; false on other buttons.
    bool VolumeOf(int& group, Entity*& bar) const;

    Entity* entity = nullptr;
    UIRenderer* renderer = nullptr;
    ButtonCheck* check = nullptr;
    BtnPulse* pulse = nullptr;
};
