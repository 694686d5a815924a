/*
 * Pins down how the tag table reads and writes Data/EntityTags/Tags.xml and how its index from tag
 * to entity stays in step with the entities' own tag sets. The file tests write a document by
 * hand, load it, edit names in memory and compare what is saved, down to the raw text where
 * untouched parts must survive. TagRegistry is a singleton that outlives each test, so every test
 * starts with an empty entity index.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/TagRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEntity.h"

namespace fs = std::filesystem;

// Each test works in a fresh directory holding Data/EntityTags.
class TagFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is relative to the temporary folder, which the member dir has already entered
        // by the time SetUp runs.
        fs::create_directories("Data/EntityTags");
        TagRegistry::Instance().names.fill("");
        TagRegistry::Instance().ClearEntities();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a Load that follows.
    static void WriteTags(const std::string& body) { std::ofstream("Data/EntityTags/Tags.xml") << body; }
    static std::string ReadTags()
    {
        // Reads the raw bytes, so comments and line ends can be compared. A missing file gives an
        // empty string.
        std::ifstream in("Data/EntityTags/Tags.xml");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> SavedValues()
    {
        // Parsed apart from TagRegistry, so the check does not lean on the loader under test.
        pugi::xml_document doc;
        doc.load_file("Data/EntityTags/Tags.xml");
        std::vector<std::string> values;
        for (pugi::xml_node t : doc.child("Tags").children("Tag"))
            values.push_back(t.attribute("Value").value());
        return values;
    }

    // A member, so it exists before SetUp and lasts until the test's last check is done.
    TempFolder dir{"tags", TempFolder::Enter};
};

TEST_F(TagFile, MissingFileGivesUnusedNamesAndIsCreatedOnlyForNewTags)
{
    TagRegistry& tags = TagRegistry::Instance();
    tags.Load();
    // The number in an unused name is the index plus one: slot 0 is Unused tag 1, and Unused tag 5
    // is found at index 4.
    EXPECT_EQ(tags.names[0], "Unused tag 1");
    EXPECT_EQ(tags.names[119], "Unused tag 120");
    EXPECT_EQ(tags.GetTagIndex("Unused tag 5"), 4);
    // The expected size is the length of every name plus one more character for each.
    EXPECT_EQ(tags.combo.size(), [&] {
        std::size_t n = 0;
        for (auto& s : tags.names)
            n += s.size() + 1;
        return n;
    }());

    tags.Save();
    EXPECT_FALSE(fs::exists("Data/EntityTags/Tags.xml")) << "nothing changed";

    // Index 41 makes 42 elements: the slots before it are written under their unused names to keep
    // the position, the 78 after it are left out.
    tags.names[41] = "Oven";
    tags.Save();
    std::vector<std::string> values = SavedValues();
    ASSERT_EQ(values.size(), 42u) << "no padding past the last tag in use";
    EXPECT_EQ(values[0], "Unused tag 1");
    EXPECT_EQ(values[41], "Oven");
}

TEST_F(TagFile, ChangedSlotsAreWrittenAndValuelessOnesKept)
{
    // Position and not the element's name picks the slot, so Other fills slot 2.
    WriteTags("<Tags><Tag Value=\"PauseMenu\"/><Anything/><Other Value=\"Player\"/></Tags>");
    TagRegistry& tags = TagRegistry::Instance();
    tags.Load();
    EXPECT_EQ(tags.names[0], "PauseMenu");
    EXPECT_EQ(tags.names[1], "") << "a child without Value leaves its slot empty";
    EXPECT_EQ(tags.names[2], "Player");
    EXPECT_EQ(tags.names[3], "Unused tag 4");
    EXPECT_EQ(tags.GetTagIndex("Player"), 2);
    // An unknown name gives TagCount, one past the last index.
    EXPECT_EQ(tags.GetTagIndex("Nobody"), TagRegistry::TagCount);

    // Such a name counts as unused and is saved as the plain Unused tag 6, so the letters around
    // it are gone after the reload.
    tags.names[5] = "xxUnused tag 6yy"; // holds its own unused-slot name
    tags.names[6] = "Player";           // duplicate: the lower index wins
    EXPECT_EQ(tags.GetTagIndex("Player"), 2);
    tags.Save();
    // Slot 6 is the last one in use, so slots 3 to 5 are filled up before it, and Anything still
    // has no Value.
    EXPECT_EQ(ReadTags(),
              "<Tags><Tag Value=\"PauseMenu\"/><Anything/><Other Value=\"Player\"/><Tag Value=\"Unused tag 4\"/>"
              "<Tag Value=\"Unused tag 5\"/><Tag Value=\"Unused tag 6\"/><Tag Value=\"Player\"/></Tags>");
    tags.Load();
    EXPECT_EQ(tags.names[1], "");
    EXPECT_EQ(tags.names[5], "Unused tag 6");
    EXPECT_EQ(tags.names[6], "Player");
}

TEST_F(TagFile, UnchangedFileIsNeverWrittenAndAnEditKeepsItsCommentsAndLineEnds)
{
    const std::string original =
        "<?xml version=\"1.0\"?>\r\n<!-- kitchen tags -->\r\n<Tags>\r\n\t<Tag Value=\"PauseMenu\"/>"
        "\r\n\t<!-- the player -->\r\n\t<Tag Value=\"Player\"/>\r\n</Tags>\r\n";
    WriteTags(original);
    TagRegistry& tags = TagRegistry::Instance();
    tags.Load();
    tags.Save();
    EXPECT_EQ(ReadTags(), original);

    // One edit of an existing tag and one new tag: the new element must take over the line break
    // and indent of its neighbours.
    tags.names[1] = "Hero";
    tags.names[2] = "Oven";
    tags.Save();
    EXPECT_EQ(ReadTags(),
              "<?xml version=\"1.0\"?>\r\n<!-- kitchen tags -->\r\n<Tags>\r\n\t<Tag Value=\"PauseMenu\"/>"
              "\r\n\t<!-- the player -->\r\n\t<Tag Value=\"Hero\"/>\r\n\t<Tag Value=\"Oven\"/>\r\n</Tags>\r\n");
    const std::string edited = ReadTags();
    tags.Save(); // saved state is the new baseline
    EXPECT_EQ(ReadTags(), edited);
}

TEST_F(TagFile, ChildrenBeyondTheTableAreIgnored)
{
    std::string body = "<Tags>";
    // 130 children for 120 slots: T119 is the last one taken, T120 to T129 find no place.
    for (int i = 0; i < 130; ++i)
        body += "<Tag Value=\"T" + std::to_string(i) + "\"/>";
    WriteTags(body + "</Tags>");
    TagRegistry::Instance().Load();
    EXPECT_EQ(TagRegistry::Instance().names[119], "T119");
    EXPECT_EQ(TagRegistry::Instance().GetTagIndex("T120"), TagRegistry::TagCount);
}

TEST_F(TagFile, MalformedFileIsNeverOverwrittenWithLess)
{
    // Cut off inside the second value. The tag before the break is still usable, but writing back
    // only what was parsed would lose the rest of the text.
    const std::string damaged = "<Tags><Tag Value=\"PauseMenu\"/><Tag Value=\"Pla";
    WriteTags(damaged);
    TagRegistry& tags = TagRegistry::Instance();
    tags.Load();
    EXPECT_EQ(tags.names[0], "PauseMenu");
    tags.Save();
    EXPECT_EQ(ReadTags(), damaged);
}

TEST_F(TagFile, MissingFolderWritesNothing)
{
    // Undoes what SetUp created. Neither call may bring the folder back.
    fs::remove_all("Data/EntityTags");
    TagRegistry::Instance().Load();
    TagRegistry::Instance().Save();
    EXPECT_FALSE(fs::exists("Data/EntityTags"));
}

TEST(TagIndex, AddAndRemoveKeepEntitySetAndIndexInStep)
{
    TagRegistry& tags = TagRegistry::Instance();
    tags.ClearEntities();
    TestEntity e;
    EXPECT_TRUE(tags.AddTag(3, e.handle));
    EXPECT_FALSE(tags.AddTag(3, e.handle)) << "adding twice adds one entry";
    EXPECT_EQ(tags.tagMap.count(3), 1u);
    // Removing a tag the entity does not carry reports false and leaves the entry under 3 alone.
    EXPECT_FALSE(tags.RemoveTag(4, e.handle));
    EXPECT_EQ(tags.tagMap.size(), 1u);

    // Indices outside the table (an unknown name looks up as 120) are refused.
    for (std::int32_t bad : {TagRegistry::TagCount, TagRegistry::TagCount + 5, -1})
    {
        EXPECT_FALSE(tags.AddTag(bad, e.handle)) << bad;
        // A refused index must not reach the entity's own set either, or the two sides would
        // disagree.
        EXPECT_EQ(e->tags.count(bad), 0u);
    }
    EXPECT_EQ(tags.GetTagName(TagRegistry::TagCount), "");

    EXPECT_TRUE(tags.RemoveTag(3, e.handle));
    EXPECT_EQ(tags.tagMap.count(3), 0u);
    EXPECT_TRUE(e->tags.empty());
}

TEST(TagIndex, EntriesOfFreedEntitiesLingerButResolveToNothing)
{
    TagRegistry& tags = TagRegistry::Instance();
    tags.ClearEntities();
    Handle gone;
    {
        // The entity ends with this block, while gone keeps its handle.
        TestEntity e;
        tags.AddTag(9, e.handle);
        gone = e.handle;
    }
    TestEntity live;
    tags.AddTag(9, live.handle);
    // Freeing an entity does not remove its entry, so the count includes the stale one. Code that
    // walks the index has to check each handle, as FindFirst does when it passes over the first
    // entry.
    EXPECT_EQ(tags.tagMap.count(9), 2u);
    EXPECT_EQ(tags.tagMap.find(9)->second.Get(), nullptr);
    EXPECT_EQ(tags.FindFirst(9), live.handle);
    EXPECT_FALSE(tags.AddTag(9, gone)) << "a stale handle changes nothing";
    tags.ClearEntities();
    EXPECT_TRUE(tags.tagMap.empty());
}
