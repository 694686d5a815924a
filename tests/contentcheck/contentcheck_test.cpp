// The content check on small trees of sources, data and rule files.
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include "ContentCheck.h"

using namespace contentcheck;

namespace
{
// Lets a test write its rules as a braced list and get a vector. Inside ContentTree tests the
// fixture's own Rules, which writes the rule files, hides this one.
std::vector<CallRule> Rules(std::initializer_list<CallRule> rules)
{
    return rules;
}

// The argument index counts from zero: in Find(scene, "Player") the name is argument 1. The form
// keeps its default here; a test that wants Table or Compare sets it afterwards.
CallRule Call(const char* function, int argument, const char* kind)
{
    CallRule r;
    r.function = function;
    r.argument = argument;
    r.kind = kind;
    return r;
}

// Flattens lookups to "kind:name" and keeps their order, so a comparison with an expected list
// also checks the order in which the scan found them.
std::vector<std::string> Names(const std::vector<Lookup>& lookups)
{
    std::vector<std::string> out;
    for (const Lookup& l : lookups)
        out.push_back(l.kind + ":" + l.name);
    return out;
}

// The board's ChildrenList names id 3 before id 2, the reverse of the order in which the entities
// appear. That lets the layout test tell child order from document order: child 0 is "First",
// though it is written last.
const char* kScene = R"(<?xml version="1.0"?>
<Scene Name="Main">
  <Entity EntityID="1" Name="Board" ArchetypeID="">
    <Tags><Tag Value="Clock" /></Tags>
    <ComponentList>
      <HierarchyComponent><ParentID ParentID="0" /><ChildrenList Count="2"><C0 ChildID="3" /><C1 ChildID="2" /></ChildrenList></HierarchyComponent>
      <ScriptComponent><ClockBehaviour /></ScriptComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="2" Name="Second" ArchetypeID="">
    <Tags />
    <ComponentList><FontComponent /><UIRenderer><m_textureName m_textureName="Face.dds" /></UIRenderer></ComponentList>
  </Entity>
  <Entity EntityID="3" Name="First" ArchetypeID="">
    <Tags />
    <ComponentList><FontComponent /><Camera><cam_name cam_name="BoardCam" /></Camera></ComponentList>
  </Entity>
</Scene>
)";

// A tree with one level, its scene, a tag table, an archetype and assets,
// and rule files the test fills in.
struct ContentTree : ::testing::Test
{
    // Must stay declared before options, which is initialised from its path; members are
    // initialised in declaration order.
    TempFolder folder{"contentcheck"};
    Options options = Options::ForRoot(folder.Path());

    void SetUp() override
    {
        // The level file's name and the scene's element name together give the scene file: Town
        // and Main lead to Data/Scenes/Town_Main.xml.
        WriteFile(folder / "Data/Levels/Town.xml", "<Level><Main /></Level>");
        WriteFile(folder / "Data/Scenes/Town_Main.xml", kScene);
        // No entity in the scene carries "Unused", which sets up the case of a tag that is in the
        // table but on nothing.
        WriteFile(folder / "Data/EntityTags/Tags.xml", "<Tags><Tag Value=\"Clock\" /><Tag Value=\"Unused\" /></Tags>");
        WriteFile(folder / "Data/Archetypes/Button.xml",
                  "<Archetype><Button EntityID=\"1\" Name=\"Button\"><ComponentList><UIRenderer /></ComponentList>"
                  "<ChildrenEntities><Label EntityID=\"2\" Name=\"Label\"><ComponentList><FontComponent />"
                  "</ComponentList></Label></ChildrenEntities></Button></Archetype>");
        // One byte is enough for the asset files, since the check asks whether they are there and
        // doesn't decode them.
        WriteFile(folder / "Assets/Textures/Face.dds", "x");
        WriteFile(folder / "Assets/Audio/Ding.wav", "x");
        WriteFile(folder / "Assets/Models/Cook/Cook.lmf", "Animations: <1>\nAnimation Name: Wave 1 24\n");
        // A line gives the function, the zero-based argument and the kind of name. The plus sign
        // marks a call that introduces a name, so after CreateCamera("FPS", 1) a
        // SwitchCamera("FPS") passes with no such camera in the data.
        WriteFile(folder / "tools/contentcheck/Calls.txt",
                  "Find 1 entity\nGetTagIndex 0 tag\nCreateFromArchetype 0 archetype\nSetTexture 0 texture\n"
                  "Play 0 sound\nPlayAnimation 0 animation\nSwitchCamera 0 camera\nCreateCamera 0 +camera\n"
                  "ChangeLevel 0 level\n");
        Rules("", "", "");
    }
    // Test code goes to this one path, which is why the expected call sites read Game/Code.cpp.
    void Source(const std::string& text) { WriteFile(folder / "Game/Code.cpp", text); }
    // Writes all three files on every call, so passing "" clears what an earlier call in the same
    // test put there.
    void Rules(const std::string& built, const std::string& layouts, const std::string& pending)
    {
        WriteFile(folder / "tools/contentcheck/Built.txt", built);
        WriteFile(folder / "tools/contentcheck/Layouts.txt", layouts);
        WriteFile(folder / "tools/contentcheck/Pending.txt", pending);
    }
    // Leaves out the detail and the call sites, which the tests look at separately where they
    // matter.
    static std::vector<std::string> Keys(const std::vector<Finding>& findings)
    {
        std::vector<std::string> out;
        for (const Finding& f : findings)
            out.push_back(f.kind + ":" + f.name);
        return out;
    }
};
} // namespace

TEST(ContentScan, FindsLiteralsInEveryCallFormAndSkipsCommentsAndBuiltNames)
{
    const std::string code = R"cpp(
        // Find(scene, "InAComment");
        /* GetTagIndex("InABlock") */
        #define X GetTagIndex("InAMacro")
        Entity* p = Find(scene, "Player");
        static const Tag clock("Clock");
        static Tag money{"MoneyUI"};
        ShowTagged(Tag("Heart" "Bar"), true);
        Find(scene, name);
        Find(scene, "Heart" + std::to_string(i));
        const char* s = "Find(scene, \"NotACall\")";
        struct KitchenTag k[] = {{"Stove", &A::stove}, {"BBQTable", &A::bbq}};
        if (game.previousLevelName == "Interior" || "Exterior" != game.previousLevelName) {}
    )cpp";
    std::vector<CallRule> rules = Rules({Call("Find", 1, "entity"), Call("Tag", 0, "tag")});
    CallRule table = Call("KitchenTag", 0, "tag");
    // In a table the name is taken from each inner row, here "Stove" and "BBQTable".
    table.form = CallRule::Form::Table;
    CallRule compare = Call("previousLevelName", 0, "level");
    // A comparison counts with the literal on either side, and for != as well as ==.
    compare.form = CallRule::Form::Compare;
    rules.push_back(table);
    rules.push_back(compare);
    ScanResult out;
    ScanSource(code, "Game/X.cpp", rules, out);
    // The names come in source order. Adjacent literals are joined as the compiler would join
    // them, so "Heart" "Bar" is one lookup, HeartBar. The comment, the block, the macro and the
    // text inside the string give nothing.
    EXPECT_EQ(Names(out.lookups),
              (std::vector<std::string>{"entity:Player", "tag:Clock", "tag:MoneyUI", "tag:HeartBar", "tag:Stove",
                                        "tag:BBQTable", "level:Interior", "level:Exterior"}));
    // A literal with something added to it is a built name, known by its prefix. Find(scene, name)
    // has no literal at all and is reported nowhere.
    ASSERT_EQ(out.built.size(), 1u);
    EXPECT_EQ(out.built[0].prefix, "Heart");
    EXPECT_EQ(out.built[0].site.line, 10);
    EXPECT_EQ(out.lookups[0].site.Text(), "Game/X.cpp:5");
}

TEST(ContentScan, WholeAssetNamesOutsideTheRulesAreLookedUpAsAnyAsset)
{
    const std::string code = "static const char* const stars[] = {\"Stars_One.dds\", \"Tune.wav\"};\n"
                             "SetTexture(\"Face.dds\"); Picture(name, \"_GREY.dds\"); Load(\"Data/x.dds\");\n"
                             "Model(\"Condiment\" + name + \".lmf\");\n";
    ScanResult out;
    ScanSource(code, "Game/X.cpp", Rules({Call("SetTexture", 0, "texture")}), out);
    // Face.dds appears once, under its rule's kind and not again as an asset. The bare suffix
    // "_GREY.dds", the path "Data/x.dds" and the pieces of the joined .lmf name aren't whole asset
    // names, so they are left out.
    EXPECT_EQ(Names(out.lookups),
              (std::vector<std::string>{"asset:Stars_One.dds", "asset:Tune.wav", "texture:Face.dds"}));
}

TEST(ContentScan, PatternsExpandRangesAndChoices)
{
    EXPECT_EQ(ExpandPattern("Heart{1..3}"), (std::vector<std::string>{"Heart1", "Heart2", "Heart3"}));
    // The first brace varies fastest: x and y are both used with 1 before 2 comes up. Ranges
    // include both ends.
    EXPECT_EQ(ExpandPattern("A{x,y}_{1..2}.dds"),
              (std::vector<std::string>{"Ax_1.dds", "Ay_1.dds", "Ax_2.dds", "Ay_2.dds"}));
    EXPECT_EQ(ExpandPattern("Plain"), (std::vector<std::string>{"Plain"}));
}

TEST_F(ContentTree, PresentNamesPassAndMissingOnesAreNamedWithTheirCallSite)
{
    Source("void F() {\n Find(s, \"First\"); GetTagIndex(\"Clock\"); CreateFromArchetype(\"Button\", s);\n"
           " SetTexture(\"Face.dds\"); Play(\"Ding.wav\"); PlayAnimation(\"Wave\"); SwitchCamera(\"BoardCam\");\n"
           " CreateCamera(\"FPS\", 1); SwitchCamera(\"FPS\"); ChangeLevel(\"Town\");\n}\n");
    // The qualifier is needed because ::testing::Test has a member called Run, which would hide
    // the function.
    Report ok = contentcheck::Run(options);
    EXPECT_TRUE(ok.Passed()) << Keys(ok.missing).size();
    EXPECT_TRUE(ok.missing.empty());

    Source("void F() {\n Find(s, \"Nobody\");\n GetTagIndex(\"Unused\");\n GetTagIndex(\"NotInTable\");\n"
           " CreateFromArchetype(\"Ghost\", s); SetTexture(\"No.dds\"); Play(\"No.wav\"); PlayAnimation(\"Run\");\n"
           " SwitchCamera(\"NoCam\"); ChangeLevel(\"Nowhere\");\n}\n");
    Report bad = contentcheck::Run(options);
    EXPECT_FALSE(bad.Passed());
    // Missing names are sorted by kind and then by name, not by their place in the source.
    EXPECT_EQ(Keys(bad.missing), (std::vector<std::string>{"animation:Run", "archetype:Ghost", "camera:NoCam",
                                                           "entity:Nobody", "level:Nowhere", "sound:No.wav",
                                                           "tag:NotInTable", "tag:Unused", "texture:No.dds"}));
    // The two tag failures differ in their detail: "Unused" is in the table but no entity has it,
    // while "NotInTable" isn't in Tags.xml at all.
    for (const Finding& f : bad.missing)
    {
        if (f.name == "Nobody")
        {
            EXPECT_EQ(f.sites.at(0).Text(), "Game/Code.cpp:2");
        }
        if (f.name == "Unused")
        {
            EXPECT_NE(f.detail.find("no entity"), std::string::npos) << "in the table but carried by none";
        }
        if (f.name == "NotInTable")
        {
            EXPECT_NE(f.detail.find("Tags.xml"), std::string::npos);
        }
    }
}

TEST_F(ContentTree, PendingNamesPassButAPendingNameThatIsPresentOrUnaskedFails)
{
    Source("void F() { Find(s, \"Nobody\"); Find(s, \"First\"); }\n");
    Rules("", "", "# still coming\nentity Nobody\n");
    Report pending = contentcheck::Run(options);
    EXPECT_TRUE(pending.Passed());
    EXPECT_EQ(Keys(pending.pending), (std::vector<std::string>{"entity:Nobody"}));

    // "Nobody" is still asked for and absent, so its line stands. "First" now exists and
    // "NeverAskedFor" is looked up by no code, so both lines are stale and fail the run.
    Rules("", "", "entity Nobody\nentity First\nentity NeverAskedFor\n");
    Report stale = contentcheck::Run(options);
    EXPECT_FALSE(stale.Passed());
    EXPECT_EQ(Keys(stale.stale), (std::vector<std::string>{"entity:First", "entity:NeverAskedFor"}));
}

TEST_F(ContentTree, BuiltNamesNeedAPatternWhoseNamesAllExist)
{
    Source("void F(int i) { SetTexture(\"Fa\" + std::to_string(i)); }\n");
    Report unbuilt = contentcheck::Run(options);
    EXPECT_FALSE(unbuilt.Passed());
    EXPECT_EQ(Keys(unbuilt.unbuilt), (std::vector<std::string>{"texture:Fa..."}));

    // The pattern expands to Face.dds and Fade.dds. It accounts for the built name, and then both
    // results are looked up like any other: the tree has the first but not the second.
    Rules("texture Fa{c,d}e.dds\n", "", "");
    Report expanded = contentcheck::Run(options);
    EXPECT_TRUE(expanded.unbuilt.empty());
    EXPECT_EQ(Keys(expanded.missing), (std::vector<std::string>{"texture:Fade.dds"}));
}

TEST_F(ContentTree, LayoutsFollowTheEnginesChildOrder)
{
    Source("");
    // The scene lists "First" (id 3) as child 0; archetype children are in
    // document order.
    Rules("",
          "tag:Clock 0 =First FontComponent\n"
          "tag:Clock * FontComponent\n"
          "script:ClockBehaviour . ClockBehaviour\n"
          "archetype:Button 0 FontComponent\n"
          "script:NobodyCarriesThis 5 -\n",
          "");
    Report ok = contentcheck::Run(options);
    EXPECT_TRUE(ok.Passed());
    // The script that no entity carries passes and still counts, which makes five.
    EXPECT_EQ(ok.foundByKind.at("layout"), 5);

    // Child 1 is "Second", so =First fails. The board has two children, so there is no child 2,
    // and "First" has no child of its own for 0/0. The button's root has a UIRenderer but no
    // FontComponent, and no entity is called "Absent".
    Rules("",
          "tag:Clock 1 =First\n"
          "tag:Clock 2 -\n"
          "tag:Clock 0/0 -\n"
          "archetype:Button . FontComponent\n"
          "name:Absent . -\n",
          "layout tag:Clock 2\n");
    Report bad = contentcheck::Run(options);
    // Layout findings keep the order of the rule file. "tag:Clock 2" fails too, but its pending
    // line moves it to the other list.
    EXPECT_EQ(Keys(bad.missing), (std::vector<std::string>{"layout:tag:Clock 1", "layout:tag:Clock 0/0",
                                                           "layout:archetype:Button .", "layout:name:Absent ."}));
    EXPECT_EQ(Keys(bad.pending), (std::vector<std::string>{"layout:tag:Clock 2"}));
    for (const Finding& f : bad.missing)
    {
        if (f.name == "tag:Clock 1")
        {
            EXPECT_NE(f.detail.find("lacks =First"), std::string::npos) << f.detail;
        }
    }
}

TEST_F(ContentTree, AssetsTheDataNamesMustExistAndALevelsSceneFileMustBeThere)
{
    Source("");
    // Overwrites the scene from SetUp with a copy that names Gone.dds. The 8 is the length of
    // "Face.dds".
    WriteFile(folder / "Data/Scenes/Town_Main.xml",
              std::string(kScene).replace(std::string(kScene).find("Face.dds"), 8, "Gone.dds"));
    // This level asks for a scene "Lost" that has no file, which is reported as an error and not
    // as a missing name.
    WriteFile(folder / "Data/Levels/Empty.xml", "<Level><Lost /></Level>");
    // A dish a player would read by its inner name.
    WriteFile(folder / "Data/Food/FoodSystemDatabase.xml",
              "<FoodSystemDatabase><Recipes><Recipe><Name Value=\"Stew\" /><DisplayName Value=\"Beef Stew\" /></Recipe>"
              "<Recipe><Name Value=\"Soup\" /></Recipe></Recipes></FoodSystemDatabase>");
    Report r = contentcheck::Run(options);
    EXPECT_EQ(Keys(r.missing), (std::vector<std::string>{"texture:Gone.dds"}));
    EXPECT_EQ(r.missing.at(0).sites.at(0).file, "Data/Scenes/Town_Main.xml");
    // The sizes are asserted first because the lines below index into the list.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("Data/Scenes/Empty_Lost.xml"), std::string::npos);
    EXPECT_NE(r.errors[1].find("recipe \"Soup\" has no DisplayName"), std::string::npos) << r.errors[1];
}
