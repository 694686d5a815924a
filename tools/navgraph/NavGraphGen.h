#pragma once
// Turns an authored walkway list (named nodes and undirected edges) into the
// customers' navigation file: node positions and the all-pairs next-hop table
// of shortest walks, the diagonal included. Header-only, so the content tool
// and the test that checks the committed file share one generator.
//
// Source format, one item per line, '#' starts a comment:
//     node <name> <x> <y> <z>
//     edge <name> <name>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace NavGraphGen
{
struct Node
{
    std::string name;
    std::string text[3]; // coordinates as written, copied unchanged
    double position[3] = {0, 0, 0};
};

struct Graph
{
    std::vector<Node> nodes;
    std::vector<std::pair<int, int>> edges;
};

// False with a message naming the line on any malformed line, unknown or
// repeated node name.
inline bool Parse(const std::string& source, Graph& graph, std::string& error)
{
    std::map<std::string, int> index;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        std::string extra;
        if (kind == "node")
        {
            Node node;
            if (!(words >> node.name >> node.text[0] >> node.text[1] >> node.text[2]) || (words >> extra))
            {
                error = "line " + std::to_string(number) + ": expected node <name> <x> <y> <z>";
                return false;
            }
            for (int axis = 0; axis < 3; ++axis)
            {
                char* end = nullptr;
                node.position[axis] = std::strtod(node.text[axis].c_str(), &end);
                if (*end != '\0')
                {
                    error = "line " + std::to_string(number) + ": not a number: " + node.text[axis];
                    return false;
                }
            }
            if (!index.emplace(node.name, static_cast<int>(graph.nodes.size())).second)
            {
                error = "line " + std::to_string(number) + ": node named twice: " + node.name;
                return false;
            }
            graph.nodes.push_back(node);
        }
        else if (kind == "edge")
        {
            std::string a, b;
            if (!(words >> a >> b) || (words >> extra))
            {
                error = "line " + std::to_string(number) + ": expected edge <name> <name>";
                return false;
            }
            const auto ia = index.find(a), ib = index.find(b);
            if (ia == index.end() || ib == index.end())
            {
                error = "line " + std::to_string(number) + ": unknown node " + (ia == index.end() ? a : b);
                return false;
            }
            graph.edges.emplace_back(ia->second, ib->second);
        }
        else
        {
            error = "line " + std::to_string(number) + ": unknown item " + kind;
            return false;
        }
    }
    if (graph.nodes.empty())
    {
        error = "no nodes";
        return false;
    }
    return true;
}

// Shortest walks between every pair of nodes (straight-line edge costs).
// cost[i][j] and next[i][j]: the walk's length and its first step from i
// toward j; next[i][i] = i. False when some pair is not connected.
inline bool Route(const Graph& graph, std::vector<std::vector<double>>& cost, std::vector<std::vector<int>>& next,
                  std::string& error)
{
    const std::size_t n = graph.nodes.size();
    const double none = std::numeric_limits<double>::infinity();
    cost.assign(n, std::vector<double>(n, none));
    next.assign(n, std::vector<int>(n, -1));
    for (std::size_t i = 0; i < n; ++i)
    {
        cost[i][i] = 0;
        next[i][i] = static_cast<int>(i);
    }
    for (const auto& [a, b] : graph.edges)
    {
        const double* p = graph.nodes[a].position;
        const double* q = graph.nodes[b].position;
        const double d =
            std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
        if (d < cost[a][b])
        {
            cost[a][b] = cost[b][a] = d;
            next[a][b] = b;
            next[b][a] = a;
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (cost[i][k] + cost[k][j] < cost[i][j])
                {
                    cost[i][j] = cost[i][k] + cost[k][j];
                    next[i][j] = next[i][k];
                }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (next[i][j] < 0)
            {
                error = "no walk from " + graph.nodes[i].name + " to " + graph.nodes[j].name;
                return false;
            }
    return true;
}

// The navigation file's text, byte for byte the same for the same source.
inline bool Generate(const std::string& source, std::string& xml, std::string& error)
{
    Graph graph;
    std::vector<std::vector<double>> cost;
    std::vector<std::vector<int>> next;
    if (!Parse(source, graph, error) || !Route(graph, cost, next, error))
        return false;

    const std::size_t n = graph.nodes.size();
    std::string out = "<?xml version=\"1.0\"?>\n<!-- Generated by hw_navgraph_gen from "
                      "tools/navgraph/TownGraph.txt; edit that list, not this file. -->\n"
                      "<CustomerGraph>\n";
    out += "\t<Matrix Width=\"" + std::to_string(n) + "\" Height=\"" + std::to_string(n) + "\">\n";
    char buffer[64];
    for (std::size_t r = 0; r < n; ++r)
    {
        out += "\t\t<E" + std::to_string(r) + ">\n";
        for (std::size_t c = 0; c < n; ++c)
        {
            std::snprintf(buffer, sizeof buffer, "%.3f", cost[r][c]);
            out += "\t\t\t<E" + std::to_string(c) + " Cost=\"" + buffer + "\" Next=\"" + std::to_string(next[r][c]) +
                   "\" />\n";
        }
        out += "\t\t</E" + std::to_string(r) + ">\n";
    }
    out += "\t</Matrix>\n";
    out += "\t<EdgeData NodeCount=\"" + std::to_string(n) + "\">\n";
    for (std::size_t i = 0; i < n; ++i)
    {
        const Node& node = graph.nodes[i];
        out += "\t\t<E" + std::to_string(i) + " Name=\"" + node.name + "\" Position.x=\"" + node.text[0] +
               "\" Position.y=\"" + node.text[1] + "\" Position.z=\"" + node.text[2] + "\" />\n";
    }
    out += "\t</EdgeData>\n</CustomerGraph>\n";
    xml = std::move(out);
    return true;
}
} // namespace NavGraphGen
