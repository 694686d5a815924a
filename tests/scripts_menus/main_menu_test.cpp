/*
 * Drives the main menu from its first frame to its outcomes: a pending level, an open question or
 * screen, or the end of the main loop. The fixture builds each canvas with its buttons as
 * children, and Begin() starts the level and plays the frame that opens the main canvas. From
 * there tests move the selection and confirm through MenuManager, or press pad buttons and play a
 * frame, and then look at the open menus, the selected child and Application. Child order matters,
 * since a selection is an index into the canvas's children. Whether a save file exists decides
 * which way NewGame and LoadGame go.
 */
#include <fstream>
#include <gtest/gtest.h>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/ConfirmMenuBehaviour.h"
#include "Engine/Scripts/Menus/CreditsScreenBehaviour.h"
#include "Engine/Scripts/Menus/LoadGameConfirmMenuBehaviour.h"
#include "Engine/Scripts/Menus/MainMenuBehaviour.h"
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"
#include "Engine/Scripts/Menus/NewGameConfirmMenuBehaviour.h"
#include "Engine/Scripts/Menus/OptionsScreenBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

// The "MainMenu" level as the game ships it, in small: the main canvas with
// its five buttons, the three questions, the options and the credits, and
// the fade overlay.
class MainMenuTest : public MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        UseLevel("MainMenu");
        Entity* overlay = Sprite("FadeInOut", {"FadeInOut"});
        AddScript<FadeInOutBehaviour>(overlay);

        main = Canvas("MainCanvas", {});
        // The order fixes the indices: from NewGame, SelectNext(1) reaches LoadGame, 2 Options, 3
        // Credits and 4 Quit, and ChildAt(main, i) counts the same way.
        for (const char* name : {"NewGame", "LoadGame", "Options", "Credits", "Quit"})
        {
            Entity* b = Button(name, main);
            // Only LoadGame gets false. The name is wrapped in a std::string because comparing two
            // char pointers would compare addresses.
            AddScript<MainMenuBehaviour>(b)->isNewGame = std::string(name) != "LoadGame";
        }
        quit = Canvas("ConfirmMenu", {"ConfirmMenu"});
        AddScript<ConfirmMenuBehaviour>(Button("ConfirmYes", quit));
        AddScript<ConfirmMenuBehaviour>(Button("ConfirmNo", quit));
        overwrite = Canvas("NewGameConfirmMenu", {"NewGameConfirmMenu"});
        AddScript<NewGameConfirmMenuBehaviour>(Button("NewConfirmYes", overwrite));
        AddScript<NewGameConfirmMenuBehaviour>(Button("NewConfirmNo", overwrite));
        noSave = Canvas("LoadConfirmMenu", {"LoadGameConfirmMenu"});
        AddScript<LoadGameConfirmMenuBehaviour>(Button("LoadConfirmYes", noSave));
        AddScript<LoadGameConfirmMenuBehaviour>(Button("LoadConfirmNo", noSave));
        options = Canvas("OptionsScreen", {"OptionsScreen"});
        for (const char* name : {"SFX", "BGM", "Fullscreen"})
            AddScript<OptionsScreenBehaviour>(Button(name, options));
        // These follow the three buttons, so they are children 3, 4 and 5 of the options canvas.
        // They have no Button tag.
        Sprite("MusicBar", {}, options);
        Sprite("EffectsBar", {}, options);
        Sprite("Tick", {}, options, "Options_Tick_GREY.dds");
        credits = Canvas("CreditsScreen", {"CreditsScreen"});
        AddScript<CreditsScreenBehaviour>(Button("Back", credits));
        for (const char* picture : {"MMenu_StartGame.dds", "MMenu_StartGame_GREY.dds", "MMenu_LoadGame.dds",
                                    "MMenu_LoadGame_GREY.dds", "Options_Tick.dds", "Options_Tick_GREY.dds"})
            KnowTexture(picture);
    }

    Entity* Canvas(const std::string& name, std::initializer_list<const char*> tags)
    {
        Entity* canvas = Sprite(name, tags);
        AddScript<MenuCanvasBehaviour>(canvas);
        return canvas;
    }

    // A button is a tagged child of its canvas with two scripts: ButtonCheck carries the Selected
    // flag and BtnPulse the pulsing one. The quit test shows that a button can be selected without
    // pulsing.
    Entity* Button(const std::string& name, Entity* canvas)
    {
        Entity* b = Sprite(name, {"Button"}, canvas);
        AddScript<ButtonCheck>(b);
        AddScript<BtnPulse>(b);
        return b;
    }

    // An empty root element is enough for the menu to count a save as present. The tests write it
    // before Begin(), and the temporary stream is closed at the end of the statement, so the file
    // is complete by then.
    static void WriteSave()
    {
        std::filesystem::create_directories("Data/GameData");
        std::ofstream("Data/GameData/GameLocalData.xml") << "<GameLocalData />";
    }

    bool Open(Entity* canvas) { return MenuManager::Instance().IsMenuOpen(canvas->name); }
    // Turns the top menu's selection index into the name of the child it points at. No open menu,
    // a lost parent or an index out of range gives an empty string, so a test fails on the
    // comparison and not on a bad iterator.
    static std::string Selected()
    {
        MenuManager::Menu* top = MenuManager::Instance().Top();
        if (!top)
            return "";
        Entity* parent = top->currentParent.Get<Entity>();
        const int i = MenuManager::Instance().Selection();
        HierarchyComponent* h = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
        if (!h || i < 0 || i >= static_cast<int>(h->children.size()))
            return "";
        return std::next(h->children.begin(), i)->Get<Entity>()->name;
    }
    // The first frame opens the main canvas.
    void Begin()
    {
        StartLevel();
        Frame(0.016);
    }
    // Frames until a level change is pending, at most n.
    bool RunToLevelChange(int n = 200)
    {
        // 200 frames of 0.016 s are 3.2 s; the loop ends early once the change is pending.
        for (int i = 0; i < n && !Application::Instance().m_changeLevel; ++i)
            Frame(0.016);
        return Application::Instance().m_changeLevel;
    }
    std::string Pending() const
    {
        Level* pending = Application::Instance().m_pendingLevel;
        return pending ? pending->name : "";
    }

    Entity* main = nullptr;
    Entity* quit = nullptr;
    Entity* overwrite = nullptr;
    Entity* noSave = nullptr;
    Entity* options = nullptr;
    Entity* credits = nullptr;
};

TEST_F(MainMenuTest, TheFirstFrameOpensTheMainCanvasWithNewGameSelected)
{
    Begin();
    EXPECT_TRUE(Open(main));
    EXPECT_EQ(Selected(), "NewGame");
    Entity* newGame = ChildAt(main, 0);
    EXPECT_EQ(newGame->GetComponent<UIRenderer>()->m_textureName, "MMenu_StartGame.dds");
    EXPECT_EQ(ChildAt(main, 1)->GetComponent<UIRenderer>()->m_textureName, "MMenu_LoadGame_GREY.dds");
    EXPECT_TRUE(Script<BtnPulse>(newGame)->pulsing);
    // The main menu's canvases move across, the others up and down.
    EXPECT_TRUE(MenuManager::Instance().menus["MainCanvas"].vertical);
    EXPECT_FALSE(MenuManager::Instance().menus["ConfirmMenu"].vertical);
    EXPECT_FALSE(MenuManager::Instance().menus["LoadConfirmMenu"].vertical);
}

TEST_F(MainMenuTest, NewGameWithoutASaveFadesAndStartsInTheTown)
{
    Begin();
    MenuManager::Instance().Confirm();
    EXPECT_TRUE(Game().fading);
    EXPECT_FALSE(Open(main)) << "the main canvas closes once the fade took the request";
    ASSERT_TRUE(RunToLevelChange());
    EXPECT_EQ(Pending(), "Exterior");
}

TEST_F(MainMenuTest, NewGameOverASaveAsksFirstAndBOrNoCloseTheQuestion)
{
    WriteSave();
    Begin();
    MenuManager& menus = MenuManager::Instance();
    // With a save on disk, the choice that otherwise starts a game at once opens the question and
    // starts no fade.
    menus.Confirm();
    EXPECT_FALSE(Game().fading);
    ASSERT_TRUE(Open(overwrite));
    EXPECT_EQ(Selected(), "NewConfirmYes");
    menus.SelectNext(1);
    menus.Confirm(); // "no"
    EXPECT_FALSE(Open(overwrite));
    EXPECT_FALSE(ChildAt(overwrite, 0)->GetComponent<UIRenderer>()->m_active) << "hidden at once";
    EXPECT_TRUE(Open(main));

    menus.Confirm();
    ASSERT_TRUE(Open(overwrite));
    Frame(0.016);
    Press({PadButton::B}); // B on "yes" closes without starting
    Frame(0.016);
    ReleaseButtons();
    EXPECT_FALSE(Open(overwrite));
    EXPECT_FALSE(Game().fading);

    // The first confirm opens the question, the second answers it on the preselected yes, without
    // a frame between them.
    menus.Confirm();
    menus.Confirm(); // "yes"
    EXPECT_TRUE(Game().fading);
    ASSERT_TRUE(RunToLevelChange());
    EXPECT_EQ(Pending(), "Exterior");
}

TEST_F(MainMenuTest, LoadWithASaveLoadsAndWithoutOneOffersANewGame)
{
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(1);
    EXPECT_EQ(Selected(), "LoadGame");
    // No save was written in this test, so LoadGame leads to the question.
    menus.Confirm();
    ASSERT_TRUE(Open(noSave));
    EXPECT_FALSE(Game().fading);
    menus.Confirm(); // "yes" on the question starts a new game, not a load
    ASSERT_TRUE(RunToLevelChange());
    EXPECT_EQ(Pending(), "Exterior");
}

TEST_F(MainMenuTest, LoadWithASaveGoesStraightToTheKitchen)
{
    WriteSave();
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(1);
    menus.Confirm();
    EXPECT_FALSE(Open(noSave));
    EXPECT_TRUE(Game().fading);
    ASSERT_TRUE(RunToLevelChange());
    EXPECT_EQ(Pending(), "Interior");
}

TEST_F(MainMenuTest, AChoiceDuringARunningFadeChangesNothing)
{
    Begin();
    ASSERT_TRUE(FadeInOutBehaviour::Request(0, 1.0f)); // something else darkens the screen
    MenuManager::Instance().Confirm();
    EXPECT_TRUE(Open(main)) << "the refused start leaves the menu usable";
    // 100 frames are 1.6 s and the darkening needs 1 s, so the screen does turn black; the refused
    // start must not be carried out there.
    for (int i = 0; i < 100; ++i)
        Frame(0.016);
    EXPECT_FALSE(Application::Instance().m_changeLevel);
}

TEST_F(MainMenuTest, OptionsOpenWithTheirBarsAndBLeavesThem)
{
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(2);
    ASSERT_EQ(Selected(), "Options");
    menus.Confirm();
    ASSERT_TRUE(Open(options));
    EXPECT_EQ(Selected(), "SFX");
    // Child 3 is the music bar and child 5 the tick, whose picture depends on the window's current
    // state, so the expected name is worked out from it.
    EXPECT_TRUE(ChildAt(options, 3)->GetComponent<UIRenderer>()->m_active);
    EXPECT_EQ(ChildAt(options, 5)->GetComponent<UIRenderer>()->m_textureName,
              GameWindow::Instance().fullscreen ? "Options_Tick.dds" : "Options_Tick_GREY.dds");
    Frame(0.016);
    Press({PadButton::B});
    Frame(0.016);
    ReleaseButtons();
    EXPECT_FALSE(Open(options));
    EXPECT_FALSE(ChildAt(options, 0)->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(Open(main));
}

TEST_F(MainMenuTest, CreditsCloseOnBOrTheirBackButton)
{
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(3);
    ASSERT_EQ(Selected(), "Credits");
    menus.Confirm();
    ASSERT_TRUE(Open(credits));
    Frame(0.016);
    Press({PadButton::B});
    Frame(0.016);
    ReleaseButtons();
    EXPECT_FALSE(Open(credits));
    // Closing the credits leaves Credits selected underneath, so one confirm reopens them, and the
    // next one lands on the back button.
    menus.Confirm();
    ASSERT_TRUE(Open(credits));
    menus.Confirm(); // the back button
    EXPECT_FALSE(Open(credits));
}

TEST_F(MainMenuTest, QuitAsksAndYesEndsTheLoop)
{
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(4);
    ASSERT_EQ(Selected(), "Quit");
    menus.Confirm();
    ASSERT_TRUE(Open(quit));
    Frame(0.016);
    Entity* quitButton = ChildAt(main, 4);
    EXPECT_FALSE(Script<BtnPulse>(quitButton)->pulsing) << "the main menu rests while the question is open";
    EXPECT_TRUE(Script<ButtonCheck>(quitButton)->Selected);
    menus.SelectNext(1);
    menus.Confirm(); // "no"
    EXPECT_FALSE(Open(quit));
    // m_state is 1 while the application runs; a no must leave it there, and the yes below sets it
    // to 0, which ends the loop.
    EXPECT_EQ(Application::Instance().m_state, 1);
    menus.Confirm();
    menus.Confirm(); // "yes"
    EXPECT_EQ(Application::Instance().m_state, 0);
}

TEST_F(MainMenuTest, TheWindowsCloseRequestAsksTheQuitQuestion)
{
    Begin();
    // A close request takes the same way as the Quit button: it opens the question with yes
    // selected and ends nothing by itself.
    PauseBehaviour::OnCloseRequest();
    ASSERT_TRUE(Open(quit));
    EXPECT_EQ(Selected(), "ConfirmYes");
    EXPECT_EQ(Application::Instance().m_state, 1);
    PauseBehaviour::OnCloseRequest(); // asked again: still the one question
    EXPECT_TRUE(Open(quit));
    MenuManager::Instance().Confirm();
    EXPECT_EQ(Application::Instance().m_state, 0);
}

TEST_F(MainMenuTest, TheOptionsVolumesStepWithLeftAndRight)
{
    AudioManager& audio = AudioManager::Instance();
    audio.soundFolder = folder->Path().string() + "/";
    audio.Init();
    if (!AudioManager::IsReady())
        GTEST_SKIP() << "no audio device (run with SDL_AUDIODRIVER=dummy)";
    Begin();
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(2);
    menus.Confirm();
    ASSERT_EQ(Selected(), "SFX");
    auto volume = [&](std::uint8_t group) { return audio.GetGroupVolume(group).first; };
    audio.SetGroupVolume(AudioGroup::Effects, 1.0f);
    // Already at the top, so a raise changes nothing.
    Press({PadButton::LXp});
    Frame(0.016);
    EXPECT_FLOAT_EQ(volume(AudioGroup::Effects), 1.0f);
    // One step is 0.11: 1.0 goes to 0.89, and the interface group moves along with the effects.
    Press({PadButton::LXn});
    Frame(0.016);
    EXPECT_NEAR(volume(AudioGroup::Effects), 0.89f, 1e-5);
    EXPECT_NEAR(volume(AudioGroup::Interface), 0.89f, 1e-5);
    Press({PadButton::LXp, PadButton::LXn}); // both in one frame: raise only
    Frame(0.016);
    // From 0.89 a raise gives 1.0; a raise followed by a lowering would end at 0.89 again.
    EXPECT_FLOAT_EQ(volume(AudioGroup::Effects), 1.0f);

    // Released before the selection moves, so that no held direction steps the music volume in the
    // next frame.
    ReleaseButtons();
    menus.SelectNext(1);
    Frame(0.016);
    ASSERT_EQ(Selected(), "BGM");
    // 0.12 less a step of 0.11 leaves 0.01, yet the result has to be exactly 0; the further step
    // after it must not go below.
    audio.SetGroupVolume(AudioGroup::Music, 0.12f);
    Press({PadButton::LXn});
    Frame(0.016);
    EXPECT_FLOAT_EQ(volume(AudioGroup::Music), 0.0f);
    Press({PadButton::LXn});
    Frame(0.016);
    EXPECT_FLOAT_EQ(volume(AudioGroup::Music), 0.0f);
    ReleaseButtons();
    // The audio manager is a singleton and would stay open for the tests after this one.
    audio.Shutdown();
}
