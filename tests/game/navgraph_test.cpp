#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Game/NavGraph.h"
#include "Game/PatrolPaths.h"
#include "tests/support/TempFolder.h"
#include "tools/navgraph/NavGraphGen.h"

namespace
{
NavGraph LoadGraph(const std::string& path)
{
    NavGraph graph;
    XMLHandle root;
    if (root.Open(path, "CustomerGraph", XMLFlags::Read))
        graph.Load(root);
    return graph;
}

NavGraph LoadText(const std::string& xml)
{
    TempFolder folder("navgraph");
    WriteFile(folder / "graph.xml", xml);
    return LoadGraph((folder / "graph.xml").string());
}

std::vector<Vec3> Path(const NavGraph& graph, Vec3 start, Vec3 goal)
{
    std::list<Vec3> path;
    graph.FindPath(start, goal, path);
    return {path.begin(), path.end()};
}

// Nodes on the x axis at 0, 10, 20, ...; next[r][c] as given (row-major).
NavGraph LineGraph(int count, const std::vector<int>& next)
{
    NavGraph graph;
    graph.Resize(count, count, PathCell{});
    for (int i = 0; i < count; ++i)
        graph.nodes.push_back(Vec3(10.0f * i, 0, 0));
    for (std::size_t i = 0; i < next.size(); ++i)
        graph.cells[i].next = next[i];
    return graph;
}
} // namespace

TEST(NavGraphTest, FindPathFollowsTheTableAndEndsAtTheGoal)
{
    // Two nodes with cell (0, 1) -> 1: nearest nodes, then the goal itself.
    const NavGraph two = LineGraph(2, {0, 1, 0, 1});
    EXPECT_EQ(Path(two, {1, 0, 0}, {12, 0, 0}), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {12, 0, 0}}));

    // Start and goal nearest the same node: only the goal.
    EXPECT_EQ(Path(two, {9, 0, 0}, {11, 0, 0}), (std::vector<Vec3>{{11, 0, 0}}));

    // Equal distances: the lower index wins for both ends.
    const NavGraph three = LineGraph(3, {0, 1, 1, 0, 1, 2, 1, 1, 2});
    EXPECT_EQ(Path(three, {5, 0, 0}, {20, 0, 0}), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 0}}));

    // No nodes: the goal alone.
    EXPECT_EQ(Path(NavGraph{}, {1, 2, 3}, {4, 5, 6}), (std::vector<Vec3>{{4, 5, 6}}));

    // FindPath appends; it does not empty the list first.
    std::list<Vec3> path{{7, 7, 7}};
    two.FindPath({0, 0, 0}, {10, 0, 0}, path);
    EXPECT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front(), Vec3(7, 7, 7));
}

TEST(NavGraphTest, BrokenTablesEndTheWalkAtTheLastGoodNode)
{
    struct Case
    {
        const char* what;
        NavGraph graph;
        std::vector<Vec3> expected;
    };
    const Vec3 goal{31, 0, 0};
    const std::vector<Case> cases = {
        // 0 -> 3 has no next: straight from node 0 to the goal.
        {"next -1", LineGraph(4, {}), {{0, 0, 0}, goal}},
        // 0 -> 3 says 9, which is no node.
        {"next outside the list", LineGraph(4, {0, 0, 0, 9}), {{0, 0, 0}, goal}},
        {"negative next", LineGraph(4, {0, 0, 0, -7}), {{0, 0, 0}, goal}},
        // 0 -> 3 goes to 1, 1 -> 3 goes back to 0: a cycle, cut after one lap per node.
        {"cycle",
         LineGraph(4, {0, 0, 0, 1, 0, 0, 0, 0}),
         {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, goal}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Path(c.graph, {0, 0, 0}, goal), c.expected) << c.what;

    // A table smaller than the node list is never read past its end.
    NavGraph small = LineGraph(4, {});
    small.Resize(1, 1, PathCell{0, 0});
    EXPECT_EQ(Path(small, {0, 0, 0}, goal), (std::vector<Vec3>{{0, 0, 0}, goal}));
}

TEST(NavGraphTest, ResizeKeepsTheOverlapAndClampsNegativeSizes)
{
    NavGraph graph;
    graph.Resize(2, 2, PathCell{1.0f, 1});
    graph.cells[3] = PathCell{5.0f, 5}; // (1, 1)
    graph.Resize(3, 1, PathCell{9.0f, 9});
    ASSERT_EQ(graph.cells.size(), 3u);
    EXPECT_EQ(graph.cells[0].next, 1);
    EXPECT_EQ(graph.cells[1].next, 1);
    EXPECT_EQ(graph.cells[2].next, 9);

    graph.Resize(-4, 3, PathCell{});
    EXPECT_EQ(graph.width, 0);
    EXPECT_EQ(graph.height, 3);
    EXPECT_TRUE(graph.cells.empty());
}

TEST(NavGraphTest, LoadReadsCellsAndNodesByNameAndLeavesGapsAtTheFill)
{
    const NavGraph graph = LoadText(R"(<CustomerGraph>
  <Matrix Width="2" Height="2">
    <E1><E1 Cost="0" Next="1"/><E0 Cost="4.5" Next="0"/></E1>
    <E0><E1 Cost="4.5"/><E01 Cost="1" Next="1"/></E0>
  </Matrix>
  <EdgeData NodeCount="3">
    <E2 Position.x="7"/>
    <E0 Position.x="1" Position.y="2" Position.z="3"/>
    <E1 Position.x="-1.5" Position.y="0" Position.z="2e2"/>
  </EdgeData>
</CustomerGraph>)");
    ASSERT_EQ(graph.width, 2);
    ASSERT_EQ(graph.height, 2);
    EXPECT_EQ(graph.cells[0].next, -1); // (0,0) missing; "E01" is no cell name
    EXPECT_EQ(graph.cells[0].cost, std::numeric_limits<float>::max());
    EXPECT_EQ(graph.cells[1].cost, 4.5f); // (0,1) has Cost but no Next
    EXPECT_EQ(graph.cells[1].next, -1);
    EXPECT_EQ(graph.cells[2].next, 0);
    EXPECT_EQ(graph.cells[3].next, 1);
    ASSERT_EQ(graph.nodes.size(), 3u);
    EXPECT_EQ(graph.nodes[0], Vec3(1, 2, 3));
    EXPECT_EQ(graph.nodes[1], Vec3(-1.5f, 0, 200));
    EXPECT_EQ(graph.nodes[2], Vec3(7, 0, 0));
}

TEST(NavGraphTest, MissingOrNegativeSectionsGiveAnEmptyGraph)
{
    EXPECT_TRUE(LoadText("<CustomerGraph><Matrix Width=\"2\" Height=\"2\"/></CustomerGraph>").nodes.empty());
    const NavGraph negative =
        LoadText("<CustomerGraph><Matrix Width=\"-3\" Height=\"-2\"/><EdgeData NodeCount=\"-5\"/></CustomerGraph>");
    EXPECT_EQ(negative.width, 0);
    EXPECT_EQ(negative.height, 0);
    EXPECT_TRUE(negative.nodes.empty());
    EXPECT_TRUE(LoadGraph("/nonexistent/CustomerGraph.xml").nodes.empty());
}

// An edited graph's sizes are checked before anything is allocated (a huge
// Width once threw out of the first customer's creation): beyond the bound
// the whole file is refused with one record, and the graph is left empty and
// marked refused; within it, the graph loads as usual.
TEST(NavGraphTest, SizesBeyondTheBoundRefuseTheGraphWithOneRecord)
{
    const std::string big = std::to_string(NavGraph::MaxNodes + 1);
    const std::string cases[] = {
        "<Matrix Width=\"2000000000\" Height=\"2000000000\"/>",
        "<Matrix Width=\"" + big + "\" Height=\"1\"/>",
        "<Matrix Width=\"1\" Height=\"" + big + "\"/>",
        "<Matrix Width=\"1\" Height=\"1\"/><EdgeData NodeCount=\"" + big + "\"/>",
    };
    for (const std::string& body : cases)
    {
        const std::size_t before = ErrorLog::Instance().m_records.size();
        const NavGraph graph = LoadText("<CustomerGraph>" + body + "</CustomerGraph>");
        EXPECT_TRUE(graph.refused) << body;
        EXPECT_EQ(graph.width + graph.height, 0) << body;
        EXPECT_TRUE(graph.cells.empty() && graph.nodes.empty()) << body;
        EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1) << body;
    }
    const std::string most = std::to_string(NavGraph::MaxNodes);
    const NavGraph largest = LoadText("<CustomerGraph><Matrix Width=\"" + most + "\" Height=\"1\"/><EdgeData NodeCount=\"" +
                                      most + "\"/></CustomerGraph>");
    EXPECT_FALSE(largest.refused);
    EXPECT_EQ(largest.cells.size(), static_cast<std::size_t>(NavGraph::MaxNodes));
    EXPECT_EQ(largest.nodes.size(), static_cast<std::size_t>(NavGraph::MaxNodes));
}

// The shipped graph: every node reaches every other along the table, and the
// route is what the source list's shortest walk says.
TEST(NavGraphTest, ShippedGraphRoutesEveryPairToItsGoal)
{
    const NavGraph graph = LoadGraph("Data/AI/CustomerGraph.xml");
    ASSERT_GT(graph.nodes.size(), 1u);
    ASSERT_EQ(graph.width, static_cast<int>(graph.nodes.size()));
    ASSERT_EQ(graph.height, static_cast<int>(graph.nodes.size()));
    for (std::size_t a = 0; a < graph.nodes.size(); ++a)
    {
        // The diagonal points at the node itself (spawning may pick a == b).
        EXPECT_EQ(graph.Next(static_cast<int>(a), static_cast<int>(a)), static_cast<int>(a));
        for (std::size_t b = 0; b < graph.nodes.size(); ++b)
        {
            if (a == b)
                continue;
            const std::vector<Vec3> path = Path(graph, graph.nodes[a], graph.nodes[b]);
            ASSERT_GE(path.size(), 3u) << a << " -> " << b;
            EXPECT_EQ(path.front(), graph.nodes[a]);
            // The node nearest the goal, then the goal itself.
            EXPECT_EQ(path[path.size() - 2], graph.nodes[b]) << a << " -> " << b;
            EXPECT_EQ(path.back(), graph.nodes[b]);
            EXPECT_LE(path.size(), graph.nodes.size() + 1);
        }
    }
}

TEST(NavGraphTest, ShippedGraphIsTheGeneratorsOutputForTheSourceList)
{
    std::string xml, error;
    ASSERT_TRUE(NavGraphGen::Generate(ReadFile("tools/navgraph/TownGraph.txt"), xml, error)) << error;
    EXPECT_EQ(xml, ReadFile("Data/AI/CustomerGraph.xml"))
        << "Data/AI/CustomerGraph.xml is stale: cmake --build build --target navgraph";
}

TEST(NavGraphTest, GeneratorRejectsListsThatCannotRoute)
{
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"node A 0 0 0\nnode B 1 0 0\n", "no walk from A to B"},
        {"node A 0 0 0\nedge A B\n", "line 2: unknown node B"},
        {"node A 0 0 0\nnode A 1 0 0\n", "line 2: node named twice: A"},
        {"node A 0 x 0\n", "line 1: not a number: x"},
        {"# nothing\n", "no nodes"},
    };
    for (const auto& c : cases)
    {
        std::string xml, error;
        EXPECT_FALSE(NavGraphGen::Generate(c.source, xml, error)) << c.source;
        EXPECT_EQ(error, c.error);
    }
}

TEST(PatrolPathsTest, LoadReadsNamedPathsAndCarriesMissingPointsOver)
{
    TempFolder folder("patrol");
    const std::string path = (folder / "PatrolPaths.xml").string();
    WriteFile(path, R"(<PatrolPaths>
  <Dock Size="2"><Points><P0 x="1" y="2" z="3"/><P1 x="4" y="5" z="6"/></Points></Dock>
  <Short Size="3"><Points><P0 x="7" y="8" z="9"/></Points></Short>
  <Partial Size="2"><Points><P0 x="1" y="1" z="1"/><P1 y="5"/></Points></Partial>
  <Dock Size="1"><Points><P0 x="0" y="0" z="0"/></Points></Dock>
  <Empty/>
  <Negative Size="-4"><Points><P0 x="1"/></Points></Negative>
</PatrolPaths>)");
    PatrolPaths& paths = PatrolPaths::Instance();
    paths.Load(path);

    ASSERT_EQ(paths.names, (std::vector<std::string>{"Dock", "Short", "Partial", "Dock", "Empty", "Negative"}));
    EXPECT_EQ(*paths.Points(0), (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(*paths.Points(1), (std::vector<Vec3>(3, Vec3(7, 8, 9))));
    EXPECT_EQ(*paths.Points(2), (std::vector<Vec3>{{1, 1, 1}, {1, 5, 1}}));
    EXPECT_TRUE(paths.Points(4)->empty());
    EXPECT_TRUE(paths.Points(5)->empty());
    EXPECT_EQ(paths.Points(6), nullptr);

    // A name given twice binds to its first path.
    EXPECT_EQ(paths.IndexOf("Dock"), 0);
    EXPECT_EQ(paths.IndexOf("Nowhere"), -1);
    EXPECT_EQ(paths.NameOf(3), "Dock");
    EXPECT_EQ(paths.NameOf(-1), "");

    // A declared size far beyond the points given is capped, with one record.
    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    WriteFile(path, R"(<PatrolPaths><Huge Size="2147483647"><Points><P0 x="1"/></Points></Huge></PatrolPaths>)");
    paths.Load(path);
    EXPECT_EQ(paths.Points(0)->size(), static_cast<std::size_t>(PatrolPaths::kMaxPoints));
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), recordsBefore + 1);

    // A file that cannot be opened leaves no paths.
    paths.Load((folder / "Missing.xml").string());
    EXPECT_TRUE(paths.names.empty());
    EXPECT_TRUE(paths.paths.empty());
}

TEST(PatrolPathsTest, ShippedPathsHavePoints)
{
    PatrolPaths& paths = PatrolPaths::Instance();
    paths.Load();
    ASSERT_FALSE(paths.names.empty());
    for (std::size_t i = 0; i < paths.names.size(); ++i)
        EXPECT_FALSE(paths.Points(static_cast<int>(i))->empty()) << paths.names[i];
}
