#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct LevelChange;
struct MenuEvent;
class BtnPulse;
class ButtonCheck;
class UIRenderer;

// A button of the main menu ("NewGame", "LoadGame", "Options", "Credits",
// "Quit"): opens the main canvas on the first frame, shows its selection and
// carries out its choice.
class MainMenuBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MainMenuBehaviour)

public:
    explicit MainMenuBehaviour(ScriptComponent* owner);
    ~MainMenuBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnMenuEvent(const MenuEvent& event);
    // Shows the options screen's texts and draws its volume bars.
    void ShowOptionsScreen();
    // The main menu's own camera becomes active when its level starts.
    static void ActivateMainMenuCamera(const LevelChange& event);

    // Reflected variables, saved under these names.
    bool isNewGame = true;

    bool firstUpdateDone = false;

private:
    UIRenderer* renderer = nullptr;
    ButtonCheck* check = nullptr;
    BtnPulse* pulse = nullptr;
};
