/*
 * Checks how key bindings are loaded from and saved to an XML file, with the stress on what a save
 * must leave alone. Each test writes a file into a temporary folder, loads it into an
 * InputManager, perhaps changes keyBindings, saves, and then reads the result back as raw bytes,
 * through pugixml or through a second manager. A save has to follow a load of the same path, as
 * the tests expect it to respect what that load found: a missing or malformed file is not written
 * at all.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Input/InputManager.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
class KeyBindingsTest : public ::testing::Test
{
protected:
    // Builds the path without creating the file, so a test that calls no Write starts with the
    // file missing.
    void SetUp() override { path = (dir / "KeyBindings.xml").string(); }

    // Binary mode keeps "\r\n" as written, which the byte comparisons rely on. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next load.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The error log is shared by the whole process, so tests compare this count before and after a
    // load instead of expecting an absolute number.
    std::size_t Records() const { return ErrorLog::Instance().m_records.size(); }

    TempFolder dir{"bindings"};
    std::string path;
};
} // namespace

TEST_F(KeyBindingsTest, ShippedFileHoldsTheDefaults)
{
    InputManager im;
    const std::size_t before = Records();
    im.LoadKeyBindings(std::string(HW_SOURCE_DIR) + "/Config/KeyBindings.xml");
    EXPECT_EQ(Records(), before);
    ASSERT_EQ(im.keyBindings.size(), 20u);
    for (std::uint8_t b : InputManager::BindableButtons())
        EXPECT_EQ(im.GetBoundKey(b), InputManager::DefaultKey(b)) << InputManager::BindingName(b);
    EXPECT_EQ(im.GetBoundKey(PadButton::LD), 160);
    EXPECT_EQ(im.GetBoundKey(PadButton::RT), 2);
    // One extra character is counted per name: 36 single letters and digits take 72, the eight
    // words take 41 + 8 = 49, together 121.
    EXPECT_EQ(im.keyNameList.size(), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").size() * 2 +
                                         std::string("UpDownLeftRightReturnEscapeSpaceBackspace").size() + 8);
}

TEST_F(KeyBindingsTest, MissingFileGivesDefaultsAndIsNeverCreated)
{
    InputManager im;
    im.LoadKeyBindings(path);
    EXPECT_EQ(im.keyBindings.size(), 20u);
    EXPECT_EQ(im.GetBoundKey(PadButton::Start), 13);
    // Saving after a failed load must not bring the file into being, even though all 20 bindings
    // are set in memory.
    im.SaveKeyBindings(path);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(KeyBindingsTest, RoundTripKeepsChangedBindingsAndOtherContent)
{
    Write("<?xml version=\"1.0\"?>\n<KeyBindings B_X=\"65\" Extra=\"kept\" />\n");
    {
        InputManager im;
        im.LoadKeyBindings(path);
        EXPECT_EQ(im.GetBoundKey(PadButton::X), 65);
        EXPECT_EQ(im.GetBoundKey(PadButton::Y), 50); // absent: default
        im.keyBindings[PadButton::Y] = 70;           // the editor's rebinding
        im.SaveKeyBindings(path);
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    pugi::xml_node root = doc.child("KeyBindings");
    EXPECT_STREQ(root.attribute("Extra").value(), "kept");
    int attributes = 0;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        ++attributes;
    // The 20 bindings plus Extra: B_X was there already, so the save added the 19 absent ones.
    EXPECT_EQ(attributes, 21);

    InputManager again;
    again.LoadKeyBindings(path);
    EXPECT_EQ(again.GetBoundKey(PadButton::X), 65);
    EXPECT_EQ(again.GetBoundKey(PadButton::Y), 70);
    EXPECT_EQ(again.GetBoundKey(PadButton::RD), 162);
}

TEST_F(KeyBindingsTest, UnusableValuesGetDefaultsOneRecordAndKeepTheirText)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        int button;
    };
    // Covers text that is no number, numbers outside the accepted range (255 is refused too) and a
    // number with text after it.
    const Case cases[] = {
        {"B_X", "abc", PadButton::X}, {"B_Y", "300", PadButton::Y},     {"B_A", "255", PadButton::A},
        {"B_B", "-5", PadButton::B},  {"B_L1", "12abc", PadButton::L1}, {"B_R1", "", PadButton::R1},
    };
    // A valid binding among the bad ones shows that a rejected attribute does not spoil its
    // neighbours.
    std::string xml = "<KeyBindings B_Start=\"32\"";
    for (const Case& c : cases)
        xml += std::string(" ") + c.attribute + "=\"" + c.text + "\"";
    Write(xml + " />");

    const std::size_t before = Records();
    InputManager im;
    im.LoadKeyBindings(path);
    // Six rejected values share a single log record.
    EXPECT_EQ(Records(), before + 1);
    for (const Case& c : cases)
        EXPECT_EQ(im.GetBoundKey(c.button), InputManager::DefaultKey(c.button)) << c.attribute;
    EXPECT_EQ(im.GetBoundKey(PadButton::Start), 32);

    // Y was loaded as its default because "300" was refused; changing it replaces that text, while
    // the untouched bad values stay in the file as typed.
    im.keyBindings[PadButton::Y] = 87; // rebound: written
    im.SaveKeyBindings(path);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    pugi::xml_node root = doc.child("KeyBindings");
    EXPECT_STREQ(root.attribute("B_X").value(), "abc");
    EXPECT_STREQ(root.attribute("B_A").value(), "255");
    EXPECT_STREQ(root.attribute("B_Y").value(), "87");
    EXPECT_STREQ(root.attribute("B_Start").value(), "32");
    EXPECT_STREQ(root.attribute("B_RT").value(), "2");
}

TEST_F(KeyBindingsTest, FileThatDoesNotParseIsNotRewritten)
{
    const std::string broken = "<KeyBindings B_X=\"65\" B_Y=";
    Write(broken);
    InputManager im;
    im.LoadKeyBindings(path);
    EXPECT_EQ(im.keyBindings.size(), 20u);
    // A changed binding gives the save something to write, so the unchanged bytes below show that
    // it held back.
    im.keyBindings[PadButton::Y] = 70;
    im.SaveKeyBindings(path);
    EXPECT_EQ(Read(), broken);
}

TEST_F(KeyBindingsTest, FileWithAnotherRootOrTwoRootsIsMalformedLoggedAndNeverWritten)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"another root", "<Bindings B_X=\"65\" />"},
        {"two roots", "<KeyBindings B_X=\"65\" />\n<KeyBindings B_X=\"66\" />"},
        {"no root", "<!-- nothing here -->"},
    };
    for (const Case& c : cases)
    {
        Write(c.text);
        const std::size_t before = Records();
        // A new manager for each case keeps the outcome of one load from affecting the next save.
        InputManager im;
        im.LoadKeyBindings(path);
        // Must be an ASSERT: the next check calls back() on the records, which needs at least one.
        ASSERT_EQ(Records(), before + 1) << c.name;
        EXPECT_NE(ErrorLog::Instance().m_records.back().m_message.find("malformed"), std::string::npos) << c.name;
        EXPECT_EQ(im.keyBindings.size(), 20u) << c.name;
        im.keyBindings[PadButton::Y] = 70;
        im.SaveKeyBindings(path);
        EXPECT_EQ(Read(), c.text) << c.name;
    }
}

TEST_F(KeyBindingsTest, UnchangedBindingsAreNotWrittenAndAnEditKeepsCommentsAndLineEnds)
{
    const std::string original = "<?xml version=\"1.0\"?>\r\n<!-- my keys: X on A -->\r\n"
                                 "<KeyBindings B_X=\"65\" B_Y='50' Extra=\"kept\" />\r\n";
    Write(original);
    {
        InputManager im;
        im.LoadKeyBindings(path);
        // With nothing changed, the 18 bindings absent from the file are not added either; the
        // bytes stay equal.
        im.SaveKeyBindings(path);
        EXPECT_EQ(Read(), original);
        im.keyBindings[PadButton::Y] = 70;
        im.SaveKeyBindings(path);
    }
    const std::string saved = Read();
    // rfind with position 0 tests for a prefix. The edited value comes back in double quotes, and
    // the prefix ends in a space because the missing bindings are appended after Extra.
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\"?>\r\n<!-- my keys: X on A -->\r\n<KeyBindings B_X=\"65\" B_Y=\"70\" "
                          "Extra=\"kept\" ",
                          0),
              0u)
        << saved;
    EXPECT_EQ(saved.substr(saved.size() - 4), "/>\r\n");
    // Equal counts show that the save left no bare line feed among the "\r\n" line ends.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), std::count(saved.begin(), saved.end(), '\r'));

    // Reloading and saving again is stable.
    InputManager again;
    again.LoadKeyBindings(path);
    EXPECT_EQ(again.GetBoundKey(PadButton::Y), 70);
    again.SaveKeyBindings(path);
    EXPECT_EQ(Read(), saved);
}
