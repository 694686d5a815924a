// The main menu's screens, each at every window size, played with the keys a
// keyboard player presses: only the screen on top is drawn (the main canvas
// stays behind the panels that cover it), everything fits its panel and the
// window, and a question's answers follow the stick the way they lie.
#include <filesystem>
#include <gtest/gtest.h>

#include "Game/GameController.h"
#include "tests/screens/ScreenRun.h"

namespace
{
const Drawn* Find(const std::vector<Drawn>& drawn, const std::string& name)
{
    for (const Drawn& d : drawn)
        if (d.name == name && !d.text)
            return &d;
    return nullptr;
}

// The name of the question's answer that shows its selected picture.
std::string Chosen(const std::vector<Drawn>& drawn, const std::string& yes, const std::string& no)
{
    for (const std::string& name : {yes, no})
        if (const Drawn* d = Find(drawn, name); d && d->what.find("_GREY") == std::string::npos)
            return name;
    return "none";
}

class MainMenuScreens : public ::testing::TestWithParam<ScreenSize>
{};
} // namespace

TEST_P(MainMenuScreens, EachScreenShowsAloneAndWhole)
{
    ScreenRun run("MainMenu", GetParam().width, GetParam().height);
    ASSERT_TRUE(run.Started());
    run.Seconds(1.5);
    const std::vector<std::string> behind{"Background"};
    auto check = [&](const std::string& picture, const std::vector<std::string>& open) {
        run.Frames(3);
        const std::vector<Drawn> drawn = run.DrawnNow();
        EXPECT_FALSE(run.Picture("main_menu_" + picture).empty());
        EXPECT_EQ(LayoutFaults(run, drawn, {open, behind}), "") << picture;
        return drawn;
    };
    check("buttons", {"MainMenuCanvas"});

    // Options, then back; credits, then back (S moves down the five buttons).
    run.Tap('S');
    run.Tap('S');
    run.Tap('3');
    check("options", {"OptionsScreen"});
    run.Tap('4');
    check("after_options", {"MainMenuCanvas"});
    run.Tap('S');
    run.Tap('3');
    check("credits", {"CreditsScreen"});
    run.Tap('4');

    // The three questions: each opens on its first answer, on the right; A
    // (the stick to the left) moves to the answer on the left, D back.
    struct Question
    {
        const char* picture;
        const char* canvas;
        const char* yes;
        const char* no;
        std::vector<int> keys; // from the button the previous question left selected
        bool save;
        bool unreadable = false; // a folder stands where the save should be
    };
    const std::vector<Question> questions{
        {"quit_question", "ConfirmMenu", "ConfirmYes", "ConfirmNo", {'S', '3'}, false},
        {"no_save_question", "LoadConfirmMenu", "LoadConfirmYes", "LoadConfirmNo", {'W', 'W', 'W', '3'}, false},
        {"new_game_question", "NewGameConfirmMenu", "NewConfirmYes", "NewConfirmNo", {'W', '3'}, true},
        {"unreadable_save_question", "LoadConfirmMenu", "LoadConfirmYes", "LoadConfirmNo", {'S', '3'}, false, true},
    };
    for (const Question& q : questions)
    {
        if (q.save)
            GameController::Instance().SaveGame();
        if (q.unreadable)
        {
            std::filesystem::remove("Data/GameData/GameLocalData.xml");
            std::filesystem::create_directory("Data/GameData/GameLocalData.xml");
        }
        for (int key : q.keys)
            run.Tap(key);
        std::vector<Drawn> drawn = check(q.picture, {q.canvas});
        const Drawn* yes = Find(drawn, q.yes);
        const Drawn* no = Find(drawn, q.no);
        ASSERT_TRUE(yes && no) << q.picture;
        if (const Drawn* panel = Find(drawn, q.canvas); panel && std::string(q.canvas) == "LoadConfirmMenu")
            EXPECT_EQ(panel->what, q.unreadable ? "MMenu_UnreadableSavePanel.dds" : "MMenu_NoSavePanel.dds")
                << q.picture << ": the question says why there is no game to load";
        EXPECT_GT(yes->box.left, no->box.right) << q.picture << ": the first answer lies on the right";
        EXPECT_EQ(Chosen(drawn, q.yes, q.no), q.yes) << q.picture;
        run.Tap('A');
        run.Frames(2);
        EXPECT_EQ(Chosen(run.DrawnNow(), q.yes, q.no), q.no) << q.picture << ": left moves to the left answer";
        run.Tap('D');
        run.Frames(2);
        EXPECT_EQ(Chosen(run.DrawnNow(), q.yes, q.no), q.yes) << q.picture << ": right moves back";
        run.Tap('4');
        check(std::string("after_") + q.picture, {"MainMenuCanvas"});
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainMenuScreens, ::testing::ValuesIn(ScreenSizes()),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return SizeName(info.param); });
