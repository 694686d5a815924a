// Feeds arbitrary text to the customers' data, the input's three parts
// (split at the byte 0x1E) standing for Data/AI/CustomerGraph.xml,
// Data/AI/PatrolPaths.xml and Data/AI/AIPreferences.xml, each loaded as the
// game loads it. Then route queries between nodes, patrol points and far
// points end, walk only through nodes and end at their goal; the
// preferences rank a few dishes by finite distances, nearest first.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>

#include "Engine/Core/XMLHandle.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NavGraph.h"
#include "Game/PatrolPaths.h"
#include "fuzz/FuzzSupport.h"

namespace
{
namespace fs = std::filesystem;

// The part-th of the input's parts (empty when it has fewer).
std::string Part(const std::string& input, int part)
{
    // Each pass moves begin just past the next separator. For "a", 0x1E, "b", part 1 starts at 2
    // and gives "b"; part 2 finds no further separator and gives an empty text. A separator as the
    // last byte leaves begin at input.size(), where substr still returns an empty string.
    std::size_t begin = 0;
    for (int i = 0; i < part; ++i)
    {
        begin = input.find('\x1e', begin);
        if (begin == std::string::npos)
            return std::string();
        ++begin;
    }
    const std::size_t end = input.find('\x1e', begin);
    return input.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

void WriteText(const char* path, const std::string& text)
{
    Fuzz::WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Checks one route: it is not empty, ends at the goal and has only nodes before it. Points are
// compared by their bytes, so that a NaN coordinate still matches its own copy.
void CheckRoute(const NavGraph& graph, const Vec3& start, const Vec3& goal)
{
    std::list<Vec3> path;
    graph.FindPath(start, goal, path);
    FUZZ_CHECK(!path.empty() && path.size() <= graph.nodes.size() + 2);
    const Vec3& last = path.back();
    FUZZ_CHECK(std::memcmp(&last, &goal, sizeof goal) == 0);
    // Stops before the last point, since the goal need not be a node. std::next is valid here only
    // because the path was found not empty above; a path of the goal alone passes without a turn.
    for (auto it = path.begin(); std::next(it) != path.end(); ++it)
    {
        bool node = false;
        for (const Vec3& n : graph.nodes)
            node = node || std::memcmp(&n, &*it, sizeof n) == 0;
        FUZZ_CHECK(node);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process. The folder is entered first because the copy's target is relative to
    // it, and the food database is loaded before the dishes, whose number of values is its number
    // of dimensions.
    static const bool ready = [] {
        Fuzz::EnterTempFolder("customers", {"Data/AI", "Data/Food"});
        fs::copy_file(fs::path(HW_SOURCE_DIR) / "Data/Food/FoodSystemDatabase.xml", "Data/Food/FoodSystemDatabase.xml");
        GameController& game = GameController::Instance();
        game.LoadFoodSystem();
        // Three dishes of different tastes to rank.
        for (int recipe = 0; recipe < 3; ++recipe)
        {
            UserRecipe dish;
            dish.FinalStats.values.assign(FoodSystemDatabase::Dimensions().size(), 0.25f * static_cast<float>(recipe));
            game.UserRecipes[recipe] = dish;
        }
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteText("Data/AI/CustomerGraph.xml", Part(input, 0));
    WriteText("Data/AI/PatrolPaths.xml", Part(input, 1));
    WriteText("Data/AI/AIPreferences.xml", Part(input, 2));

    NavGraph graph;
    graph.LoadFile("Data/AI/CustomerGraph.xml");
    FUZZ_CHECK(graph.width >= 0 && graph.width <= NavGraph::MaxNodes);
    FUZZ_CHECK(graph.height >= 0 && graph.height <= NavGraph::MaxNodes);
    FUZZ_CHECK(graph.nodes.size() <= static_cast<std::size_t>(NavGraph::MaxNodes));
    FUZZ_CHECK(graph.cells.size() == static_cast<std::size_t>(graph.width) * static_cast<std::size_t>(graph.height));

    PatrolPaths& patrols = PatrolPaths::Instance();
    patrols.Load("Data\\AI\\PatrolPaths.xml");
    FUZZ_CHECK(patrols.paths.size() == patrols.names.size());

    std::vector<Vec3> places = {Vec3(), Vec3(1e30f, -1e30f, 0.0f), Vec3(-1350.0f, 55.0f, 150.0f)};
    for (std::size_t i = 0; i < graph.nodes.size() && i < 16; ++i)
        places.push_back(graph.nodes[i]);
    for (const auto& [index, points] : patrols.paths)
    {
        FUZZ_CHECK(points.size() <= static_cast<std::size_t>(PatrolPaths::kMaxPoints));
        // Not an equality, so paths may share a name: for index 1, an answer of 0 passes.
        FUZZ_CHECK(patrols.IndexOf(patrols.NameOf(index)) <= index);
        for (std::size_t i = 0; i < points.size() && places.size() < 40; ++i)
            places.push_back(points[i]);
    }
    // The steps and the limit of 40 places bound the work: 14 starts times 20 goals make at most
    // 280 routes, and the three fixed places alone make 2.
    for (std::size_t a = 0; a < places.size(); a += 3)
        for (std::size_t b = 0; b < places.size(); b += 2)
            CheckRoute(graph, places[a], places[b]);

    XMLHandle preferences;
    if (preferences.Open("Data/AI/AIPreferences.xml", "AIPreferences", XMLFlags::Read))
        AIPreferences::Instance().Load(preferences);
    // Ranks even if Open failed; the entries are then those AIPreferences already held.
    AIPreferences::Instance().RankRecipes();
    for (const CustomerPreference& type : AIPreferences::Instance().entries)
    {
        // Three is the number of dishes that the set-up put into UserRecipes, so each customer
        // type must rank them all. Equal distances pass the order test below, which skips the
        // first entry; only the NaN test covers that one.
        FUZZ_CHECK(type.ranking.size() == 3);
        for (std::size_t i = 0; i < type.ranking.size(); ++i)
        {
            FUZZ_CHECK(!std::isnan(type.ranking[i].second));
            FUZZ_CHECK(i == 0 || type.ranking[i - 1].second <= type.ranking[i].second);
        }
    }
    Fuzz::ForgetRecords();
    return 0;
}
