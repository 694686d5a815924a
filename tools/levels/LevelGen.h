#pragma once
// Turns compact level sources (tools/levels/sources/*.lvl) into the XML the
// engine loads: Data/Levels/<level>.xml, Data/Scenes/<level>_<scene>.xml and
// Data/Archetypes/<name>.xml. Header-only, so the tool and the test that
// checks the committed files share one generator: Lines.h reads the
// sources, Parser.h parses them, Writer.h writes the XML. The language is
// described in tools/levels/README.md.
#include "Writer.h"

namespace LevelGen
{
// ------------------------------------------------------------------ driver

// sources: file name (relative to the sources folder) -> text. outputs:
// path relative to the repository root -> file text. False with a message
// naming the file and line on any error.
inline bool Generate(const std::map<std::string, std::string>& sources, std::map<std::string, std::string>& outputs,
                     std::string& error)
{
    // Every file's defs are visible to the files that import it.
    std::map<std::string, std::vector<Line>> parsed;
    for (const auto& [file, text] : sources)
        if (!ReadLines(file, text, parsed[file], error))
            return false;

    for (const auto& [file, lines] : parsed)
    {
        // Imports, transitively, in order; each file once.
        std::vector<std::string> order;
        std::set<std::string> seen;
        std::function<bool(const std::string&, const std::string&)> visit = [&](const std::string& name,
                                                                                const std::string& from) {
            if (seen.count(name))
                return true;
            auto it = parsed.find(name);
            if (it == parsed.end())
            {
                error = from + ": import of unknown file " + name;
                return false;
            }
            seen.insert(name);
            for (const Line& line : it->second)
                if (line.tokens[0].text == "import")
                {
                    if (line.tokens.size() != 2)
                    {
                        error = line.where + ": expected import <file>";
                        return false;
                    }
                    if (!visit(line.tokens[1].text, line.where))
                        return false;
                }
            order.push_back(name);
            return true;
        };
        if (!visit(file, file))
            return false;

        Macros macros;
        std::vector<Line> own;
        for (const std::string& name : order)
        {
            std::vector<Line> rest;
            if (!CollectMacros(parsed[name], macros, rest, error))
                return false;
            if (name == file)
                own = std::move(rest);
        }
        std::vector<Line> expanded;
        if (!Expand(own, macros, expanded, error))
            return false;

        Program program;
        Parser parser(program, error);
        if (!parser.Run(expanded))
            return false;

        for (LevelDef& level : program.levels)
        {
            Node levelNode{"Level", {}, {}};
            for (SceneDef& scene : level.scenes)
            {
                levelNode.Add(scene.name);
                Builder builder(error);
                int next = 1;
                for (auto& root : scene.roots)
                    builder.Number(*root, next);
                Node sceneNode{"Scene", {{"Name", scene.name}}, {}};
                for (auto& root : scene.roots)
                    if (!builder.SceneEntity(*root, sceneNode))
                        return false;
                const std::string path = "Data/Scenes/" + level.name + "_" + scene.name + ".xml";
                if (outputs.count(path))
                {
                    error = level.where + ": " + path + " is written by two sources";
                    return false;
                }
                outputs[path] = Document(sceneNode, file);
            }
            if (level.scenes.empty())
            {
                error = level.where + ": level " + level.name + " has no scene";
                return false;
            }
            const std::string path = "Data/Levels/" + level.name + ".xml";
            if (outputs.count(path))
            {
                error = level.where + ": " + path + " is written by two sources";
                return false;
            }
            outputs[path] = Document(levelNode, file);
        }
        for (ArchetypeDef& archetype : program.archetypes)
        {
            if (!archetype.root)
            {
                error = archetype.where + ": archetype " + archetype.name + " has no entity";
                return false;
            }
            Builder builder(error);
            int next = 1;
            builder.Number(*archetype.root, next);
            Node root{"Archetype", {}, {}};
            if (!builder.ArchetypeEntity(*archetype.root, root, archetype.name, true))
                return false;
            const std::string path = "Data/Archetypes/" + archetype.name + ".xml";
            if (outputs.count(path))
            {
                error = archetype.where + ": " + path + " is written by two sources";
                return false;
            }
            outputs[path] = Document(root, file);
        }
    }
    return true;
}
} // namespace LevelGen
