/*
 * Reads the customers' waypoints and next-hop table from XML, then answers route queries by
 * following stored hops instead of searching. LoadFile opens the document and hands it to Load,
 * which checks the declared sizes, allocates, and fills the cells and nodes; an unusable file ends
 * in Refuse. FindPath maps both end points to nodes with NearestNode and walks the table through
 * Next. All customers share the graph returned by CustomerNavGraph, so loading has to finish
 * before routes are asked for.
 */
#include "Game/NavGraph.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Reflection.h"

namespace
{
// The number n of an element named "E<n>" (decimal, no leading zeros),
// or -1 for any other name.
long ElementNumber(const char* name)
{
    // Refusing leading zeros gives each number one spelling: "E0" and "E7" pass, "E07" does not,
    // so two differently named elements cannot claim the same index.
    if (name[0] != 'E' || name[1] == '\0' || (name[1] == '0' && name[2] != '\0'))
        return -1;
    const char* first = name + 1;
    const char* last = first + std::strlen(first);
    long value = -1;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first non-digit and accepts a minus sign, so "E3x" is caught by the
    // end check and "E-3" by the sign check; a number too large for long sets error.
    if (error != std::errc() || end != last || value < 0)
        return -1;
    return value;
}

// The first child named "E<i>" for every i below count, in one pass over
// the children (the same elements a lookup by name finds).
std::vector<pugi::xml_node> NumberedChildren(pugi::xml_node parent, std::size_t count)
{
    std::vector<pugi::xml_node> found(count);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const long n = ElementNumber(child.name());
        // Later duplicates lose to the first element, and indices at or beyond count are dropped.
        // Slots without an element stay null nodes, which callers may query safely.
        if (n >= 0 && static_cast<std::size_t>(n) < count && !found[static_cast<std::size_t>(n)])
            found[static_cast<std::size_t>(n)] = child;
    }
    return found;
}

float FloatAttribute(pugi::xml_attribute attribute)
{
    return PropertySerializer::ParseFloat(attribute.value());
}

// Built during static initialisation, before the entry point.
[[maybe_unused]] NavGraph& graphAtStartUp = CustomerNavGraph();
} // namespace

NavGraph& CustomerNavGraph()
{
    // Constructed on the first call, so use during static initialisation does not depend on the
    // order of source files.
    static NavGraph graph;
    return graph;
}

void NavGraph::Resize(int newWidth, int newHeight, PathCell fill)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    std::vector<PathCell> resized(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), fill);
    const int keepRows = std::min(height, newHeight);
    const int keepColumns = std::min(width, newWidth);
    // Old and new rows differ in length, so cells are copied by row and column. Growing from width
    // 3 to 5 moves cell (1,2) from index 5 to index 7.
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepColumns; ++c)
            resized[static_cast<std::size_t>(r) * newWidth + c] = cells[static_cast<std::size_t>(r) * width + c];
    cells = std::move(resized);
    width = newWidth;
    height = newHeight;
}

void NavGraph::Refuse()
{
    // The sizes must drop to 0 together with the cells, because Next checks its bounds against
    // width and height before indexing.
    width = height = 0;
    cells.clear();
    nodes.clear();
    refused = true;
}

void NavGraph::LoadFile(const std::string& path)
{
    XMLHandle root;
    if (!root.Open(path, "CustomerGraph", XMLFlags::Read))
        return;
    if (root.file->parseFailed)
        Refuse();
    else
        Load(root);
}

void NavGraph::Load(XMLHandle& root)
{
    const pugi::xml_node rootNode = root.node;

    const pugi::xml_node matrix = rootNode.child("Matrix");
    const pugi::xml_node edgeData = rootNode.child("EdgeData");
    // A missing element or attribute reads as 0 and gives an empty table. Negative sizes pass the
    // limit check below and are clamped to 0, here for the nodes and in Resize for the table.
    const int newWidth = matrix.attribute("Width").as_int();
    const int newHeight = matrix.attribute("Height").as_int();
    const int nodeCount = std::max(edgeData.attribute("NodeCount").as_int(), 0);
    // Sizes are checked before anything is allocated: the table grows with
    // their product.
    if (newWidth > MaxNodes || newHeight > MaxNodes || nodeCount > MaxNodes)
    {
        HW_LOG("Customer graph refused: Width " + std::to_string(newWidth) + ", Height " + std::to_string(newHeight) +
               ", NodeCount " + std::to_string(nodeCount) + " (at most " + std::to_string(MaxNodes) +
               " each); customers stand idle");
        Refuse();
        return;
    }
    refused = false;
    Resize(newWidth, newHeight, PathCell{});
    const std::vector<pugi::xml_node> rows = NumberedChildren(matrix, static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r)
    {
        if (!rows[r])
            continue;
        const std::vector<pugi::xml_node> row = NumberedChildren(rows[r], static_cast<std::size_t>(width));
        for (int c = 0; c < width; ++c)
        {
            PathCell& cell = cells[static_cast<std::size_t>(r) * width + c];
            // A null node yields a null attribute, so a missing cell element needs no check of its
            // own and the cell keeps its values.
            if (const pugi::xml_attribute cost = row[c].attribute("Cost"))
                cell.cost = FloatAttribute(cost);
            if (const pugi::xml_attribute next = row[c].attribute("Next"))
                cell.next = next.as_int();
        }
    }

    // The node count is independent of the table's size, which is why Next checks both.
    nodes.resize(static_cast<std::size_t>(nodeCount), Vec3{});
    const std::vector<pugi::xml_node> positions = NumberedChildren(edgeData, nodes.size());
    static const char* const axes[] = {"Position.x", "Position.y", "Position.z"};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            if (const pugi::xml_attribute value = positions[i].attribute(axes[axis]))
                nodes[i][axis] = FloatAttribute(value);
}

int NavGraph::NearestNode(const Vec3& point) const
{
    if (nodes.empty())
        return -1;
    // Node 0 stands when no distance is below the largest float (overflow).
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const float d = (nodes[i] - point).LengthSquared();
        if (d < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int NavGraph::Next(int row, int column) const
{
    if (row < 0 || row >= height || column < 0 || column >= width)
        return -1;
    const int next = cells[static_cast<std::size_t>(row) * width + column].next;
    if (next < 0 || static_cast<std::size_t>(next) >= nodes.size())
        return -1;
    return next;
}

void NavGraph::FindPath(const Vec3& start, const Vec3& goal, std::list<Vec3>& path) const
{
    if (!nodes.empty())
    {
        const int from = NearestNode(start);
        const int to = NearestNode(goal);
        // With both ends nearest the same node the route is just the goal, sparing a detour
        // through that node.
        if (from != to)
        {
            path.push_back(nodes[from]);
            // A complete table reaches the goal node in fewer steps than there
            // are nodes; a broken chain (no next, or a cycle) ends the route
            // there and the walk goes on straight to the goal.
            int current = from;
            // With hops 0 to 1 and 1 to 3, a route from node 0 to node 3 appends nodes 0, 1, 3 and
            // then the goal. In a cycle among 4 nodes the step limit stops the walk after 4 hops.
            for (std::size_t step = 0; step < nodes.size() && current != to; ++step)
            {
                current = Next(current, to);
                if (current < 0)
                    break;
                path.push_back(nodes[current]);
            }
        }
    }
    path.push_back(goal);
}
