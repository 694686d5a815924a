/*
 * Gives each main menu button its look and its action, chosen by the name of the entity that
 * carries the script. Start caches the components next to it and subscribes to the events. Update
 * reads the Selected flag of ButtonCheck to pick the coloured or grey picture and to run the
 * pulse. OnMenuEvent answers a press of its own button by opening a tagged canvas, or by asking
 * the fade for a transition whose handler on the GameController starts or loads the game.
 */
#include "Engine/Scripts/Menus/MainMenuBehaviour.h"

#include <cstring>

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Engine/Scripts/Menus/OptionsScreenBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

HW_REGISTER_VARIABLES(MainMenuBehaviour, HW_VARIABLE(isNewGame, TypeCode::Bool, VariableFlags::Shown))

using namespace GameDetail;

namespace
{
struct ButtonPictures
{
    const char* name;
    const char* coloured;
    const char* grey;
};

// Compares whole names and returns null for one that is not in the table; Update then leaves the
// picture alone but still drives the pulse.
const ButtonPictures* PicturesOf(const std::string& name)
{
    static const ButtonPictures table[] = {
        {"NewGame", "MMenu_StartGame.dds", "MMenu_StartGame_GREY.dds"},
        {"LoadGame", "MMenu_LoadGame.dds", "MMenu_LoadGame_GREY.dds"},
        {"Options", "MMenu_Options.dds", "MMenu_Options_GREY.dds"},
        {"Credits", "MMenu_Credits.dds", "MMenu_Credits_GREY.dds"},
        {"Quit", "MMenu_Exit.dds", "MMenu_Exit_GREY.dds"},
    };
    for (const ButtonPictures& p : table)
        if (name == p.name)
            return &p;
    return nullptr;
}

MenuCanvasBehaviour* TaggedCanvas(const Tag& tag)
{
    return ScriptOf<MenuCanvasBehaviour>(tag.First());
}

// Does nothing when no canvas carries the tag. Passing false opens a scrollable canvas at the top
// of its list.
void OpenTagged(const Tag& tag)
{
    if (MenuCanvasBehaviour* canvas = TaggedCanvas(tag))
        canvas->Open(false);
}

// The load question's panel says whether there is no save or one that
// cannot be read (it is kept aside when a new game is saved).
void ShowNoSavePanel(const Tag& tag, bool unreadable)
{
    if (Entity* entity = tag.First())
        if (UIRenderer* panel = entity->GetComponent<UIRenderer>())
            panel->SetTexture(unreadable ? "MMenu_UnreadableSavePanel.dds" : "MMenu_NoSavePanel.dds");
}
} // namespace

MainMenuBehaviour::MainMenuBehaviour(ScriptComponent* owner) : Script(owner)
{}

MainMenuBehaviour::~MainMenuBehaviour() = default;

void MainMenuBehaviour::ActivateMainMenuCamera(const LevelChange&)
{
    CameraManager::Instance().SetActiveCamera("MainMenuCam");
}

void MainMenuBehaviour::Start()
{
    // The camera handler is static and is subscribed without an object; Stop removes it in the
    // same form.
    EventHandler<LevelChange>::Instance().Subscribe(&MainMenuBehaviour::ActivateMainMenuCamera);
    EventHandler<MenuEvent>::Instance().Subscribe(&MainMenuBehaviour::OnMenuEvent, this);
    Entity* entity = MenuControls::OwnEntity(*this);
    renderer = ComponentOf<UIRenderer>(entity);
    check = ScriptOf<ButtonCheck>(entity);
    pulse = ScriptOf<BtnPulse>(entity);
}

void MainMenuBehaviour::Stop()
{
    EventHandler<LevelChange>::Instance().Unsubscribe(&MainMenuBehaviour::ActivateMainMenuCamera);
    EventHandler<MenuEvent>::Instance().Unsubscribe(&MainMenuBehaviour::OnMenuEvent, this);
}

void MainMenuBehaviour::Update(double)
{
    Entity* entity = MenuControls::OwnEntity(*this);
    if (!entity)
        return;
    // The canvas gets its menuName in its own Start, so opening it waits for the first Update
    // instead of relying on the order of the Starts. The IsMenuOpen test keeps a second button of
    // the same canvas from opening it again.
    if (!firstUpdateDone)
    {
        if (MenuCanvasBehaviour* canvas = MenuControls::ParentCanvas(entity))
            if (!MenuManager::Instance().IsMenuOpen(canvas->menuName))
                canvas->Open(false);
        firstUpdateDone = true;
    }
    if (!check)
        return;
    const ButtonPictures* pictures = PicturesOf(entity->name);
    if (check->Selected)
    {
        static const Tag quitTag("ConfirmMenu");
        if (pictures)
            MenuControls::ShowSelection(renderer, true, pictures->coloured, pictures->grey);
        MenuCanvasBehaviour* quit = TaggedCanvas(quitTag);
        if (!quit || !pulse)
            return;
        // The selected button pulses only while the quit question is closed; its coloured picture
        // stays in both cases.
        pulse->Play(!MenuManager::Instance().IsMenuOpen(quit->menuName));
        return;
    }
    if (pictures)
        MenuControls::ShowSelection(renderer, false, pictures->coloured, pictures->grey);
    if (pulse)
        pulse->Play(false);
}

void MainMenuBehaviour::OnMenuEvent(const MenuEvent& event)
{
    Entity* entity = MenuControls::OwnEntity(*this);
    // Each subscribed button receives the event, so the handle decides whose press it was.
    if (!entity || event.button != entity->GetHandle())
        return;
    static const Tag quitTag("ConfirmMenu");
    static const Tag optionsTag("OptionsScreen");
    static const Tag creditsTag("CreditsScreen");
    static const Tag newGameTag("NewGameConfirmMenu");
    static const Tag loadGameTag("LoadGameConfirmMenu");
    const std::string& name = entity->name;
    if (name == "Quit")
        OpenTagged(quitTag);
    else if (name == "Options")
    {
        // Both steps depend on the tagged entity: without the screen its texts are not shown
        // either.
        if (optionsTag.First())
        {
            ShowOptionsScreen();
            OpenTagged(optionsTag);
        }
    }
    else if (name == "Credits")
        OpenTagged(creditsTag);
    else
    {
        GameController& game = GameController::Instance();
        // One look at the file: an unreadable one is reported once.
        const GameController::SaveStatus save = game.SaveGameStatus();
        const bool saved = save == GameController::SaveStatus::Good;
        // Only a Good save counts as saved. New game with a save asks first, and load without one
        // shows the panel. The other two cases, new game without a Good save and load with one, go
        // straight to the fade. An unreadable save therefore does not make new game ask.
        if (isNewGame && saved)
            OpenTagged(newGameTag);
        else if (!isNewGame && !saved)
        {
            ShowNoSavePanel(loadGameTag, save == GameController::SaveStatus::Unreadable);
            OpenTagged(loadGameTag);
        }
        else
        {
            // The main canvas closes only once a fade has taken the request:
            // refused, the menu stays usable.
            const bool started = isNewGame
                                     ? FadeInOutBehaviour::RequestTransition(1.0f, &GameController::OnNewGame, &game)
                                     : FadeInOutBehaviour::RequestTransition(1.0f, &GameController::OnLoadGame, &game);
            if (started)
                if (MenuCanvasBehaviour* canvas = MenuControls::ParentCanvas(entity))
                    canvas->Close();
        }
    }
}

void MainMenuBehaviour::ShowOptionsScreen()
{
    OptionsScreenBehaviour::SetTextsShown(true);
}
