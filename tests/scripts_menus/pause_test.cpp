/*
 * Drives the pause menu by button presses and checks the state each press leaves. The fixture
 * builds the menu tree and starts the level; the tests then pause and call UpdatePaused through
 * PausedFrame instead of running level frames. Two numbers are followed: panel is 0 on the list,
 * else the index of the opened entry, and cursor is the list index, or ten times the panel plus
 * the button's index, so 31 is the second button of panel 3. Selected reads the position from
 * MenuManager, which has to agree with cursor.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

// The pause menu as the levels ship it: four entries, the options panel's
// buttons and bars, a third panel with one picture, and the question with
// "stay" first and "return" second.
class PauseTest : public MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        // The event handler is a singleton, so this subscription would last into the next test if
        // TearDown did not remove it.
        EventHandler<PauseEvent>::Instance().Subscribe(&Application::OnPause);
        menu = Sprite("PauseMenu", {"PauseMenu"});
        pause = AddScript<PauseBehaviour>(menu);
        for (const char* name : {"Pause_Resume", "Pause_Options", "Pause_Controls", "Pause_Quit"})
            entries.push_back(Button(name, menu));
        // The order of the children matters: the bar is child 1 of its entry, and tests fetch it
        // as ChildAt(entries[1], 1). The buttons are children 0, 2 and 4, while the cursor counts
        // only buttons and calls them 10, 11 and 12.
        Button("Options_BGM", entries[1]);
        Sprite("MusicBar", {}, entries[1]);
        Button("Options_SFX", entries[1]);
        Sprite("EffectsBar", {}, entries[1]);
        Button("Options_FullScreen", entries[1]);
        Sprite("Tick", {}, entries[1], "Options_Tick_GREY.dds");
        Sprite("ControlsPicture", {}, entries[2]); // to look at: nothing to select
        Button("Pause_Stay", entries[3]);
        Button("Pause_Return", entries[3]);
        // Comes last, so that the scripts start with the whole tree in place, although
        // PauseBehaviour was added before its entries existed.
        StartLevel();
    }
    void TearDown() override
    {
        EventHandler<PauseEvent>::Instance().Unsubscribe(&Application::OnPause);
        // The flag is set only by StartAudio, so tests that never opened a device do not shut one
        // down.
        if (audio)
            AudioManager::Instance().Shutdown();
        MenusFixture::TearDown();
    }

    // A button showing "<name>_GREY.dds", known to the texture manager in both forms.
    Entity* Button(const std::string& name, Entity* parent)
    {
        KnowTexture(name + ".dds");
        KnowTexture(name + "_GREY.dds");
        // Buttons start grey; the selected one is expected to switch to the plain name and back to
        // grey when the cursor leaves it.
        Entity* b = Sprite(name, {"Button"}, parent, name + "_GREY.dds");
        AddScript<BtnPulse>(b);
        return b;
    }

    // Returns whether a device came up, so a test can leave out its volume checks on a machine
    // without sound instead of failing.
    bool StartAudio()
    {
        AudioManager& a = AudioManager::Instance();
        a.soundFolder = folder->Path().string() + "/";
        a.Init();
        audio = AudioManager::IsReady();
        return audio;
    }

    // One paused frame with these buttons pressed.
    void PausedFrame(std::initializer_list<int> buttons = {})
    {
        // The buttons are released again after the update, so each call stands for one separate
        // press and nothing is held into the next.
        Press(buttons);
        pause->UpdatePaused();
        ReleaseButtons();
    }

    // Selection is used as a child index under the open menu's current parent. A missing menu or a
    // negative selection is caught before any entity is read.
    std::string Selected() const
    {
        MenuManager::Menu* top = MenuManager::Instance().Top();
        const int i = MenuManager::Instance().Selection();
        Entity* parent = top ? top->currentParent.Get<Entity>() : nullptr;
        Entity* e = i >= 0 ? ChildAt(parent, static_cast<std::size_t>(i)) : nullptr;
        return e ? e->name : "";
    }
    static bool Shown(Entity* e) { return e->GetComponent<UIRenderer>()->m_active; }
    static bool Paused() { return FrameClock::Instance().m_paused; }
    // Goes through the event rather than a direct call, so it relies on the subscription made in
    // SetUp.
    static void Pause() { EventHandler<PauseEvent>::Instance().Dispatch(true); }

    Entity* menu = nullptr;
    PauseBehaviour* pause = nullptr;
    std::vector<Entity*> entries;
    bool audio = false;
};

TEST_F(PauseTest, PausingShowsTheListAtItsFirstEntryAndTheCursorStaysInBounds)
{
    Pause();
    ASSERT_TRUE(Paused());
    EXPECT_TRUE(Shown(menu));
    EXPECT_TRUE(Shown(entries[3]));
    EXPECT_EQ(Selected(), "Pause_Resume");
    EXPECT_EQ(entries[0]->GetComponent<UIRenderer>()->m_textureName, "Pause_Resume.dds");
    EXPECT_TRUE(Script<BtnPulse>(entries[0])->pulsing);
    // One press more than the list has steps: the cursor goes 0, 1, 2, 3 and then stays at 3
    // instead of wrapping to the top. The five presses up below test the other end the same way.
    for (int i = 0; i < 4; ++i)
        PausedFrame({PadButton::LYn});
    EXPECT_EQ(pause->cursor, 3u);
    EXPECT_EQ(Selected(), "Pause_Quit");
    EXPECT_EQ(entries[0]->GetComponent<UIRenderer>()->m_textureName, "Pause_Resume_GREY.dds");
    for (int i = 0; i < 5; ++i)
        PausedFrame({PadButton::LYp});
    EXPECT_EQ(pause->cursor, 0u);
    EXPECT_EQ(Selected(), "Pause_Resume");
    PausedFrame({PadButton::A}); // A on "resume"
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(MenuManager::Instance().IsMenuOpen(pause->menuName));
}

TEST_F(PauseTest, BOnTheListResumes)
{
    Pause();
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::B});
    EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, TheOptionsPanelChangesTheVolumesAndBReturnsToItsEntry)
{
    const bool withAudio = StartAudio();
    Pause();
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::A});
    EXPECT_EQ(pause->panel, 1);
    // Panel 1, first button: 1 * 10 + 0.
    EXPECT_EQ(pause->cursor, 10u);
    EXPECT_EQ(Selected(), "Options_BGM");
    EXPECT_TRUE(Shown(ChildAt(entries[1], 1)));
    EXPECT_FALSE(Shown(ChildAt(entries[2], 0))) << "only the chosen entry's panel";
    if (withAudio)
    {
        AudioManager& a = AudioManager::Instance();
        a.SetGroupVolume(AudioGroup::Music, 1.0f);
        PausedFrame({PadButton::LXp}); // right at 1.0 does nothing
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Music).first, 1.0f);
        // One press left lowers the volume by 0.11, from 1.0 to 0.89.
        PausedFrame({PadButton::LXn});
        EXPECT_NEAR(a.GetGroupVolume(AudioGroup::Music).first, 0.89f, 1e-5);
        PausedFrame({PadButton::LYn}); // effects
        EXPECT_EQ(pause->cursor, 11u);
        // A step of 0.11 from 0.12 would leave 0.01, but exactly 0 is expected: a remainder that
        // small has to end at silence.
        a.SetGroupVolume(AudioGroup::Effects, 0.12f);
        PausedFrame({PadButton::LXn});
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Effects).first, 0.0f);
        PausedFrame({PadButton::LXn}); // left at 0 does nothing
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Effects).first, 0.0f);
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Interface).first, 0.0f) << "the interface follows the effects";
    }
    else
        PausedFrame({PadButton::LYn});
    // Both branches arrive here with the cursor on 11, so the first press moves to 12 and the
    // second must stop at the last button.
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::LYn});
    EXPECT_EQ(pause->cursor, 12u);
    // B inside a panel goes back one level only: the cursor returns to the entry that opened the
    // panel, and the game stays paused. On the list itself B resumes.
    PausedFrame({PadButton::B});
    EXPECT_EQ(pause->panel, 0);
    EXPECT_EQ(pause->cursor, 1u);
    EXPECT_EQ(Selected(), "Pause_Options");
    EXPECT_FALSE(Shown(ChildAt(entries[1], 1)));
    EXPECT_TRUE(Paused());
}

TEST_F(PauseTest, APanelWithNothingToSelectReturnsWithoutClosingTheMenu)
{
    Pause();
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::A});
    EXPECT_EQ(pause->panel, 2);
    EXPECT_TRUE(Shown(ChildAt(entries[2], 0)));
    // With no button in the panel, A has nothing to confirm and must leave the panel open; B is
    // the way back.
    PausedFrame({PadButton::A}); // nothing here
    EXPECT_EQ(pause->panel, 2);
    PausedFrame({PadButton::B});
    EXPECT_EQ(pause->panel, 0);
    EXPECT_EQ(pause->cursor, 2u);
    EXPECT_TRUE(MenuManager::Instance().IsMenuOpen(pause->menuName));
    EXPECT_EQ(Selected(), "Pause_Controls");
    PausedFrame({PadButton::LYn});
    EXPECT_EQ(Selected(), "Pause_Quit") << "the list still answers";
}

TEST_F(PauseTest, StayLeavesTheCursorOnTheQuestionAndReturnGoesToTheMainMenu)
{
    Pause();
    for (int i = 0; i < 3; ++i)
        PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::A});
    EXPECT_EQ(pause->panel, 3);
    EXPECT_EQ(pause->cursor, 30u);
    EXPECT_EQ(Selected(), "Pause_Stay");
    // Staying answers the question but does not resume: it leads back to the list, on the entry
    // that asked.
    PausedFrame({PadButton::A}); // stay
    EXPECT_EQ(pause->panel, 0);
    EXPECT_EQ(pause->cursor, 3u);
    EXPECT_EQ(Selected(), "Pause_Quit");
    EXPECT_TRUE(Paused());

    PausedFrame({PadButton::A});
    PausedFrame({PadButton::LXn}); // left moves to "return"
    EXPECT_EQ(pause->cursor, 31u);
    EXPECT_EQ(Selected(), "Pause_Return");
    // A second press left must stay on 31, since there is no button after "return".
    PausedFrame({PadButton::LXn});
    EXPECT_EQ(pause->cursor, 31u);
    PausedFrame({PadButton::A});
    EXPECT_FALSE(Paused());
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "MainMenu");
}

TEST_F(PauseTest, TheCloseRequestOpensTheReturnQuestionOnReturn)
{
    // Called while the game is running, so the request has to pause it and open panel 3 by itself.
    // The cursor starts on 31 here, not on 30 as when the player opens the question from the list.
    PauseBehaviour::OnCloseRequest();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(pause->panel, 3);
    EXPECT_EQ(pause->cursor, 31u);
    EXPECT_EQ(Selected(), "Pause_Return");
    EXPECT_TRUE(Shown(ChildAt(entries[3], 1)));
    EXPECT_EQ(Application::Instance().m_state, 1) << "asked, not quit";
    PausedFrame({PadButton::A});
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "MainMenu");
}

TEST_F(PauseTest, TheCloseRequestWhilePausedInAPanelMovesToTheQuestion)
{
    Pause();
    PausedFrame({PadButton::LYn});
    PausedFrame({PadButton::A}); // the options panel
    ASSERT_EQ(pause->panel, 1);
    PauseBehaviour::OnCloseRequest();
    EXPECT_EQ(pause->panel, 3);
    EXPECT_EQ(pause->cursor, 31u);
    EXPECT_EQ(Selected(), "Pause_Return");
    EXPECT_FALSE(Shown(ChildAt(entries[1], 1))) << "the options panel is put away";
    // Leads to the quit entry, which owns the question, and not to the options entry whose panel
    // was open before the request.
    PausedFrame({PadButton::B});
    EXPECT_EQ(pause->cursor, 3u);
    EXPECT_EQ(Selected(), "Pause_Quit");
}

TEST_F(PauseTest, ALevelWithNoQuestionToAskEndsOnTheCloseRequest)
{
    // The fixture has already started a level with the pause menu, so that one is stopped before
    // another takes its place. Here the request is expected to turn m_state from 1 to 0 at once.
    StopLevel();
    UseLevel("Splash");
    StartLevel();
    PauseBehaviour::OnCloseRequest();
    EXPECT_EQ(Application::Instance().m_state, 0);
}

TEST(PauseNames, GreyAndColouredPictureNames)
{
    struct Case
    {
        const char* name;
        const char* coloured;
        const char* grey;
    };
    // The suffix goes in before the last dot, so "ui.v2.dds" becomes "ui.v2_GREY.dds", but it is
    // taken out wherever it stands, so "ui_GREY.v2.dds" becomes "ui.v2.dds".
    const Case cases[] = {
        {"a.dds", "", "a_GREY.dds"},         {"a_GREY.dds", "a.dds", ""},         {"x_GREY", "", ""},
        {"ui.v2.dds", "", "ui.v2_GREY.dds"}, {"ui_GREY.v2.dds", "ui.v2.dds", ""}, {"", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PauseBehaviour::ColouredName(c.name), c.coloured) << c.name;
        EXPECT_EQ(PauseBehaviour::GreyName(c.name), c.grey) << c.name;
    }
}
