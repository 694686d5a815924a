/*
 * Checks how dialogue is read from an XML database and played line by line on a screen of tagged
 * entities. A fixture writes a small database and loads it before each test, so a test starts at
 * SetOpen with a category and sequence index, moves on with Advance or with Update under a pressed
 * confirm button, and then reads the public state of the singletons. Opening takes control from
 * the player and stops the clock; finishing gives both back and stores the next tutorial step.
 * Tests that look at text or pictures must build the screen before they open a sequence. The last
 * two tests replace the small database with bad files and with the shipped one.
 */
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "tests/support/TestEntity.h"

#include "GameDataFixture.h"

namespace
{
// The path is relative, so writing, loading, copying and removing all depend on the same working
// directory.
const char* const DialoguePath = "Data/Dialogue/DialogueSystemDatabase.xml";

// Category 0 has sequences 0 to 3; sequence 1 has two pictures in two
// groups, a picture line and a text line; category 1 has no sequences.
const char* const SmallDialogue = R"(<DialogueSystemDatabase>
  <C Name="Tutorial">
    <S Name="Zero"><Line Person="Guide"><T Value="Hello"/></Line></S>
    <S Name="One">
      <Line Person="Guide" Type="1" Audio=""><T Value="Look"/><T Value="unused"/></Line>
      <Pictures><P Name="PicA.dds" x="10" y="20" w="3" h="4" Animated="false"/></Pictures>
      <Line Person="Cook" Type="0"><T Value="Back to words"/></Line>
      <More><P Name="Wave" x=" 1.5" Animated="yes"/></More>
      <Line Person="Cook" Type="2"/>
    </S>
    <S Name="Two"><Line><T/></Line></S>
    <S Name="Three"><Line Person="Guide"><T Value="a"/></Line><Line Person="Guide"><T Value="b"/></Line></S>
  </C>
  <C Name="Empty"/>
</DialogueSystemDatabase>)";
} // namespace

// Holds a loaded small database for each test and, after BuildScreen, the entities of a dialogue
// screen. The load has already left one log record, for the category without sequences, so a test
// that counts records must either expect that one or take its own starting count.
class DialogueTest : public GameDataTest
{
protected:
    // The order matters: the base set-up comes first, then the file is written, and LoadDatabase
    // reads it last.
    void SetUp() override
    {
        GameDataTest::SetUp();
        Write(DialoguePath, SmallDialogue);
        DialogueSystem::Instance().LoadDatabase();
    }

    // A dialogue screen: text, speaker, portrait, prompt, black background and
    // three picture renderers, all tagged "DialogueUI".
    void BuildScreen()
    {
        TagRegistry& tags = TagRegistry::Instance();
        // Builds one entity with a Transform and the requested components, tags it "DialogueUI"
        // and then with the extra tags. The returned pointer is borrowed: the entity belongs to
        // the entities vector, which holds unique_ptrs, so earlier pointers stay valid when the
        // vector grows.
        const auto add = [&](const char* name, bool font, bool sprite, std::initializer_list<const char*> extraTags) {
            auto& e = *entities.emplace_back(std::make_unique<TestEntity>());
            e->name = name;
            e->AddComponent<Transform>();
            if (font)
                e->AddComponent<FontComponent>();
            if (sprite)
                e->AddComponent<UIRenderer>();
            tags.AddTag(tags.GetTagIndex("DialogueUI"), e.handle);
            for (const char* t : extraTags)
                tags.AddTag(tags.GetTagIndex(t), e.handle);
            return e.entity;
        };
        text = add("DialogueText", true, false, {"DialogueText"});
        add("PersonText", true, false, {});
        // The box shares the "DialogueText" tag with the text itself; the picture test expects the
        // two to be hidden and shown together.
        textBox = add("TextBox", false, true, {"DialogueText"});
        portrait = add("Portrait", false, true, {});
        add("TalkPrompt", false, true, {});
        background = add("BlackBG", false, true, {});
        for (int i = 0; i < 3; ++i)
            pictures.push_back(add("Picture", false, true, {"DialogueImage"}));
        // Binding comes last because the entities and their tags have to exist before the dialogue
        // system can pick them up.
        DialogueSystem::Instance().BindUI();
    }

    // Sets the state of the A button directly. Nothing in these tests moves it on from Pressed, so
    // every following Update sees a fresh press until PressConfirm(false) is called.
    void PressConfirm(bool pressed)
    {
        InputManager::Instance().gamepad.buttons[PadButton::A] = pressed ? ButtonState::Pressed : ButtonState::Up;
    }

    std::vector<std::unique_ptr<TestEntity>> entities;
    // These pointers are null until BuildScreen runs, and pictures is empty. They point into what
    // entities owns and must not be deleted.
    Entity* text = nullptr;
    Entity* textBox = nullptr;
    Entity* background = nullptr;
    Entity* portrait = nullptr;
    std::vector<Entity*> pictures;
};

TEST_F(DialogueTest, LoadReadsCategoriesSequencesLinesAndPictures)
{
    DialogueSystem& d = DialogueSystem::Instance();
    EXPECT_EQ(d.categoryNames, (std::vector<std::string>{"Tutorial", "Empty"}));
    // The choices string joins the names with a zero byte after each one. The length has to be
    // given, because a string built from the literal alone would stop at the first zero: 8 + 1 + 5
    // + 1 = 15 characters.
    EXPECT_EQ(d.categoryNameChoices, std::string("Tutorial\0Empty\0", 15));
    const DialogueCategory& tutorial = d.categories[0];
    EXPECT_EQ(tutorial.sequenceNames, (std::vector<std::string>{"Zero", "One", "Two", "Three"}));
    // Same layout as above: 4 + 3 + 3 + 5 letters plus four zero bytes make 19.
    EXPECT_EQ(tutorial.sequenceNameChoices, std::string("Zero\0One\0Two\0Three\0", 19));

    const DialogueSequence& one = tutorial.sequences[1];
    ASSERT_EQ(one.lines.size(), 3u);
    EXPECT_EQ(one.lines[0].texts, (std::vector<std::string>{"Look", "unused"}));
    EXPECT_EQ(one.lines[0].Type, 1);
    EXPECT_EQ(one.lines[1].Person, "Cook");
    // A Line element without any T has no texts at all, unlike sequence 2 below, whose T without a
    // Value gives one empty text.
    EXPECT_TRUE(one.lines[2].texts.empty());
    ASSERT_EQ(one.images.size(), 2u); // both groups feed one list
    EXPECT_EQ(one.images[0].Name, "PicA.dds");
    EXPECT_FALSE(one.images[0].Animated);
    EXPECT_FLOAT_EQ(one.images[0].y, 20.0f);
    EXPECT_FLOAT_EQ(one.images[0].h, 4.0f);
    EXPECT_TRUE(one.images[1].Animated);
    // The file has " 1.5" here, so a leading space must not stop the number from being read.
    EXPECT_FLOAT_EQ(one.images[1].x, 1.5f);
    EXPECT_EQ(tutorial.sequences[2].lines[0].texts, (std::vector<std::string>{""}));

    EXPECT_EQ(NewRecords(), 1u); // the category without sequences
    EXPECT_EQ(LastRecord(), "Dialogue system data not found");
}

// Reading and opening treat bad indices differently. GetLine answers with a default line and logs
// just for an unknown category, while SetOpen refuses to open and logs every bad pair.
TEST_F(DialogueTest, OutOfRangeIndicesGiveEmptyLinesAndAreRefused)
{
    DialogueSystem& d = DialogueSystem::Instance();
    const std::size_t before = ErrorLog::Instance().m_records.size();
    // Sequence 3 has two lines, 0 and 1, so index 2 is the first one past the end. Play reaches
    // this index in normal use, which is why it leaves no record.
    const DialogueLine past = d.GetLine(0, 3, 2); // line index == number of lines
    EXPECT_TRUE(past.texts.empty());
    EXPECT_EQ(past.Type, 0);
    EXPECT_TRUE(d.GetLine(0, 9, 0).texts.empty());
    EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 0u);

    EXPECT_TRUE(d.GetLine(7, 0, 0).texts.empty()); // unknown category: one record
    EXPECT_TRUE(d.GetLine(-1, 0, 0).texts.empty());
    EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 2u);

    // In order: one past the last sequence, a category that has no sequences, a category past the
    // end, and a negative index on either side. A refused opening must leave the player in
    // control.
    for (auto [c, s] : {std::pair{0, 4}, {1, 0}, {5, 0}, {-1, 0}, {0, -1}})
    {
        const std::size_t n = ErrorLog::Instance().m_records.size();
        d.SetOpen(nullptr, true, c, s);
        EXPECT_FALSE(d.isOpen) << c << "/" << s;
        EXPECT_TRUE(GameController::Instance().playEnabled);
        EXPECT_EQ(ErrorLog::Instance().m_records.size() - n, 1u) << c << "/" << s;
    }
    // Showing a line that does not exist must not leave the system busy.
    d.ShowLine(true, 0, 3, 5);
    EXPECT_TRUE(d.dialogueIdle);
}

// The step stored at the end is the sequence index plus one, so sequence 3 gives step 4. It is
// stored when the sequence closes, not when its last line appears.
TEST_F(DialogueTest, FinishingATutorialSequenceSetsTheNextStep)
{
    DialogueSystem& d = DialogueSystem::Instance();
    GameController& game = GameController::Instance();
    d.SetOpen(nullptr, true, 0, 3);
    EXPECT_TRUE(d.isOpen);
    EXPECT_FALSE(d.dialogueIdle);
    EXPECT_FALSE(game.playEnabled);
    EXPECT_FALSE(game.clockRunning);

    d.Advance(); // line "b"
    EXPECT_TRUE(d.isOpen);
    EXPECT_EQ(d.currentLine, 1);
    EXPECT_EQ(game.Progression, 0u);

    d.Advance(); // past the last line
    EXPECT_FALSE(d.isOpen);
    EXPECT_TRUE(d.justClosed);
    // Closing takes two stages: in the closing frame justClosed is set and the system is not yet
    // idle, and the next Update clears the one and sets the other. Code that waits for
    // dialogueIdle therefore reacts one frame later.
    EXPECT_FALSE(d.dialogueIdle);
    EXPECT_EQ(game.Progression, 4u);
    EXPECT_TRUE(game.dialogueEnded);
    EXPECT_TRUE(game.playEnabled);
    EXPECT_TRUE(game.clockRunning);

    d.Update(); // the next frame
    EXPECT_TRUE(d.dialogueIdle);
    EXPECT_FALSE(d.justClosed);
}

// With enabled off, SetOpen returns without opening even for valid indices, and neither the player
// nor the clock is held.
TEST_F(DialogueTest, DisabledDialogueChangesNothing)
{
    DialogueSystem& d = DialogueSystem::Instance();
    d.enabled = false;
    d.SetOpen(nullptr, true, 0, 0);
    EXPECT_FALSE(d.isOpen);
    EXPECT_TRUE(d.dialogueIdle);
    EXPECT_TRUE(GameController::Instance().playEnabled);
    EXPECT_TRUE(GameController::Instance().clockRunning);
}

// Plays sequence 1, whose three lines have Type 1, 0 and 2, and follows what each one does to the
// text, the box, the background and the pictures.
TEST_F(DialogueTest, LinesShowTextAndPicturesByType)
{
    // The animation must be registered before the portrait is checked, since the speaker's face is
    // looked up by name as "Cook_Talking".
    SpriteSheetLibrary::Instance().RegisterAnimation(128, 128, "Cook_Talking", 0); // null when it exists already
    BuildScreen();
    DialogueSystem& d = DialogueSystem::Instance();
    ASSERT_EQ(d.imageRenderers.size(), 3u);
    ASSERT_NE(d.dialogueText, nullptr);
    ASSERT_NE(d.personText, nullptr);

    d.SetOpen(nullptr, true, 0, 1); // Type 1: pictures, text hidden
    // The text is set even though a Type 1 line hides its font component.
    EXPECT_EQ(d.dialogueText->m_text, "Look");
    EXPECT_FALSE(d.dialogueText->Static);
    EXPECT_EQ(d.personText->m_text, "Guide");
    EXPECT_FALSE(text->GetComponent<FontComponent>()->m_active);
    EXPECT_FALSE(textBox->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(background->GetComponent<UIRenderer>()->m_active);
    UIRenderer* first = pictures[0]->GetComponent<UIRenderer>();
    UIRenderer* second = pictures[1]->GetComponent<UIRenderer>();
    UIRenderer* third = pictures[2]->GetComponent<UIRenderer>();
    EXPECT_TRUE(first->m_active);
    EXPECT_TRUE(second->m_active);
    // The sequence has two pictures and the screen three renderers, so the one left over has to be
    // off.
    EXPECT_FALSE(third->m_active);
    EXPECT_FLOAT_EQ(first->m_depth, -0.75f);
    // Each further picture lies 0.001 lower in depth than the one before: -0.75, then -0.751.
    EXPECT_FLOAT_EQ(second->m_depth, -0.751f);
    EXPECT_TRUE(second->Animated);
    const Transform* t = pictures[0]->GetComponent<Transform>();
    EXPECT_EQ(t->trans_.x, 10.0f);
    EXPECT_EQ(t->trans_.y, 20.0f);
    EXPECT_EQ(t->sca_.x, 3.0f);
    EXPECT_EQ(t->sca_.y, 4.0f);

    // The value 5 is a marker: laying out the pictures again would put -0.75 back.
    first->m_depth = 5.0f; // a Type 0 line leaves the pictures alone
    d.Advance();
    EXPECT_EQ(d.dialogueText->m_text, "Back to words");
    EXPECT_TRUE(text->GetComponent<FontComponent>()->m_active);
    EXPECT_TRUE(textBox->GetComponent<UIRenderer>()->m_active);
    EXPECT_TRUE(first->m_active);
    EXPECT_EQ(first->m_depth, 5.0f);

    d.Advance(); // a line without texts shows an empty text
    EXPECT_EQ(d.dialogueText->m_text, "");

    d.Advance(); // the end: the whole screen is hidden
    for (Entity* p : pictures)
        EXPECT_FALSE(p->GetComponent<UIRenderer>()->m_active);
    EXPECT_FALSE(text->GetComponent<FontComponent>()->m_active);
    // Sequence 1 was finished, so the step is 1 + 1 = 2.
    EXPECT_EQ(GameController::Instance().Progression, 2u);

    // The portrait is the speaker's talking face ("Cook" has one), the
    // guide's for a speaker without one.
    const UIRenderer* face = portrait->GetComponent<UIRenderer>();
    d.SetOpen(nullptr, true, 0, 1);
    d.Advance();
    EXPECT_EQ(face->m_animationName, "Cook_Talking");
    d.SetOpen(nullptr, false, 0, 1);
    d.SetOpen(nullptr, true, 0, 0);
    EXPECT_EQ(face->m_animationName, "Velmira_Talking");
    d.SetOpen(nullptr, false, 0, 0);
}

// One button has two uses: while the text is still typing it completes the line, and once the text
// is Static it moves on. Each Update below handles at most one of these steps.
TEST_F(DialogueTest, ConfirmCompletesTheLineThenAdvances)
{
    BuildScreen();
    DialogueSystem& d = DialogueSystem::Instance();
    // Without this flag the press that opened the dialogue would also complete its first line. The
    // first Update with the button pressed uses the flag up and leaves the text typing.
    d.skipNextConfirm = true; // opened by this frame's press
    d.SetOpen(nullptr, true, 0, 3);
    PressConfirm(true);
    d.Update();
    EXPECT_FALSE(d.skipNextConfirm);
    EXPECT_FALSE(d.dialogueText->Static);

    d.Update(); // still typing: show it all
    EXPECT_TRUE(d.dialogueText->Static);
    EXPECT_EQ(d.currentLine, 0);
    d.Update(); // complete: next line
    EXPECT_EQ(d.currentLine, 1);
    EXPECT_EQ(d.dialogueText->m_text, "b");
    // Marks "b" as fully shown, so that the next press advances at once instead of completing the
    // line.
    d.dialogueText->Static = true;
    d.Update(); // last line: closes
    EXPECT_FALSE(d.isOpen);
    EXPECT_EQ(GameController::Instance().Progression, 4u);
    PressConfirm(false);
    d.Update();
    EXPECT_TRUE(d.dialogueIdle);
}

// BuildScreen is not called here, so no text is bound that could be typing, and confirm has to
// work without one.
TEST_F(DialogueTest, WithoutAScreenConfirmStillEndsTheDialogueAndAStrayAdvanceDoesNothing)
{
    DialogueSystem& d = DialogueSystem::Instance();
    // Sequence 2 leads to tutorial step 3, which leaves the player free
    // (step 4 holds the player until the meat shop opens).
    d.SetOpen(nullptr, true, 0, 2);
    PressConfirm(true);
    d.Update();
    d.Update();
    EXPECT_FALSE(d.isOpen);
    EXPECT_TRUE(GameController::Instance().playEnabled);
    PressConfirm(false);

    // The value 9 is a marker: counting sequence 2 as finished once more would set the step back
    // to 3.
    GameController::Instance().Progression = 9;
    d.Advance(); // closed: the finished sequence does not count again
    EXPECT_EQ(GameController::Instance().Progression, 9u);
}

// The three cases are no file, a root without categories, and an element that is never closed. The
// file must also keep its exact contents, so that a broken file can still be repaired by hand.
TEST_F(DialogueTest, MissingEmptyOrMalformedFileLeavesOneRecordAndIsNeverRewritten)
{
    for (const char* content :
         {static_cast<const char*>(nullptr), "<DialogueSystemDatabase/>", "<DialogueSystemDatabase><C Name=\"x\">"})
    {
        // The fixture has already loaded the small database, so its categories must be cleared
        // before the check for an empty list means anything.
        GameData::ResetAll();
        std::filesystem::remove(DialoguePath);
        if (content)
            Write(DialoguePath, content);
        // Counted after the reset and the write, so that the difference covers LoadDatabase alone.
        const std::size_t before = ErrorLog::Instance().m_records.size();
        DialogueSystem::Instance().LoadDatabase();
        EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 1u) << (content ? content : "missing");
        EXPECT_TRUE(DialogueSystem::Instance().categories.empty());
        if (content)
            EXPECT_EQ(ReadFile(DialoguePath), content);
    }
}

TEST_F(DialogueTest, ShippedTutorialHasNineteenReadableSequences)
{
    GameData::ResetAll();
    std::filesystem::remove(DialoguePath);
    CopyShipped(DialoguePath);
    // Moves the starting point of NewRecords past the record that the fixture's own load has left.
    logStart = ErrorLog::Instance().m_records.size();
    DialogueSystem& d = DialogueSystem::Instance();
    d.LoadDatabase();
    EXPECT_EQ(NewRecords(), 0u) << LastRecord();
    ASSERT_GE(d.categories.size(), 2u);
    EXPECT_EQ(d.categories[0].sequences.size(), 19u);
    for (const DialogueCategory& c : d.categories)
        for (std::size_t s = 0; s < c.sequences.size(); ++s)
        {
            // An assertion rather than an expectation: a sequence without lines would skip the
            // loop below unnoticed.
            ASSERT_FALSE(c.sequences[s].lines.empty()) << c.sequenceNames[s];
            for (const DialogueLine& line : c.sequences[s].lines)
            {
                ASSERT_EQ(line.texts.size(), 1u) << c.sequenceNames[s];
                EXPECT_GT(line.texts[0].size(), 10u) << c.sequenceNames[s];
                EXPECT_FALSE(line.Person.empty()) << c.sequenceNames[s];
                EXPECT_NE(line.Type, 1) << c.sequenceNames[s]; // every shipped line shows its text
            }
        }
    // Walking the whole tutorial moves the step from 0 to 19.
    GameController& game = GameController::Instance();
    for (int s = 0; s < 19; ++s)
    {
        d.SetOpen(nullptr, true, 0, s);
        // Ends because Advance closes the sequence after its last line. If SetOpen refused, the
        // loop would not run and the step check below would fail.
        while (d.isOpen)
            d.Advance();
        EXPECT_EQ(game.Progression, static_cast<unsigned>(s + 1));
    }
}
