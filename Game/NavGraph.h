#pragma once
// The customers' navigation graph: node positions and a precomputed all-pairs
// next-hop table, read once from Data/AI/CustomerGraph.xml. No search runs at
// play time; the table is the routing.
//
//     std::list<Vec3> path;
//     CustomerNavGraph().FindPath(position, bench, path);
//     // path: nearest node to position, ..., nearest node to bench, bench
//
// Must stay true: once loaded the graph never changes, so it is read without
// locks. FindPath ends on any table (broken chains, cycles, a table smaller
// than the node list), appending the start node, at most one step per node
// and the goal.
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

class XMLHandle;

// One cell of the routing table: from the row's node toward the column's.
struct PathCell
{
    float cost = std::numeric_limits<float>::max(); // stored, never read by the search
    int next = -1;                                  // following node; -1 none
};

class NavGraph
{
public:
    NavGraph() = default;

    // Replaces the table by width x height cells of fill; cells inside both
    // the old and the new size keep their values. Negative sizes count as 0.
    void Resize(int newWidth, int newHeight, PathCell fill);

    // Reads the graph from the root of an opened "CustomerGraph" document.
    // A Width, Height or NodeCount above MaxNodes refuses the whole file
    // (one record): the graph is left empty and refused is set.
    void Load(XMLHandle& root);
    // Empties the graph and marks it refused (a file that was unusable).
    void Refuse();
    // Reads the graph file at path as the game does: a missing file leaves
    // the graph as it is (empty: customers walk straight); one that cannot
    // be read or does not parse (the XML layer says why) would route by a
    // broken table, so it is refused.
    void LoadFile(const std::string& path);

    // Appends the route from the node nearest start to the node nearest goal,
    // then goal itself. path is not emptied first.
    void FindPath(const Vec3& start, const Vec3& goal, std::list<Vec3>& path) const;

    // The node with the smallest squared distance (the lower index on ties);
    // -1 when there are no nodes.
    int NearestNode(const Vec3& point) const;
    // The next hop from row toward column; -1 for a cell outside the table
    // or a next that is not a node.
    int Next(int row, int column) const;

    // Far more waypoints than a town has; the table of that many is 8 MB.
    static constexpr int MaxNodes = 1024;

    int width = 0;
    int height = 0;
    std::vector<PathCell> cells; // row-major, width cells per row
    std::vector<Vec3> nodes;
    // The file was refused: customers stand idle rather than walk through
    // the town's walls.
    bool refused = false;
};

// The one navigation graph of the run, empty until the first customer loads it.
NavGraph& CustomerNavGraph();
