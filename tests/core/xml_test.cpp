/*
 * Checks how XML documents are opened, shared, edited and saved through XMLHandle. Handles opened
 * on one path share a single cached document with a reference count; when the last one goes, a
 * file-backed document leaves the cache and, if opened for saving, is written. Many tests
 * therefore put handles in an inner block and look at the disk or the cache only after it closes.
 * In-memory documents outlive their handles, so those tests use document names of their own.
 */
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "tests/support/TempFolder.h"

namespace
{
XMLFile* Cached(const std::string& path)
{
    // The key must be given as the cache stores it, with any added ".xml"; a null result means the
    // document is not cached.
    return XMLCache::Instance().Find(path);
}

int ChildCount(const XMLHandle& h)
{
    // Counts by walking the range, so a handle on a null node gives 0 instead of failing.
    int n = 0;
    for (XMLHandle c : h.Children())
    {
        (void)c;
        ++n;
    }
    return n;
}

// Saved files are compared byte for byte, so the expected texts start with this exact line and its
// newline.
const char* const kDecl = "<?xml version=\"1.0\"?>\n";
} // namespace

class XmlTest : public ::testing::Test
{
protected:
    // The tests use relative paths, which resolve against the working directory, so this folder
    // has to stay entered for the whole test. GoogleTest builds a new fixture for each test, so
    // each starts with its own TempFolder object.
    TempFolder dir{"core", TempFolder::Enter};
};

TEST_F(XmlTest, PathsAreExtendedUnlessInMemoryOrAlreadyXml)
{
    std::filesystem::create_directories("Data/Levels");
    WriteFile("Data/Levels/A.xml", "<Level/>");
    WriteFile("a.xml.bak", "<Level/>");
    struct Case
    {
        const char* path;
        std::uint8_t flags;
        const char* key;
    };
    // The first path has no ".xml" and gains it. The second contains ".xml" in the middle and is
    // left alone. The third names no file, so the in-memory flag keeps it as it is.
    const Case cases[] = {
        {"Data/Levels/A", XMLFlags::Read, "Data/Levels/A.xml"},
        {"a.xml.bak", XMLFlags::Read, "a.xml.bak"},
        {"DuplicateEntity", XMLFlags::InMemory, "DuplicateEntity"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop so that each pass releases its document before the next one
        // opens.
        XMLHandle h;
        ASSERT_TRUE(h.Open(c.path, "Level", c.flags)) << c.path;
        ASSERT_NE(h.file, nullptr);
        EXPECT_EQ(h.file->path, c.key);
        EXPECT_EQ(Cached(c.key), h.file);
        EXPECT_STREQ(h.Name(), "Level");
    }
    EXPECT_EQ(Cached("Data/Levels/A.xml"), nullptr); // released with its last handle
}

TEST_F(XmlTest, SharedDocumentIsCountedAndSavedOnceAtLastRelease)
{
    // A plain pointer that holds no reference: it may be read only while a or b is alive. After
    // the block the test looks at the cache and the disk instead.
    XMLFile* file = nullptr;
    {
        XMLHandle a;
        ASSERT_TRUE(a.Open("save", "Game", XMLFlags::Save | XMLFlags::Create));
        XMLHandle b;
        ASSERT_TRUE(b.Open("save", "Game", XMLFlags::Read)); // later flags are ignored
        file = a.file;
        EXPECT_EQ(b.file, file);
        EXPECT_EQ(file->refCount, 2);
        a.GetOrAddChild("Money", 1).SetAttribute<int>("Value", 10);
        {
            // A copied handle counts as another owner, taking the count from 2 to 3 until it goes
            // out of scope.
            XMLHandle copy = b;
            EXPECT_EQ(file->refCount, 3);
        }
        EXPECT_EQ(file->refCount, 2);
        // Assigning an empty handle gives up a's reference, so the count drops from 2 to 1 and
        // nothing is saved yet.
        a = XMLHandle();
        EXPECT_FALSE(std::filesystem::exists("save.xml")); // not yet: b still holds it
        EXPECT_EQ(file->refCount, 1);
    }
    EXPECT_EQ(Cached("save.xml"), nullptr);
    // The whole layout is fixed here: one tab per level, a space before "/>" and a newline at the
    // end.
    EXPECT_EQ(ReadFile("save.xml"), std::string(kDecl) + "<Game>\n\t<Money Value=\"10\" />\n</Game>\n");
}

TEST_F(XmlTest, ChildHandleKeepsDocumentAlive)
{
    WriteFile("doc.xml", "<Root><A x=\"1\"/><B/></Root>");
    XMLHandle child;
    {
        XMLHandle root;
        ASSERT_TRUE(root.Open("doc", "Root", XMLFlags::Read));
        child = root.Child("A");
        XMLHandle none = root.Child("Missing");
        EXPECT_TRUE(none.IsNull());
        // The three are root, child and none: a handle from a failed lookup has no node but still
        // holds the document.
        EXPECT_EQ(root.file->refCount, 3);
    }
    // Both root and none are gone by now, so child alone keeps the document cached and its node
    // valid.
    ASSERT_NE(Cached("doc.xml"), nullptr);
    EXPECT_EQ(child.Attribute("x").as_int(), 1);
    child = XMLHandle();
    EXPECT_EQ(Cached("doc.xml"), nullptr);
}

TEST_F(XmlTest, ReopenSamePathDoesNotReread)
{
    WriteFile("r.xml", "<Root><A/></Root>");
    XMLHandle h;
    ASSERT_TRUE(h.Open("r", "Root", XMLFlags::Read));
    XMLHandle a = h.Child("A");
    h = a; // handle now on a child element of the same document
    // The new content has another root name, so reading the file again would show in the checks
    // below.
    WriteFile("r.xml", "<Other/>");
    EXPECT_TRUE(h.Open("r", "Root", XMLFlags::Read));
    EXPECT_STREQ(h.Name(), "A"); // node kept, file not read again
    // The two owners are h and a; opening the path h already holds adds no reference.
    EXPECT_EQ(h.file->refCount, 2);
}

TEST_F(XmlTest, InMemoryDocumentPersistsAcrossOpens)
{
    {
        // This block drops the only handle. A file-backed document would leave the cache here, but
        // the in-memory one must still have its "Name" child at the next open.
        XMLHandle h;
        ASSERT_TRUE(h.Open("Entity_xml_test_1", "Entity", XMLFlags::InMemory));
        h.GetOrAddChild("Name", 1).SetAttribute("Value", "Crate");
    }
    XMLHandle again;
    ASSERT_TRUE(again.Open("Entity_xml_test_1", "Entity", XMLFlags::InMemory));
    EXPECT_STREQ(again.Child("Name").Attribute("Value").as_string(), "Crate");
    EXPECT_FALSE(std::filesystem::exists("Entity_xml_test_1"));
}

TEST_F(XmlTest, MissingAndEmptyFiles)
{
    // Missing file, no create flag: fails, and nothing is written even with save-on-release.
    for (std::uint8_t flags : {XMLFlags::Read, XMLFlags::Save})
    {
        XMLHandle h;
        EXPECT_FALSE(h.Open("missing", "Root", flags));
        EXPECT_EQ(h.file, nullptr);
        EXPECT_TRUE(h.IsNull());
        // A failed open must leave no cache entry behind, or a later open of the path could find a
        // document that was never loaded.
        EXPECT_EQ(Cached("missing.xml"), nullptr);
        EXPECT_FALSE(std::filesystem::exists("missing.xml"));
    }
    // Missing with create: an empty document with the root.
    {
        XMLHandle h;
        ASSERT_TRUE(h.Open("created", "Tags", XMLFlags::Save | XMLFlags::Create));
        EXPECT_STREQ(h.Name(), "Tags");
        EXPECT_EQ(ChildCount(h), 0);
    }
    // Saving happens when the handle above is released, so the file can be read only after that
    // block.
    EXPECT_EQ(ReadFile("created.xml"), std::string(kDecl) + "<Tags />\n");
    // Saving into a folder that does not exist writes nothing and creates no folder.
    {
        XMLHandle h;
        ASSERT_TRUE(h.Open("nofolder/x", "Tags", XMLFlags::Save | XMLFlags::Create));
    }
    EXPECT_FALSE(std::filesystem::exists("nofolder"));
    // An empty file opens with just the appended root.
    WriteFile("empty.xml", "");
    XMLHandle e;
    ASSERT_TRUE(e.Open("empty", "Config", XMLFlags::Read));
    EXPECT_STREQ(e.Name(), "Config");
}

TEST_F(XmlTest, MalformedFileIsReadButNeverWrittenBack)
{
    // The Broken element is never closed, so parsing fails at the closing root tag, after the
    // Player tag has already been read.
    const std::string original = "<Tags><Tag Value=\"Player\"/><Tag Value=\"Door\"><Broken></Tags>";
    WriteFile("Tags.xml", original);
    // The log is shared by the whole process, so the old size serves as the index of the first
    // record this test adds.
    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    {
        XMLHandle h;
        // Save and create are both asked for, so the failed parse is the one thing left to stop
        // the file from being overwritten.
        ASSERT_TRUE(h.Open("Tags", "Tags", XMLFlags::Save | XMLFlags::Create));
        EXPECT_TRUE(h.file->parseFailed);
        EXPECT_STREQ(h.Name(), "Tags");
        EXPECT_STREQ(h.Child("Tag").Attribute("Value").as_string(), "Player"); // partial content is usable
        h.GetOrAddChild("Tag", 2).SetAttribute("Value", "New");
        h.file->Save(true); // not even a forced save overwrites it
    }
    EXPECT_EQ(ReadFile("Tags.xml"), original);
    ASSERT_GT(ErrorLog::Instance().m_records.size(), recordsBefore);
    EXPECT_NE(ErrorLog::Instance().m_records[recordsBefore].m_message.find("Tags.xml"), std::string::npos);
}

TEST_F(XmlTest, ForeignRootAndBackslashPaths)
{
    std::filesystem::create_directory("Data");
    WriteFile("Data/t.xml", "<Other><A/></Other>");
    XMLHandle h;
    ASSERT_TRUE(h.Open("Data\\t", "Root", XMLFlags::Read));
    // The backslash path still finds Data/t.xml on disk, although the key is not rewritten.
    EXPECT_EQ(h.file->path, "Data\\t.xml");      // the key keeps the caller's spelling
    EXPECT_STREQ(h.Name(), "Other");             // the file's own first element
    EXPECT_TRUE(h.file->document.child("Root")); // appended in memory
}

TEST_F(XmlTest, ChildOperations)
{
    XMLHandle h;
    ASSERT_TRUE(h.Open("ops_xml_test", "Root", XMLFlags::InMemory));
    XMLHandle a1 = h.GetOrAddChild("A", 1);
    XMLHandle a2 = h.GetOrAddChild("A", 1);
    // With 1 as the number, the second call returns the A that exists. With 2, the second call
    // below adds another B, so the root ends up with A, B, B.
    EXPECT_EQ(a1.node, a2.node);
    XMLHandle b1 = h.GetOrAddChild("B", 2);
    XMLHandle b2 = h.GetOrAddChild("B", 2);
    EXPECT_NE(b1.node, b2.node);
    EXPECT_EQ(ChildCount(h), 3);

    std::string order;
    for (XMLHandle c : h.Children())
        order += c.Name();
    EXPECT_EQ(order, "ABB");

    EXPECT_EQ(ChildCount(a1), 0);
    a1.RemoveChildren(); // nothing to remove
    h.RemoveChildren();
    EXPECT_EQ(ChildCount(h), 0);

    // Operations on a null node do nothing.
    XMLHandle none = h.Child("Gone");
    none.SetAttribute("x", "1");
    EXPECT_TRUE(none.GetOrAddChild("C", 1).IsNull());
    EXPECT_EQ(ChildCount(none), 0);
}

TEST_F(XmlTest, AttributeTexts)
{
    XMLHandle h;
    ASSERT_TRUE(h.Open("attrs_xml_test", "Root", XMLFlags::InMemory));
    struct Case
    {
        const char* name;
        std::string expected;
    };
    // The lowest int, the highest unsigned and a byte of 255 check the number texts at the ends of
    // their ranges.
    h.SetAttribute<int>("min", INT_MIN);
    h.SetAttribute<int>("neg", -5);
    h.SetAttribute<unsigned>("umax", 4294967295u);
    h.SetByteAttribute("yes", true);
    h.SetByteAttribute("byte", 255);
    h.SetFloatAttribute("f", 1200.0f);
    h.SetFloatAttribute("nf", -0.5f);
    // Floats are written with six decimals, so 0.0000001 becomes "0.000000".
    h.SetFloatAttribute("tiny", 1e-7f);
    h.SetAttribute("s", "first");
    h.SetAttribute("s", "second"); // replaced, not duplicated
    const Case cases[] = {
        {"min", "-2147483648"}, {"neg", "-5"},       {"umax", "4294967295"}, {"yes", "1"},    {"byte", "255"},
        {"f", "1200.000000"},   {"nf", "-0.500000"}, {"tiny", "0.000000"},   {"s", "second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.Attribute(c.name).as_string(), c.expected) << c.name;
    int attributes = 0;
    for (pugi::xml_attribute a : h.node.attributes())
    {
        (void)a;
        ++attributes;
    }
    // Ten calls set attributes but "s" is set twice, which leaves nine.
    EXPECT_EQ(attributes, 9);
    int unused = 3;
    // A failed read must leave the caller's variable as it was, so a default set beforehand
    // survives.
    EXPECT_FALSE(XMLHandle::GetValue(h, unused));
    EXPECT_EQ(unused, 3);
}

// None of these is a document: an empty file, text or binary bytes without an
// element, a folder or a FIFO under the name. Each is refused with one
// record, read as an empty document, and never written over; only a name
// that does not exist is missing.
TEST_F(XmlTest, EmptyBinaryAndSpecialFilesAreRefusedWithOneRecordAndKept)
{
    WriteFile("empty.xml", "");
    WriteFile("words.xml", "just some words");
    WriteFile("binary.xml", std::string("\x89PNG\r\n\x1a\n\x13\x37", 10));
    std::filesystem::create_directory("folder.xml");
    // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so a
    // loader that treated it as a file would hang the test.
    ASSERT_EQ(::mkfifo("fifo.xml", 0600), 0);
    for (const char* name : {"empty", "words", "binary", "folder", "fifo"})
    {
        const std::size_t before = ErrorLog::Instance().m_records.size();
        const std::string path = std::string(name) + ".xml";
        // Only regular files have content to compare. Reading the FIFO here would block too, so
        // for it and the folder only the type is checked at the end.
        const bool regular = std::filesystem::is_regular_file(path);
        const std::string original = regular ? ReadFile(path) : std::string();
        {
            XMLHandle h;
            ASSERT_TRUE(h.Open(name, "Config", XMLFlags::Save | XMLFlags::Create)) << name;
            EXPECT_TRUE(h.file->parseFailed) << name;
            EXPECT_STREQ(h.Name(), "Config") << name;
            EXPECT_EQ(ChildCount(h), 0) << name;
            EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1) << name;
            EXPECT_NE(ErrorLog::Instance().m_records.back().m_message.find(path), std::string::npos) << name;
            // Changes the document, so a save on release would alter the file and be noticed
            // below.
            h.GetOrAddChild("Window", 1);
        }
        if (regular)
            EXPECT_EQ(ReadFile(path), original) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory("folder.xml"));
    EXPECT_TRUE(std::filesystem::is_fifo("fifo.xml"));
}
