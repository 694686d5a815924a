/*
 * Checks how GameController writes its progress to an XML file and reads it back, from its own
 * saves and from hand-built ones with odd, damaged or missing content. Most tests put a document
 * on disk with WriteSave and the element builders, load it into a controller through LoadGame or
 * OnLoadGame, and then compare fields, counts of log records and files. LoadGame reads the file
 * into the fields, while OnLoadGame also resets the game and picks the level to go to. The
 * controller instance, the pending level, the food database and the Rename and SyncFolder hooks
 * are shared state, so a test that swaps a hook must put it back.
 */
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <sys/stat.h>

#include "Engine/Core/Events.h"
#include "Game/SaveGame.h"
#include "tests/game/DayFixture.h"

namespace fs = std::filesystem;

namespace
{
// Relative to the working directory. The temporary file of a save has this name with ".tmp" added,
// which several tests look for or block.
const std::string SavePath = "Data/GameData/GameLocalData.xml";

// A save file holding body under the root.
void WriteSave(const std::string& body)
{
    // The body goes in as it is, without escaping, so a caller passes finished elements. An empty
    // body gives a root without children.
    WriteFile(SavePath, "<?xml version=\"1.0\"?>\n<GameLocalData>" + body + "</GameLocalData>");
}

// Value("Money", "3") gives <Money Value="3" />. The value is text rather than a number, so that
// tests can write "abc", "nan" or digits too large for any integer.
std::string Value(const char* name, const std::string& value)
{
    return std::string("<") + name + " Value=\"" + value + "\" />";
}

// The food and its rating sit together inside FIDWithRating because both form the inventory key;
// the count stands beside them. The element parameter lets a test show that the entry's own name
// is not looked at.
std::string InventoryItem(const std::string& fid, const std::string& rating, const std::string& count,
                          const char* element = "Item")
{
    return std::string("<") + element + "><FIDWithRating>" + Value("FID", fid) + Value("Rating", rating) +
           "</FIDWithRating>" + Value("Count", count) + "</" + element + ">";
}

// The stats text is raw XML for the Dimension children. Left empty, it still writes a FinalStats
// element, just one with nothing in it.
std::string UserRecipeItem(const std::string& id, const std::string& time, const std::string& rating,
                           const std::string& price, const std::string& stats = "")
{
    return "<Item>" + Value("RecipeID", id) + Value("Time", time) + Value("Rating", rating) + Value("Price", price) +
           "<FinalStats>" + stats + "</FinalStats></Item>";
}

// The names of the root's children, in order.
std::vector<std::string> RootChildren()
{
    // The result of loading is not looked at: a missing file leaves the document empty, so the
    // list is empty and the caller's comparison fails.
    pugi::xml_document document;
    document.load_file(SavePath.c_str());
    std::vector<std::string> names;
    for (pugi::xml_node child : document.document_element().children())
        names.push_back(child.name());
    return names;
}

// Takes the place of the rename step and reports failure without touching either path, so the
// finished temporary file is still there for SaveGame to deal with.
bool RenameFails(const std::string&, const std::string&)
{
    return false;
}

// Puts the rename hook back when the scope ends, also when a failed ASSERT returns early. Without
// it the replacement would stay for the tests that run afterwards.
struct RenameGuard
{
    ~RenameGuard() { SaveFile::Rename() = saved; }
    // Read while the guard is being built, so the guard must come before the line that swaps the
    // hook; otherwise it would keep the replacement.
    SaveFile::RenameFunction saved = SaveFile::Rename();
};
} // namespace

// FillGame gives the state to save and Loaded the state read back, so a test compares two separate
// controllers and nothing can match merely because it was never cleared.
class SaveGameTest : public DayFixture
{
protected:
    // A game with every saved field away from its default.
    static void FillGame(GameController& game)
    {
        game.DaysPassed = 7;
        game.dayText = "rainy";
        game.Money = 1234;
        game.Progression = 14;
        // The two stages differ so that a load which copies one into the other is noticed. The
        // pending one is the higher, because loading raises a pending stage that lies below the
        // town's.
        game.townLevel = 3;
        game.pendingTownLevel = 4;
        // Key takes the food's number and the rating. Two entries share food 0 and differ in
        // rating, so they would merge if the rating were lost.
        game.Inventory[Key(0, 1)] = 5;
        game.Inventory[Key(0, 4)] = 0; // count 0 entries are kept
        game.Inventory[Key(3, 2)] = 2;
        UserRecipe dish;
        dish.FinalStats = DimensionVector(3);
        // Index 1 is not set and must come back as 0. The values 0.25 and -1.5 are exact in
        // binary, which lets the round trip compare the whole vector with ==.
        dish.FinalStats[0] = 0.25f;
        dish.FinalStats[2] = -1.5f;
        dish.Time = 42.125f;
        dish.Rating = 0.3f;
        dish.Price = 27;
        game.UserRecipes[Recipe("SFryOnionChicken")] = dish;
        // Stars is not set for either dish. The 3 and 5 stars expected after loading therefore
        // have to come from the ratings 0.3 and 0.9.
        dish.Rating = 0.9f;
        game.UserRecipes[Recipe("DoubleMeat")] = dish;
        // The empty slot appears twice with a dish between, so both the order and the repeats of
        // the menu must survive.
        game.ShopRecipeList = {Recipe("Empty"), Recipe("DoubleMeat"), Recipe("Empty")};
        // Shop 1 and unlocked object 1 are left at their defaults, so an index that shifts during
        // saving or loading shows up.
        game.ShopLevels[0].Level = 3;
        game.ShopLevels[0].Exp = 4;
        game.ShopLevels[2].Level = 2;
        game.ShopLevels[2].Exp = 31;
        game.UnlockedRecipeList = {Recipe("SFryOnionChicken"), Recipe("DoubleMeat")};
        game.UnlockedObjectList[0] = true;
        game.UnlockedObjectList[2] = true;
    }

    static std::unique_ptr<GameController> Loaded()
    {
        // A new controller for every call, so a field the file does not name shows its starting
        // value and nothing from an earlier case.
        auto game = std::make_unique<GameController>();
        game->LoadGame();
        return game;
    }
};

TEST_F(SaveGameTest, RoundTripKeepsEverySavedFieldAndCreatesTheFolder)
{
    // The folder has to be absent here, or the test could not show that SaveGame creates it.
    ASSERT_FALSE(fs::exists("Data/GameData"));
    GameController saved;
    FillGame(saved);
    saved.SaveGame();
    ASSERT_TRUE(fs::exists(SavePath));
    // No temporary file may remain, since the new save is renamed into place.
    EXPECT_FALSE(fs::exists(SavePath + ".tmp"));

    GameController game;
    game.LoadGame();
    EXPECT_EQ(game.DaysPassed, 7);
    EXPECT_EQ(game.dayText, "rainy");
    EXPECT_EQ(game.Money, 1234);
    EXPECT_EQ(game.Progression, 14u);
    EXPECT_EQ(game.townLevel, 3);
    EXPECT_EQ(game.pendingTownLevel, 4);
    // Equal sizes, together with every saved key being found, prove the maps equal. The ASSERT on
    // the key also keeps at() from throwing.
    ASSERT_EQ(game.Inventory.size(), saved.Inventory.size());
    for (const auto& [key, count] : saved.Inventory)
    {
        ASSERT_EQ(game.Inventory.count(key), 1u) << key.FID.FoodBase << " " << key.Rating;
        EXPECT_EQ(game.Inventory.at(key), count);
    }
    ASSERT_EQ(game.UserRecipes.size(), 2u);
    const UserRecipe& dish = game.UserRecipes.at(Recipe("SFryOnionChicken"));
    EXPECT_FLOAT_EQ(dish.Time, 42.125f);
    EXPECT_FLOAT_EQ(dish.Rating, 0.3f);
    EXPECT_EQ(dish.Price, 27);
    // A rating of 0.3 lies from 0.2 up to 0.4, which is three stars.
    EXPECT_EQ(dish.Stars, 3);
    EXPECT_EQ(dish.FinalStats.values, (std::vector<float>{0.25f, 0.0f, -1.5f}));
    EXPECT_EQ(game.UserRecipes.at(Recipe("DoubleMeat")).Stars, 5);
    EXPECT_EQ(game.ShopRecipeList, saved.ShopRecipeList);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(game.ShopLevels[k].Level, saved.ShopLevels[k].Level) << k;
        EXPECT_EQ(game.ShopLevels[k].Exp, saved.ShopLevels[k].Exp) << k;
    }
    EXPECT_EQ(game.UnlockedRecipeList, saved.UnlockedRecipeList);
    EXPECT_TRUE(game.UnlockedObjectList[0]);
    EXPECT_FALSE(game.UnlockedObjectList[1]);
    EXPECT_TRUE(game.UnlockedObjectList[2]);
    // A save the game wrote itself must load without one correction being recorded.
    EXPECT_EQ(LogCount(), 0);
}

TEST_F(SaveGameTest, FreshFileHasTheElementsInFormatOrderAndKeepsForeignOnes)
{
    GameController game;
    // No file exists yet, so the order checked next is the order in which SaveGame creates the
    // elements.
    game.SaveGame();
    EXPECT_EQ(RootChildren(),
              (std::vector<std::string>{"DaysPassed", "dayText", "Money", "Progression", "townLevel",
                                        "pendingTownLevel", "Inventory", "UserRecipes", "ShopRecipeList", "ShopLevels",
                                        "UnlockedRecipeList", "UnlockedObjectList"}));
    pugi::xml_document document;
    document.load_file(SavePath.c_str());
    pugi::xml_node levels = document.document_element().child("ShopLevels");
    // Shops at their starting values are written too, so a shop's place in the list is enough to
    // tell which one it is.
    EXPECT_EQ(std::distance(levels.children("Shop").begin(), levels.children("Shop").end()), 3);
    EXPECT_STREQ(levels.child("Shop").attribute("Level").value(), "1");
    EXPECT_STREQ(levels.child("Shop").attribute("Exp").value(), "0");
    EXPECT_STREQ(document.document_element().child("dayText").attribute("Value").value(), "");

    // An element this version does not know stays where it is.
    WriteSave(Value("Money", "3") + "<Extra Keep=\"yes\" />");
    game.Money = 99;
    game.SaveGame();
    const std::vector<std::string> names = RootChildren();
    // The elements this short file lacked may be added, but only behind the two it had, so just
    // the first two names are checked. Loading 99 then shows that the existing Money element took
    // the new value.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Money");
    EXPECT_EQ(names[1], "Extra");
    EXPECT_EQ(Loaded()->Money, 99);
}

// The money text as it stands in the attribute, and the number it must become.
struct ConversionCase
{
    const char* money;
    int expected;
};

TEST_F(SaveGameTest, IntegerConversionEdgeCases)
{
    // A 0x prefix is read as hexadecimal, so "0x10" is 16. Text without digits gives 0, and a
    // number too large for an int stops at the nearest limit instead of wrapping.
    const ConversionCase cases[] = {{"0x10", 16}, {"abc", 0},  {"99999999999", 2147483647},
                                    {"-7", -7},   {"+12", 12}, {"-99999999999", INT_MIN}};
    for (const ConversionCase& c : cases)
    {
        WriteSave(Value("Money", c.money));
        EXPECT_EQ(Loaded()->Money, c.expected) << c.money;
    }
    // A missing element or attribute leaves the field.
    WriteSave("<Money />");
    GameController game;
    // Starting from 77 separates "left alone" from "read as 0", which is what unreadable text such
    // as "abc" gives.
    game.Money = 77;
    game.LoadGame();
    EXPECT_EQ(game.Money, 77);
}

// A rating as written in the file and the stars that loading derives from it.
struct StarsCase
{
    const char* rating;
    int stars;
};

TEST_F(SaveGameTest, StarsFollowTheSavedRating)
{
    // The limits 0.1, 0.2, 0.4 and 0.55 belong to the higher group: 0.099999 is still one star
    // while 0.1 is two. Empty or non-numeric text counts as a rating of 0, so one star.
    const StarsCase cases[] = {{"0.0", 1},      {"0.099999", 1}, {"0.1", 2}, {"0.2", 3}, {"0.399999", 3}, {"0.4", 4},
                               {"0.549999", 4}, {"0.55", 5},     {"1.0", 5}, {"", 1},    {"junk", 1}};
    for (const StarsCase& c : cases)
    {
        WriteSave("<UserRecipes>" + UserRecipeItem("1", "3", c.rating, "5") + "</UserRecipes>");
        auto game = Loaded();
        // A rating that cannot be read must not cost the player the recipe, so its presence is
        // asserted before its stars.
        ASSERT_EQ(game->UserRecipes.count(1), 1u) << c.rating;
        EXPECT_EQ(game->UserRecipes.at(1).Stars, c.stars) << c.rating;
    }
}

TEST_F(SaveGameTest, DuplicateKeysKeepTheFirstCountAndTheLastRecipeValues)
{
    // Both lists hold a repeated key, and they settle it differently: the inventory keeps the
    // first count, 4 and not 9, while the recipe takes the values of the later entry.
    WriteSave("<Inventory>" + InventoryItem("Onion", "2", "4") + InventoryItem("Onion", "2", "9") +
              InventoryItem("Chicken", "1", "3", "Thing") + "</Inventory><UserRecipes>" +
              UserRecipeItem("2", "10", "0.3", "5") + UserRecipeItem("2", "20", "0.6", "8") + "</UserRecipes>");
    auto loaded = Loaded();
    GameController& game = *loaded;
    EXPECT_EQ(game.Inventory.size(), 2u);
    EXPECT_EQ(game.Inventory.at(Key(0, 2)), 4);
    EXPECT_EQ(game.Inventory.at(Key(1, 1)), 3); // an element name other than "Item" reads the same
    ASSERT_EQ(game.UserRecipes.size(), 1u);
    EXPECT_FLOAT_EQ(game.UserRecipes.at(2).Time, 20.0f);
    EXPECT_EQ(game.UserRecipes.at(2).Price, 8);
    // The later rating 0.6 gives five stars where the first, 0.3, would give three, so the stars
    // are worked out again when the values are replaced.
    EXPECT_EQ(game.UserRecipes.at(2).Stars, 5);
    EXPECT_EQ(LogCount("listed twice"), 1);
}

TEST_F(SaveGameTest, OutOfRangeValuesAreDroppedOrClampedWithOneRecordEach)
{
    // Good entries stand among and after the bad ones, so a reader that gave up at the first bad
    // entry would lose values expected below.
    WriteSave(
        Value("DaysPassed", "0") + Value("townLevel", "9") + Value("pendingTownLevel", "2") +
        Value("Progression", "40") + "<Inventory>" + InventoryItem("Onion", "1", "-3") +
        InventoryItem("Dragonfruit", "1", "2") + InventoryItem("Chicken", "7", "99999999999") +
        InventoryItem("Sliced Onion", "3", "2") + "</Inventory><UserRecipes>" + UserRecipeItem("42", "1", "0.5", "3") +
        "<Item>" + Value("Time", "2") + "</Item>" +
        UserRecipeItem("1", "nan", "0.5", "3",
                       "<Dimension Name=\"Sour\">" + Value("DimensionValue", "4") +
                           "</Dimension><Dimension Name=\"Salty\">" + Value("DimensionValue", "2") + "</Dimension>") +
        "</UserRecipes><ShopRecipeList>" + Value("RecipeID", "3") + Value("RecipeID", "77") +
        "</ShopRecipeList><ShopLevels><Shop Level=\"0\" Exp=\"5\" /><Shop Level=\"2\" Exp=\"1\" />"
        "<Shop Level=\"1\" Exp=\"0\" /><Shop Level=\"9\" Exp=\"9\" /></ShopLevels><UnlockedRecipeList>" +
        Value("UnlockedRecipeID", "1") + Value("UnlockedRecipeID", "55") + Value("UnlockedRecipeID", "1") +
        "</UnlockedRecipeList><UnlockedObjectList>" + Value("UnlockedObject", "1") + Value("UnlockedObject", "0") +
        Value("UnlockedObject", "yes") + Value("UnlockedObject", "1") + "</UnlockedObjectList>");
    auto loaded = Loaded();
    GameController& game = *loaded;
    EXPECT_EQ(game.DaysPassed, 1);
    // The stage 9 is lowered to 5 before the pending stage is compared with it. The pending 2 is a
    // valid stage by itself, and is raised to that 5, not to 9.
    EXPECT_EQ(game.townLevel, 5);
    EXPECT_EQ(game.pendingTownLevel, 5); // never behind the built stage
    EXPECT_EQ(game.Progression, 19u);
    // Negative count and unknown food dropped; bad rating and huge count clamped.
    EXPECT_EQ(game.Inventory.size(), 2u);
    // The rating is part of the key, so lowering 7 to 5 changes where the entry is found.
    EXPECT_EQ(game.Inventory.at(Key(1, 5)), INT_MAX);
    EXPECT_EQ(game.Inventory.at(Key(2, 3)), 2);
    // Unknown recipe and missing RecipeID dropped; the bad time and the unknown dimension too.
    ASSERT_EQ(game.UserRecipes.size(), 1u);
    // Only the time is lost: the recipe stays, with 0 in place of the "nan".
    EXPECT_FLOAT_EQ(game.UserRecipes.at(1).Time, 0.0f);
    // The vector has a place for each of the three known dimensions whatever the file lists.
    // "Salty" fills the second, and the others stay 0.
    EXPECT_EQ(game.UserRecipes.at(1).FinalStats.values, (std::vector<float>{0.0f, 2.0f, 0.0f}));
    // An unknown menu recipe becomes a free slot.
    EXPECT_EQ(game.ShopRecipeList, (std::vector<int>{3, Recipe("Empty")}));
    // Level 0 is raised to 1, while the Exp of 5 beside it is kept.
    EXPECT_EQ(game.ShopLevels[0].Level, 1u);
    EXPECT_EQ(game.ShopLevels[0].Exp, 5u);
    EXPECT_EQ(game.ShopLevels[1].Level, 2u);
    EXPECT_EQ(game.ShopLevels[2].Level, 1u);
    EXPECT_EQ(game.UnlockedRecipeList, (std::vector<int>{1}));
    EXPECT_TRUE(game.UnlockedObjectList[0]);
    EXPECT_FALSE(game.UnlockedObjectList[1]);
    // "yes" reads as true and is not recorded as an error. The fourth entry has no place in the
    // list, so it is dropped with a record.
    EXPECT_TRUE(game.UnlockedObjectList[2]);
    // DaysPassed, townLevel, pendingTownLevel, Progression; negative count,
    // unknown food, rating, huge count; unknown recipe, missing id, nan time,
    // unknown dimension; menu recipe; Level 0, fourth Shop; unknown and
    // repeated unlock; fourth object.
    EXPECT_EQ(LogCount("Save game:"), 18);
}

TEST_F(SaveGameTest, UnparsableAndTruncatedFilesAreKeptAsideAndANewGameStarts)
{
    GameController good;
    FillGame(good);
    good.SaveGame();
    // Half of a real save starts out well formed but never closes its root, so the parser meets
    // good values before it fails. None of those may reach the game.
    const std::string whole = ReadFile(SavePath);
    // An empty file is no save either (it once loaded as a fresh one).
    const std::string cases[] = {"this is not xml <<<", whole.substr(0, whole.size() / 2), ""};
    int kept = 0;
    for (const std::string& text : cases)
    {
        WriteFile(SavePath, text);
        GameController game;
        EXPECT_FALSE(game.HasSaveGame());
        EXPECT_TRUE(fs::exists(SavePath)); // asking does not move it
        // Away from the starting 15, so the check below proves a reset and not an untouched field.
        game.Money = 500;
        game.OnLoadGame(TransitionEvent{});
        ++kept;
        // The files of earlier rounds are still there, so the number rises from 1 to 3. A fixed
        // name would overwrite the first one.
        const std::string aside = "Data/GameData/GameLocalData.unreadable-" + std::to_string(kept) + ".xml";
        ASSERT_TRUE(fs::exists(aside)) << aside;
        EXPECT_EQ(ReadFile(aside), text); // never overwritten
        EXPECT_FALSE(fs::exists(SavePath));
        EXPECT_EQ(game.Money, 15); // a new game
        ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
        EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Exterior");
    }
    // A save over an unreadable file keeps it aside too.
    WriteFile(SavePath, "<broken");
    // SaveGame takes the next free number, 4, for the broken file and then writes its own save
    // under the normal name.
    good.SaveGame();
    EXPECT_EQ(ReadFile("Data/GameData/GameLocalData.unreadable-4.xml"), "<broken");
    EXPECT_EQ(Loaded()->Money, 1234);
}

TEST_F(SaveGameTest, AFailedWriteOrRenameKeepsThePreviousSave)
{
    GameController game;
    game.Money = 100;
    game.SaveGame();
    // The raw text is kept, not the loaded values, so any change to the file is noticed.
    const std::string before = ReadFile(SavePath);
    game.Money = 999;
    {
        // The process dies after writing the new file and before renaming it.
        RenameGuard guard;
        // The guard's block ends right after this save, so the case further down works with the
        // real rename.
        SaveFile::Rename() = &RenameFails;
        game.SaveGame();
    }
    EXPECT_EQ(ReadFile(SavePath), before);
    EXPECT_FALSE(fs::exists(SavePath + ".tmp"));
    EXPECT_EQ(LogCount("previous save is kept"), 1);

    // The new file cannot be written at all.
    fs::create_directory(SavePath + ".tmp");
    // A folder holds the temporary name, so the new file cannot be opened and the rename is not
    // reached. Unlike permission bits, this also stops a user with full rights.
    game.SaveGame();
    EXPECT_EQ(ReadFile(SavePath), before);
    EXPECT_EQ(LogCount("previous save is kept"), 2);
    EXPECT_EQ(Loaded()->Money, 100);
}

TEST_F(SaveGameTest, AFolderThatCannotBeMadeLosesNothingAndSaysSo)
{
    // A plain file under the folder's name makes creating the folder fail. Its text is compared
    // afterwards, so clearing the way by deleting it would fail the test.
    WriteFile("Data/GameData", "a file where the folder should be");
    GameController game;
    game.SaveGame();
    EXPECT_EQ(LogCount("was not saved"), 1);
    EXPECT_EQ(ReadFile("Data/GameData"), "a file where the folder should be");
}

TEST_F(SaveGameTest, NewGameResetsEverythingEvenAfterAnotherGame)
{
    GameController& game = GameController::Instance();
    FillGame(game);
    // These belong to the running day and are not elements of the save, so only the reset itself
    // can bring them back. They are all moved off their starting values first.
    game.hour = 23;
    game.minute = 40;
    game.clockTimer = 0.1f;
    game.clockRunning = false;
    game.endDayWarningGiven = true;
    game.weekday = "Thursday";
    game.todayEarnings = 80;
    game.stageNewsPending = true;
    game.phoneNotification = true;
    game.phoneNotificationDeferred = true;
    game.maxHearts = game.hearts = 5.0f;
    game.popupQueue = {"Unlock_Recipe.dds"};
    // The reset is reached through the event, as a subscriber, and not by a direct call, because
    // the handler's own unsubscribing is checked at the end.
    EventHandler<TransitionEvent>::Instance().Subscribe(&GameController::OnNewGame, &game);

    EventHandler<TransitionEvent>::Instance().Dispatch();

    EXPECT_EQ(game.DaysPassed, 1);
    EXPECT_EQ(game.Money, 15);
    EXPECT_EQ(game.Progression, 0u);
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.pendingTownLevel, 1);
    EXPECT_EQ(game.dayText, "");
    EXPECT_TRUE(game.Inventory.empty());
    EXPECT_TRUE(game.UserRecipes.empty());
    EXPECT_TRUE(game.ShopRecipeList.empty());
    EXPECT_TRUE(game.popupQueue.empty());
    // The two recipes a new game begins with replace the list; DoubleMeat, unlocked by FillGame,
    // must be gone.
    EXPECT_EQ(game.UnlockedRecipeList,
              (std::vector<int>{Recipe("SFryOnionChicken"), Recipe("MincedChickenWithOnions")}));
    for (bool flag : game.UnlockedObjectList)
        EXPECT_FALSE(flag);
    for (const LevelTracker& tracker : game.ShopLevels)
    {
        EXPECT_EQ(tracker.Level, 1u);
        EXPECT_EQ(tracker.Exp, 0u);
    }
    EXPECT_EQ(game.hour, 6);
    EXPECT_EQ(game.minute, 0);
    EXPECT_EQ(game.clockTimer, 0.0f);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_FALSE(game.endDayWarningGiven);
    EXPECT_EQ(game.weekday, "Sunday");
    EXPECT_EQ(game.todayEarnings, 0);
    EXPECT_FALSE(game.stageNewsPending);
    EXPECT_FALSE(game.phoneNotification);
    EXPECT_FALSE(game.phoneNotificationDeferred);
    EXPECT_EQ(game.maxHearts, 3.0f);
    EXPECT_EQ(game.hearts, 3.0f);
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Exterior");
    EXPECT_FALSE(fs::exists(SavePath)); // a new game writes nothing
    // A handler still subscribed would reset a game in progress at the next TransitionEvent.
    EXPECT_FALSE(Subscribed(&GameController::OnNewGame, &game));
}

// A saved town stage and the hearts the player then wakes with.
struct HeartsCase
{
    int townLevel;
    float hearts;
};

TEST_F(SaveGameTest, LoadingSetsHeartsByStageAndGoesToTheInterior)
{
    // Hearts rise at stages 2 and 4, so both sides of each step are covered. Whole numbers are
    // exact in float, which allows plain equality.
    const HeartsCase cases[] = {{1, 3.0f}, {2, 4.0f}, {3, 4.0f}, {4, 5.0f}, {5, 5.0f}};
    for (const HeartsCase& c : cases)
    {
        WriteSave(Value("townLevel", std::to_string(c.townLevel)) + "<UnlockedRecipeList>" +
                  Value("UnlockedRecipeID", "2") + "</UnlockedRecipeList>");
        GameController game;
        // A load that added to the list would give {5, 6, 2}.
        game.UnlockedRecipeList = {5, 6};
        game.hour = 22;
        game.OnLoadGame(TransitionEvent{});
        // The save names no pending stage, so it has to follow the town's.
        EXPECT_EQ(game.pendingTownLevel, c.townLevel);
        EXPECT_EQ(game.maxHearts, c.hearts) << c.townLevel;
        EXPECT_EQ(game.hearts, c.hearts) << c.townLevel;
        EXPECT_EQ(game.UnlockedRecipeList, (std::vector<int>{2})); // emptied before reading
        EXPECT_EQ(game.hour, 6);
        ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
        EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Interior");
    }
}

TEST_F(SaveGameTest, LoadingWithoutAFileStartsAfreshInTheExterior)
{
    // The folder exists and only the file is missing, so this case differs from a first run
    // without a folder.
    fs::create_directories("Data/GameData");
    GameController game;
    game.Money = 300;
    game.townLevel = 4;
    EXPECT_FALSE(game.HasSaveGame());
    game.OnLoadGame(TransitionEvent{});
    EXPECT_EQ(game.Money, 15);
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.UnlockedRecipeList.size(), 2u);
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Exterior");
    EXPECT_FALSE(fs::exists(SavePath));
}

// The texts written for one dish, the numbers they become, and the records expected for both
// together.
struct DishNumberCase
{
    const char* time;
    const char* rating;
    float expectedTime;
    float expectedRating;
    int records;
};

// A dish takes time: a time of 0 or less once made the simulated sales run
// for ever. Times and ratings outside what the game uses are refused (0) or
// brought to the nearest end, one record each; a shop level past its
// threshold list is lowered to its last level.
TEST_F(SaveGameTest, DishNumbersOutsideWhatTheGameUsesAreRefusedOrClampedWithOneRecordEach)
{
    // "inf" is refused and becomes 0, while the finite 1e30 is lowered to 3600. A time of "0"
    // costs a record but a rating of "0" does not, and "-0" counts as no time at all.
    const DishNumberCase cases[] = {
        {"42.5", "0.5", 42.5f, 0.5f, 0},  {"-5", "0.5", 0.0f, 0.5f, 1},  {"0", "0", 0.0f, 0.0f, 1},
        {"1e30", "1.5", 3600.0f, 1.0f, 2}, {"inf", "-0.2", 0.0f, 0.0f, 2}, {"-0", "1", 0.0f, 1.0f, 1},
    };
    for (const DishNumberCase& c : cases)
    {
        WriteSave("<UserRecipes>" + UserRecipeItem("1", c.time, c.rating, "5") + "</UserRecipes>");
        // The log keeps growing through the loop, so each case counts only what its own load
        // added.
        const int before = LogCount("Save game:");
        auto game = Loaded();
        ASSERT_EQ(game->UserRecipes.count(1), 1u) << c.time;
        EXPECT_EQ(game->UserRecipes.at(1).Time, c.expectedTime) << c.time;
        EXPECT_EQ(game->UserRecipes.at(1).Rating, c.expectedRating) << c.rating;
        EXPECT_EQ(LogCount("Save game:") - before, c.records) << c.time << " " << c.rating;
    }

    WriteSave("<ShopLevels><Shop Level=\"99\" Exp=\"5\" /><Shop Level=\"99\" Exp=\"0\" /></ShopLevels>");
    const std::vector<unsigned> thresholds = {30, 80, 150, 240};
    GameController game;
    // Set before loading, because the load looks up the last level: four thresholds lower 99 to 4.
    // The tracker holds only a pointer, so the list is declared before the game and outlives it.
    game.ShopLevels[0].thresholds = &thresholds;
    game.LoadGame();
    EXPECT_EQ(game.ShopLevels[0].Level, 4u);
    EXPECT_EQ(game.ShopLevels[1].Level, 99u) << "a tracker without thresholds has no last level";
}

// Numbers at the ends of their types (an edited save) stay there through a
// night of sales, stock and a new day instead of wrapping round.
TEST_F(SaveGameTest, AnEditedSaveAtTheLimitsOfItsNumbersLastsANight)
{
    // 2147483647 is the top of int and 4294967295 the top of unsigned, so the Exp has to be read
    // as unsigned to arrive whole.
    WriteSave(Value("DaysPassed", "2147483647") + Value("Money", "2147483647") + "<Inventory>" +
              InventoryItem("Onion", "1", "2147483647") + "</Inventory><ShopLevels><Shop Level=\"1\" Exp=\"5\" />"
              "<Shop Level=\"1\" Exp=\"0\" /><Shop Level=\"1\" Exp=\"4294967295\" /></ShopLevels>");
    // Sell is given no controller, so the test works on the shared instance.
    GameController& game = GameController::Instance();
    game.OnLoadGame(TransitionEvent{});
    ASSERT_EQ(game.Money, INT_MAX);
    UserRecipe dish;
    dish.Price = 27;
    // Adding 27 to a full int would overflow, which is undefined for signed numbers. The sum must
    // stop at the limit, as must the stock below.
    dish.Sell(false);
    game.AddToInventory(Key(0, 1), 3);
    game.hour = 23;
    game.EndDay();
    EXPECT_EQ(game.DaysPassed, INT_MAX);
    EXPECT_EQ(game.Money, INT_MAX);
    EXPECT_EQ(game.Inventory.at(Key(0, 1)), INT_MAX);
    EXPECT_EQ(game.ShopLevels[2].Exp, UINT_MAX);
    auto loaded = Loaded();
    EXPECT_EQ(loaded->DaysPassed, INT_MAX);
    EXPECT_EQ(loaded->Money, INT_MAX);
}

// Only a save that does not exist is missing. A FIFO or a folder in its
// place (as a save the player cannot read) is never taken for no save: the
// menu says it cannot be read, nothing blocks on it, and it is kept aside,
// not written over, when a new game starts and saves.
TEST_F(SaveGameTest, ASaveThatCannotBeReadIsNeitherMissingNorWrittenOver)
{
    fs::create_directories("Data/GameData");
    int kept = 0;
    for (const bool fifo : {true, false})
    {
        if (fifo)
            ASSERT_EQ(::mkfifo(SavePath.c_str(), 0600), 0);
        else
            fs::create_directory(SavePath);
        GameController game;
        EXPECT_FALSE(game.HasSaveGame());
        // HasSaveGame is false for a missing and for an unreadable save alike; only the status
        // tells them apart.
        EXPECT_EQ(game.SaveGameStatus(), GameController::SaveStatus::Unreadable);
        game.Money = 500;
        game.OnLoadGame(TransitionEvent{});
        EXPECT_EQ(game.Money, 15); // a new game
        const std::string aside = "Data/GameData/GameLocalData.unreadable-" + std::to_string(++kept) + ".xml";
        // The object itself must have been moved: a copy would be an ordinary file.
        EXPECT_EQ(fifo ? fs::is_fifo(aside) : fs::is_directory(aside), true) << aside;
        EXPECT_EQ(LogCount("kept as " + aside), 1);
        game.SaveGame();
        EXPECT_EQ(game.SaveGameStatus(), GameController::SaveStatus::Good);
        // Frees the name for the folder of the second round, and leaves no save for the last
        // check.
        fs::remove(SavePath);
    }
    GameController none;
    EXPECT_EQ(none.SaveGameStatus(), GameController::SaveStatus::Missing) << "a missing save is not an unreadable one";
}

namespace
{
// The recording functions have no object of their own to write to, so they share this list, and
// the test clears it before saving.
std::vector<std::string> fileSteps;

// Also does the real rename, so that the save succeeds and goes on to the step after it.
bool RecordRename(const std::string& from, const std::string& to)
{
    fileSteps.push_back("rename " + to);
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Only notes the call and reports success; nothing is synced.
bool RecordSync(const std::string& folder)
{
    fileSteps.push_back("sync " + folder);
    return true;
}
} // namespace

// The rename that puts a new save in place is an entry of its folder: the
// folder is synced after it, or a power cut could bring the old save back.
TEST_F(SaveGameTest, TheFolderIsSyncedAfterTheRenameThatPlacesTheSave)
{
    RenameGuard renameGuard;
    // The guard covers the rename hook alone, so the sync hook is kept and restored by hand.
    const SaveFile::SyncFunction savedSync = SaveFile::SyncFolder();
    SaveFile::Rename() = &RecordRename;
    SaveFile::SyncFolder() = &RecordSync;
    fileSteps.clear();
    GameController game;
    game.SaveGame();
    SaveFile::SyncFolder() = savedSync;
    // Comparing the whole list checks the order and also that neither step happens twice.
    EXPECT_EQ(fileSteps, (std::vector<std::string>{"rename " + SavePath, "sync Data/GameData/"}));
}

// With the food database unreadable nothing a save names can be checked:
// loading and going to bed must not write the save back without its
// inventory, recipes, menu and unlocks.
TEST_F(SaveGameTest, ABrokenFoodDatabaseNeverSavesOverThePlayersProgress)
{
    // Saved while the food database is still whole, so the file holds inventory, recipes and
    // unlocks that could be lost.
    GameController good;
    FillGame(good);
    good.SaveGame();
    const std::string before = ReadFile(SavePath);
    for (const char* broken : {"", "<FoodSystemDatabase><FoodBases><Onion Value=\"Onion\""})
    {
        // Drops what was loaded before; otherwise names could still be found there and the broken
        // file would have no effect.
        FoodSystemDatabase::Clear();
        fs::create_directories("Data/Food");
        WriteFile("Data/Food/FoodSystemDatabase.xml", broken);
        GameController& game = GameController::Instance();
        game.LoadFoodSystem();
        game.OnLoadGame(TransitionEvent{});
        game.hour = 23;
        // Ending the day is the step that would write the save.
        game.EndDay();
        EXPECT_EQ(ReadFile(SavePath), before) << "database: \"" << broken << "\"";
        // Records pile up over both rounds, so at least one is asked for and not an exact number.
        EXPECT_GE(LogCount("food database did not load"), 1);
    }
}
