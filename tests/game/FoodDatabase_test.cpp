/*
 * Checks how the food tables, recipes and customer tastes are read from XML and how later code may
 * look things up in them. Loading first fills lists of names; foods, ratings and recipes then
 * refer to those lists by position, so an index that equals a list's size means "not found".
 * LoadFoodSystem fills the tables behind FoodSystemDatabase and connects the shop levels to their
 * thresholds. Preferences have one value per food dimension, so the dimensions must be in place
 * before AIPreferences loads. Small inline files fix the handling of odd input, and the shipped
 * files are checked for being playable.
 */
#include <algorithm>
#include <set>

#include "Engine/Core/XMLHandle.h"
#include "tests/support/TestEntity.h"

#include "GameDataFixture.h"

namespace
{
// Relative to the working directory, like the path that CopyShipped gets for the same file in the
// last test.
const char* const FoodPath = "Data/Food/FoodSystemDatabase.xml";

// Two bases, preparations, methods and dimensions; four foods; ratings
// with a duplicate pair, a short and a long Delta; three recipes, the
// middle one with a Price that is not a number.
const char* const SmallFood = R"(<?xml version="1.0"?>
<FoodSystemDatabase>
  <FoodBases><A Value="Onion"/><B Value="Chicken"/></FoodBases>
  <FoodPreps><A Value="None"/><B Value="Sliced"/></FoodPreps>
  <CookingMethods><A Value="None"/><B Value="StirFry"/></CookingMethods>
  <Dimensions><A Value="Sweet"/><B Value="Salty"/></Dimensions>
  <FoodIDs>
    <F><FoodBase Value="Onion"/><FoodPrep Value="None"/><CookingMethod Value="None"/><Archetype Value="Onion"/><Count Value="1"/></F>
    <F><FoodBase Value="Onion"/><FoodPrep Value="None"/><CookingMethod Value="StirFry"/><Archetype Value="X"/></F>
    <F><FoodBase Value="Chicken"/><FoodPrep Value="Sliced"/><CookingMethod Value="StirFry"/><Count Value="0x10"/></F>
    <F><FoodBase Value="Tofu"/><FoodPrep Value="None"/><CookingMethod Value="None"/></F>
  </FoodIDs>
  <Condiments><C Value="Salt"><Dimensions><S><Value Value="0"/></S><T><Value Value="0.5"/></T></Dimensions></C></Condiments>
  <FoodBaseVariations><L><V><Name Value="Red"/><ColorModifier><R Value="1"/><G Value="0.5"/><B Value="0"/></ColorModifier>
    <Dimensions><S><Value Value="0.25"/></S></Dimensions></V></L></FoodBaseVariations>
  <FoodRatings>
    <R><FoodBase Value="Onion"/><CookingMethod Value="StirFry"/><PerfectTime Value=" 8.5"/><ChaotahTime Value="17"/>
       <PerfectColor><R Value="200"/><G Value="150"/><B Value="50"/></PerfectColor>
       <UncookedColor><R Value="1"/><G Value="2"/><B Value="3"/></UncookedColor>
       <Delta><S><Value Value="0.4"/></S></Delta></R>
    <R><FoodBase Value="Onion"/><CookingMethod Value="StirFry"/><PerfectTime Value="99"/></R>
    <R><FoodBase Value="Chicken"/><CookingMethod Value="StirFry"/><PerfectTime Value="12"/>
       <Delta><S><Value Value="0.1"/></S><T><Value Value="0.2"/></T><U><Value Value="9"/></U></Delta></R>
  </FoodRatings>
  <FoodConversions><M Name="StirFry"><C><Inputs><I><Index Value="0"/></I><I><Index Value="1"/></I></Inputs><Index Value="2"/></C></M></FoodConversions>
  <Recipes>
    <R><Name Value="Empty"/><IconTexture Value="i.dds"/><ShelfIconTexture Value="s.dds"/><CookingResult Value="r.dds"/>
       <Price Value="0"/><EnergyCost Value="0"/><Inputs/><Outputs/></R>
    <R><Name Value="Broken"/><Price Value="lots"/><EnergyCost Value="1"/></R>
    <R><Name Value="SFryOnionChicken"/><DisplayName Value="Stir-fried`Onion Chicken"/><IconTexture Value="i2.dds"/><ShelfIconTexture Value="s2.dds"/><CookingResult Value="r2.dds"/>
       <Price Value="30"/><EnergyCost Value="1.5"/>
       <Inputs><I><Index Value="0"/></I><I><Index Value="2"/></I></Inputs><Outputs><O><Index Value="1"/></O></Outputs></R>
  </Recipes>
</FoodSystemDatabase>)";
} // namespace

// ---- Name lists ----

TEST(NameList, IndexOfFindsTheFirstExactNameOrGivesTheSize)
{
    const std::vector<std::string> empty;
    const std::vector<std::string> names = {"Onion", "", "Beef", "Onion"};
    struct Case
    {
        const std::vector<std::string>* list;
        const char* name;
        int expected;
    } cases[] = {{&empty, "Onion", 0}, {&names, "Onion", 0}, {&names, "", 1},
                 {&names, "Beef", 2},  {&names, "beef", 4},  {&names, "Fish", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(NameList::IndexOf(*c.list, c.name), c.expected) << c.name;
}

// Load appends and does not clear, so "Old" stays in front. Element names play no part; order
// does. A child without a Value still takes a place, because dropping it would shift the index of
// every name after it.
TEST(NameList, LoadAppendsEveryChildInOrderAndKeepsPositions)
{
    XMLHandle root = MemoryRoot("List");
    root.node.append_child("A").append_attribute("Value") = "Onion";
    root.node.append_child("B"); // no Value: an empty name at its position
    root.node.append_child("C").append_attribute("Value") = "Beef";
    std::vector<std::string> list = {"Old"};
    NameList::Load(list, root);
    EXPECT_EQ(list, (std::vector<std::string>{"Old", "Onion", "", "Beef"}));

    // A parent without children adds nothing and leaves the four names as they are.
    XMLHandle childless = MemoryRoot("Empty");
    NameList::Load(list, childless);
    EXPECT_EQ(list.size(), 4u);
}

// Numbers are written with six decimals and without an exponent, whatever their size.
TEST(XMLValues, FloatAttributeUsesFixedSixDecimals)
{
    XMLHandle root = MemoryRoot("Values");
    root.SetFloatAttribute("a", 1200.0f);
    root.SetFloatAttribute("b", -0.5f);
    EXPECT_STREQ(root.node.attribute("a").value(), "1200.000000");
    EXPECT_STREQ(root.node.attribute("b").value(), "-0.500000");
    int unchanged = 7;
    // The root has no value to read, so GetValue reports false and leaves the target alone; a
    // default set beforehand survives.
    EXPECT_FALSE(XMLHandle::GetValue(root, unchanged));
    EXPECT_EQ(unchanged, 7);
}

// ---- Food database ----

using FoodDatabase = GameDataTest;

// Loads the small file once and walks through the tables in turn. Odd entries are placed so that
// each shows one rule, and the record count near the end tells which of them are worth a log
// entry.
TEST_F(FoodDatabase, SmallFileFillsEveryTableInFileOrder)
{
    using namespace FoodSystemDatabase;
    Write(FoodPath, SmallFood);
    GameController::Instance().LoadFoodSystem();

    EXPECT_EQ(FoodBases(), (std::vector<std::string>{"Onion", "Chicken"}));
    EXPECT_EQ(Dimensions(), (std::vector<std::string>{"Sweet", "Salty"}));
    ASSERT_EQ(FoodIDs().size(), 4u);
    EXPECT_EQ(FoodIDs()[0].Archetype, "Onion");
    EXPECT_EQ(FoodIDs()[0].Count, 1);
    EXPECT_EQ(FoodIDs()[1].Count, 0);    // missing Count
    EXPECT_EQ(FoodIDs()[2].Count, 16);   // XML integer conversion reads hexadecimal
    // There are two bases, so "Tofu" gets index 2. The food keeps its row, which keeps the indices
    // used by recipes valid, but its display name is empty.
    EXPECT_EQ(FoodIDs()[3].FoodBase, 2); // unknown base: one past the list
    // Display names leave out a preparation or method of index 0.
    EXPECT_EQ(FoodIDNames(), (std::vector<std::string>{"Onion", "StirFry Onion", "StirFry Sliced Chicken", ""}));
    EXPECT_EQ(FoodID::GetIndex(FoodIDs()[2]), 2);
    // No row has base 1 uncut and uncooked, so the answer is 4, the size of the table.
    EXPECT_EQ(FoodID::GetIndex(FoodID{1, 0, 0, "", 0}), 4);

    // First rating of a pair wins; Delta positions beyond the data stay 0,
    // beyond the dimensions are ignored.
    const FoodRating& onion = FoodRatings().at({0, 1});
    EXPECT_FLOAT_EQ(onion.PerfectTime, 8.5f);
    EXPECT_FLOAT_EQ(onion.ChaotahTime, 17.0f);
    EXPECT_FLOAT_EQ(onion.PerfectColor[1], 150.0f);
    EXPECT_FLOAT_EQ(onion.UncookedColor[2], 3.0f);
    EXPECT_EQ(onion.Delta.values, (std::vector<float>{0.4f, 0.0f}));
    // The file gives three values here, but there are two dimensions, so the 9 is ignored.
    EXPECT_EQ(FoodRatings().at({1, 1}).Delta.values, (std::vector<float>{0.1f, 0.2f}));

    // An unlisted pair is added with a default rating.
    const FoodRating& fresh = Rating(1, 0);
    EXPECT_EQ(fresh.PerfectTime, 0.0f);
    EXPECT_EQ(fresh.Delta.values, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(fresh.valid);
    EXPECT_EQ(FoodRatings().count({1, 0}), 1u);

    EXPECT_EQ(Condiments().names, (std::vector<std::string>{"Salt"}));
    // Names and values run in parallel, so position 0 in both belongs to "Salt".
    EXPECT_EQ(Condiments().values[0].values, (std::vector<float>{0.0f, 0.5f}));
    ASSERT_EQ(FoodBaseVariations().size(), 1u);
    EXPECT_EQ(FoodBaseVariations()[0][0].Name, "Red");
    EXPECT_FLOAT_EQ(FoodBaseVariations()[0][0].ColorModifier[1], 0.5f);
    // The second dimension is missing in the file and is filled with 0, so the vector has full
    // length here too.
    EXPECT_EQ(FoodBaseVariations()[0][0].Dimensions.values, (std::vector<float>{0.25f, 0.0f}));
    // The key is the index of the method named by M, and StirFry is 1.
    ASSERT_EQ(FoodConversions().count(1), 1u);
    EXPECT_EQ(FoodConversions().find(1)->second.Inputs.size(), 2u);

    // The recipe whose Price is not a number is left out with one record.
    ASSERT_EQ(Recipes().size(), 2u);
    // A skipped recipe leaves no gap. The good recipe is third in the file but has index 1, and
    // the names stay in step with the recipes.
    EXPECT_EQ(RecipeNames(), (std::vector<std::string>{"Empty", "SFryOnionChicken"}));
    const Recipe& r = Recipes()[1];
    EXPECT_EQ(r.Price, 30);
    EXPECT_FLOAT_EQ(r.EnergyCost, 1.5f);
    EXPECT_EQ(r.IconTexture, "i2.dds");
    // A player reads the display name; a recipe without one shows its name.
    EXPECT_EQ(r.DisplayName, "Stir-fried`Onion Chicken");
    // The fallback applies to a missing DisplayName and leaves no record.
    EXPECT_EQ(Recipes()[0].DisplayName, "Empty");
    EXPECT_EQ(r.Inputs, (std::vector<int>{0, 2}));
    EXPECT_EQ(r.Outputs, (std::vector<int>{1}));
    // FindRecipe returns an iterator, so the distance from the beginning is the recipe's index.
    EXPECT_EQ(FindRecipe(Recipes().begin(), Recipes().end(), r) - Recipes().begin(), 1);

    // Unknown base "Tofu" and the broken recipe: one record each.
    EXPECT_EQ(NewRecords(), 2u);

    // The food file says nothing about levels, yet a successful LoadFoodSystem fills these lists
    // as well.
    const auto& thresholds = LevelTracker::Thresholds();
    EXPECT_EQ(thresholds[0], (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(thresholds[1].empty());
    EXPECT_EQ(thresholds[2], (std::vector<unsigned>{30, 80, 150, 240}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GameController::Instance().ShopLevels[i].thresholds, &thresholds[static_cast<std::size_t>(i)]);
}

// One food exists, so 0 is the one valid index. The recipes fail in turn on input 7, output -1, an
// energy cost that is not a number, and a price too large for an int. Each costs one record and
// does not stop the recipes after it. The last one passes, with the spaces around its price
// ignored.
TEST_F(FoodDatabase, RecipeNamingAFoodOutsideTheTableIsSkippedWithOneRecord)
{
    Write(FoodPath, R"(<FoodSystemDatabase>
      <FoodBases><A Value="Onion"/></FoodBases><FoodPreps><A Value="None"/></FoodPreps>
      <CookingMethods><A Value="None"/></CookingMethods>
      <FoodIDs><F><FoodBase Value="Onion"/><FoodPrep Value="None"/><CookingMethod Value="None"/></F></FoodIDs>
      <Recipes>
        <R><Name Value="Far"/><Price Value="3"/><EnergyCost Value="1"/><Inputs><I><Index Value="7"/></I></Inputs></R>
        <R><Name Value="Negative"/><Price Value="3"/><EnergyCost Value="1"/><Outputs><I><Index Value="-1"/></I></Outputs></R>
        <R><Name Value="Fine"/><Price Value="3"/><EnergyCost Value="x"/></R>
        <R><Name Value="Good"/><Price Value="99999999999999"/><EnergyCost Value="1"/></R>
        <R><Name Value="Ok"/><Price Value=" 4 "/><EnergyCost Value="0.5"/><Inputs><I><Index Value="0"/></I></Inputs></R>
      </Recipes></FoodSystemDatabase>)");
    GameController::Instance().LoadFoodSystem();
    EXPECT_EQ(FoodSystemDatabase::RecipeNames(), (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(FoodSystemDatabase::Recipes()[0].Price, 4);
    EXPECT_EQ(NewRecords(), 4u);
}

// Whatever is wrong with the file, the result is the same: a single record, empty tables and no
// link to the thresholds. A file with a different root name counts as unusable even when its
// contents would fit.
TEST_F(FoodDatabase, MissingEmptyOrMalformedFileLeavesOneRecordAndIsNeverRewritten)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
    } cases[] = {{"missing", nullptr},
                 {"empty root", "<FoodSystemDatabase/>"},
                 {"other root", "<Something><FoodBases><A Value=\"Onion\"/></FoodBases></Something>"},
                 {"truncated", "<FoodSystemDatabase><FoodBases><A Value=\"Onion\"/></FoodBa"},
                 {"not xml", "\x01\x02 garbage"}};
    for (const Case& c : cases)
    {
        // The tables outlive a single load, so each case starts from a reset; otherwise a result
        // from the case before could show through.
        GameData::ResetAll();
        std::filesystem::remove(FoodPath);
        if (c.text)
            Write(FoodPath, c.text);
        const std::size_t before = ErrorLog::Instance().m_records.size();
        GameController::Instance().LoadFoodSystem();
        EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 1u) << c.name;
        EXPECT_TRUE(FoodSystemDatabase::FoodBases().empty()) << c.name;
        EXPECT_TRUE(LevelTracker::Thresholds()[0].empty()) << c.name;
        // After a failed load the pointer is null, so code that reads a shop level's thresholds
        // has to allow for that.
        EXPECT_EQ(GameController::Instance().ShopLevels[0].thresholds, nullptr) << c.name;
        if (c.text)
            EXPECT_EQ(ReadFile(FoodPath), c.text) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(FoodPath)) << c.name;
    }
}

// One section is enough for the file to count as usable. Absent sections are then just empty
// tables, in contrast to the root without any content above, which leaves a record.
TEST_F(FoodDatabase, MissingSectionsLoadEmptyWithoutRecords)
{
    Write(FoodPath, R"(<FoodSystemDatabase><Dimensions><A Value="Sweet"/></Dimensions></FoodSystemDatabase>)");
    GameController::Instance().LoadFoodSystem();
    EXPECT_TRUE(FoodSystemDatabase::FoodIDs().empty());
    EXPECT_TRUE(FoodSystemDatabase::Recipes().empty());
    EXPECT_EQ(FoodSystemDatabase::Dimensions().size(), 1u);
    EXPECT_EQ(NewRecords(), 0u);
    // The thresholds are filled although the file has neither foods nor recipes.
    EXPECT_EQ(LevelTracker::Thresholds()[2].size(), 4u);
}

// The shipped database: every recipe can be laid out, cut, cooked and rated.
TEST_F(FoodDatabase, ShippedRecipesAreCookable)
{
    using namespace FoodSystemDatabase;
    CopyShipped(FoodPath);
    GameController::Instance().LoadFoodSystem();
    // Some checks below rely on this: a recipe with an index outside the food table would have
    // been skipped with a record.
    EXPECT_EQ(NewRecords(), 0u) << LastRecord();

    for (const char* base : {"Onion", "Chicken", "Carrot", "Beef", "SpringOnion", "Ginger", "Fish"})
        EXPECT_LT(NameList::IndexOf(FoodBases(), base), static_cast<int>(FoodBases().size())) << base;
    // "None" has to come first in both lists, because index 0 is what display names leave out and
    // what stands for uncut and uncooked below.
    EXPECT_EQ(NameList::IndexOf(FoodPreps(), "None"), 0);
    EXPECT_EQ(NameList::IndexOf(CookingMethods(), "None"), 0);
    EXPECT_LT(NameList::IndexOf(FoodPreps(), "Skewered"), static_cast<int>(FoodPreps().size()));
    for (const char* d : {"Sweet", "Salty", "Spicy"})
        EXPECT_LT(NameList::IndexOf(Dimensions(), d), static_cast<int>(Dimensions().size())) << d;

    const std::vector<std::string> expected = {"Empty",
                                               "SFryOnionChicken",
                                               "MincedChickenWithOnions",
                                               "SweetSourMincedChicken",
                                               "PimbrelDelight",
                                               "GingerFish",
                                               "SweetSourFish",
                                               "ChickenSkewer",
                                               "BeefSkewer",
                                               "SpringOnionGingerChicken",
                                               "DoubleMeat"};
    // Compared as sets, so the order of the recipes in the file is free.
    EXPECT_EQ(std::set<std::string>(RecipeNames().begin(), RecipeNames().end()),
              std::set<std::string>(expected.begin(), expected.end()));

    const int none = 0;
    const int stirFry = NameList::IndexOf(CookingMethods(), "StirFry");
    const int bbq = NameList::IndexOf(CookingMethods(), "BBQ");
    const int skewered = NameList::IndexOf(FoodPreps(), "Skewered");
    // Tells whether a food with this base, preparation and method is in the table, using
    // GetIndex's answer of the table size for "not found".
    const auto has = [](int base, int prep, int method) {
        return FoodID::GetIndex(FoodID{base, prep, method, "", 0}) < static_cast<int>(FoodIDs().size());
    };
    for (const Recipe& r : Recipes())
    {
        SCOPED_TRACE(r.Name);
        EXPECT_FALSE(r.IconTexture.empty());
        // The length check makes sure that a name stands in front of the extension.
        EXPECT_TRUE(r.ShelfIconTexture.size() > 4 && r.ShelfIconTexture.ends_with(".dds"));
        EXPECT_FALSE(r.CookingResult.empty());
        EXPECT_LE(r.Inputs.size(), 6u);
        // "Empty" is an entry without ingredients, so the checks on dishes that follow do not
        // apply to it.
        if (r.Name == "Empty")
        {
            EXPECT_TRUE(r.Inputs.empty());
            continue;
        }
        EXPECT_NE(r.DisplayName, r.Name) << "a dish a player reads by its inner name";
        EXPECT_GT(r.Price, 0);
        EXPECT_GT(r.EnergyCost, 0.0f);
        EXPECT_LE(r.EnergyCost, 3.0f); // affordable with the starting hearts
        // Collects the bases of the raw ingredients, so that each output can be traced back to
        // something that was put in.
        std::multiset<int> rawBases;
        for (int i : r.Inputs)
        {
            // The index can be used without a check because loading keeps no recipe that points
            // outside the food table.
            const FoodID& in = FoodIDs()[static_cast<std::size_t>(i)];
            EXPECT_EQ(in.FoodPrep, none);
            EXPECT_EQ(in.CookingMethod, none);
            EXPECT_FALSE(in.Archetype.empty());
            rawBases.insert(in.FoodBase);
        }
        // Has to stop the test here, since Outputs[0] is read further down.
        ASSERT_FALSE(r.Outputs.empty());
        for (int o : r.Outputs)
        {
            const FoodID& out = FoodIDs()[static_cast<std::size_t>(o)];
            EXPECT_TRUE(rawBases.count(out.FoodBase)) << FoodIDNames()[static_cast<std::size_t>(o)];
            if (out.CookingMethod == bbq)
                EXPECT_EQ(out.FoodPrep, skewered); // what the skewer reports
            else
            {
                EXPECT_EQ(out.CookingMethod, stirFry);
                // Cooking starts from the cut food, so for a sliced and stir-fried output the same
                // base, sliced but uncooked, must be a food of its own.
                EXPECT_TRUE(has(out.FoodBase, out.FoodPrep, none)); // the cut form the table makes
            }
            // Rating adds a default entry for an unlisted pair, with a perfect time of 0. A
            // missing rating therefore shows up as a failure of the next line.
            const FoodRating& rating = Rating(out.FoodBase, out.CookingMethod);
            EXPECT_GT(rating.PerfectTime, 0.0f);
            EXPECT_GT(rating.ChaotahTime, rating.PerfectTime);
        }
        // One pan entry per ingredient, or one skewer entry.
        const bool skewer = FoodIDs()[static_cast<std::size_t>(r.Outputs[0])].CookingMethod == bbq;
        // A stir-fry with two ingredients has two outputs, while a skewer has one output however
        // many ingredients it takes.
        EXPECT_EQ(r.Outputs.size(), skewer ? 1u : r.Inputs.size());
    }
}

// ---- Customer preferences ----

using Preferences = GameDataTest;

// Covers reading one taste per customer type, then ordering the player's recipes by how far their
// stats lie from it.
TEST_F(Preferences, LoadReadsEachTypesDimensionsAndRankingIsStableByDistance)
{
    // Set directly instead of loading a food file. The three names decide how many values each
    // preference gets, so this has to come before Load.
    FoodSystemDatabase::Dimensions() = {"Sweet", "Salty", "Spicy"};
    XMLHandle root = MemoryRoot("AIPreferences");
    for (int t = 0; t < 5; ++t)
    {
        pugi::xml_node type = root.node.append_child(("Type" + std::to_string(t)).c_str());
        type.append_attribute("Dim0") = "0.5";
        // Type 2 lacks the middle value. It must read as 0 in its own place and not pull the third
        // value forward.
        if (t != 2)
            type.append_attribute("Dim1") = " 0.25";
        type.append_attribute("Dim2") = "spicy"; // not a number: 0
    }
    AIPreferences& prefs = AIPreferences::Instance();
    prefs.Load(root);
    EXPECT_EQ(prefs[1].preferences.values, (std::vector<float>{0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(prefs[2].preferences.values, (std::vector<float>{0.5f, 0.0f, 0.0f}));

    GameController& game = GameController::Instance();
    // Makes a recipe with nothing but its final stats set, which is what these distances are
    // compared by.
    const auto dish = [](std::vector<float> stats) {
        UserRecipe r;
        r.FinalStats.values = std::move(stats);
        return r;
    };
    game.UserRecipes[7] = dish({0.5f, 0.25f, 0.0f}); // exact match for type 1
    game.UserRecipes[3] = dish({0.0f, 0.0f, 0.0f});
    // Against 0.5 and 0.25, recipe 3 is off by 0.5 and 0.25, and so is recipe 5, in the other
    // direction for the first value. The tie leaves 3 ahead of 5.
    game.UserRecipes[5] = dish({1.0f, 0.0f, 0.0f}); // as far from type 1 as recipe 3
    prefs.RankRecipes();
    const auto& ranking = prefs[1].ranking;
    ASSERT_EQ(ranking.size(), 3u);
    // Each entry is the recipe's number and its distance; an exact match has distance 0 and comes
    // first.
    EXPECT_EQ(ranking[0], (std::pair<int, float>{7, 0.0f}));
    EXPECT_EQ(ranking[1].first, 3);
    EXPECT_EQ(ranking[2].first, 5);
    EXPECT_FLOAT_EQ(ranking[1].second, ranking[2].second);

    // The ranking is a snapshot. After adding or changing a recipe, RankRecipes has to be called
    // again before the order is used.
    game.UserRecipes[9] = dish({0.5f, 0.25f, 0.0f});
    EXPECT_EQ(prefs[1].ranking.size(), 3u); // not ranked until asked again
}

// A preference that is no finite number would make every distance NaN and
// the ranking's order undefined: it reads as 0, with one record each.
TEST_F(Preferences, ValuesThatAreNoFiniteNumberReadAsZeroWithOneRecordEach)
{
    FoodSystemDatabase::Dimensions() = {"Sweet", "Salty"};
    XMLHandle root = MemoryRoot("AIPreferences");
    pugi::xml_node type = root.node.append_child("Type0");
    type.append_attribute("Dim0") = "nan";
    type.append_attribute("Dim1") = "inf";
    type = root.node.append_child("Type1");
    // The largest float is about 3.4e38, so this text is a proper number that still turns into no
    // finite value.
    type.append_attribute("Dim0") = "1e39"; // beyond a float
    type.append_attribute("Dim1") = "0.5";
    AIPreferences& prefs = AIPreferences::Instance();
    prefs.Load(root);
    EXPECT_EQ(prefs[0].preferences.values, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(prefs[1].preferences.values, (std::vector<float>{0.0f, 0.5f}));
    // The records are for "nan", "inf" and "1e39". The three types absent from the file add none,
    // and the valid 0.5 beside a bad value is kept.
    EXPECT_EQ(NewRecords(), 3u);
}

TEST_F(Preferences, ShippedTableGivesFiveDistinctTastes)
{
    CopyShipped("Data/Food/FoodSystemDatabase.xml");
    CopyShipped("Data/AI/AIPreferences.xml");
    // The food file goes first because it supplies the dimensions that the preferences are
    // measured in.
    GameController::Instance().LoadFoodSystem();
    XMLHandle root;
    ASSERT_TRUE(root.Open("Data/AI/AIPreferences.xml", "AIPreferences", XMLFlags::Read));
    AIPreferences::Instance().Load(root);
    // A set keeps equal vectors once, so a size of 5 below proves that no two customer types share
    // a taste.
    std::set<std::vector<float>> tastes;
    for (const CustomerPreference& p : AIPreferences::Instance().entries)
    {
        EXPECT_EQ(p.preferences.size(), 3u);
        tastes.insert(p.preferences.values);
    }
    EXPECT_EQ(tastes.size(), 5u);
    // Covers both loads, the food database as well as the preferences.
    EXPECT_EQ(NewRecords(), 0u);
}
