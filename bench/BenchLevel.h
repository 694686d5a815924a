#pragma once
// A generated level for the core benchmarks: one scene of `count` entities
// (transform, hierarchy, script) in trees of one root and nine children, each
// written to a folder of its own under the temporary folder, which becomes the
// working directory. The files are written once per process and size.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Scripting/ScriptRegistry.h"

namespace BenchLevel
{
inline void WriteEntity(std::ofstream& out, int id, int parent, int firstChild, int children)
{
    out << "<Entity EntityID=\"" << id << "\" Name=\"E" << id << "\" ArchetypeID=\"\"><Tags />"
        << "<ComponentList><Transform><trans_ x=\"" << id % 100 << ".000000\" y=\"0.000000\" z=\"" << id / 100
        << ".000000\" />"
        << (parent ? "<local_ local_=\"1\" /><ltrans_ x=\"0.000000\" y=\"1.000000\" z=\"0.000000\" />" : "")
        << "</Transform><HierarchyComponent><ParentID ParentID=\"" << parent << "\" /><ChildrenList Count=\""
        << children << "\">";
    for (int c = 0; c < children; ++c)
        out << "<C" << c << " ChildID=\"" << firstChild + c << "\" />";
    out << "</ChildrenList></HierarchyComponent><ScriptComponent><CloudBehaviour><Speed Speed=\"1.000000\" />"
        << "</CloudBehaviour></ScriptComponent></ComponentList></Entity>\n";
}

// The level's name for `count` entities; its files are in the working
// directory once this returns.
inline std::string Prepare(int count)
{
    namespace fs = std::filesystem;
    const std::string name = count == 10000 ? "Bench" : "Bench" + std::to_string(count);
    const fs::path dir = fs::temp_directory_path() / ("hw_level_bench_" + std::to_string(count));
    static bool registered = [] {
        ScriptRegistry::RegisterAll();
        Factory::Instance().RegisterComponents();
        return true;
    }();
    (void)registered;
    static std::set<int> written;
    if (written.insert(count).second)
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "Data/Levels");
        fs::create_directories(dir / "Data/Scenes");
        std::ofstream(dir / "Data/Levels" / (name + ".xml")) << "<Level><Main /></Level>\n";
        std::ofstream out(dir / "Data/Scenes" / (name + "_Main.xml"));
        out << "<Scene Name=\"Main\">\n";
        for (int root = 1; root <= count; root += 10)
        {
            WriteEntity(out, root, 0, root + 1, 9);
            for (int c = 1; c < 10; ++c)
                WriteEntity(out, root + c, root, 0, 0);
        }
        out << "</Scene>\n";
    }
    fs::current_path(dir);
    return name;
}

// What loading a level cannot go below: parsing its files with pugixml and
// visiting every element and attribute, each value read as a number.
inline std::size_t ParseAndWalk(const std::vector<std::string>& files)
{
    std::size_t seen = 0;
    for (const std::string& path : files)
    {
        pugi::xml_document document;
        document.load_file(path.c_str());
        struct Walker : pugi::xml_tree_walker
        {
            std::size_t* seen;
            bool for_each(pugi::xml_node& node) override
            {
                *seen += std::char_traits<char>::length(node.name());
                for (pugi::xml_attribute a : node.attributes())
                    *seen += static_cast<std::size_t>(a.as_float());
                return true;
            }
        } walker;
        walker.seen = &seen;
        document.traverse(walker);
    }
    return seen;
}

// The level built from its files, unstarted.
inline Level* Load(const std::string& name)
{
    XMLHandle file;
    file.Open("Data/Levels/" + name + ".xml", "Level", XMLFlags::Read);
    Level* level = Level::Create(name);
    level->LoadScenes(file);
    return level;
}

// One frame's running update of the level, with the lifecycle it settles.
inline void Frame(Level& level)
{
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    level.ProcessLifecycle();
}

// The middle of `values` (the upper middle of an even count).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace BenchLevel
