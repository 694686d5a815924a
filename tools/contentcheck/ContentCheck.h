#pragma once
// The content check: every name the game's C++ code looks up by a literal
// (entities, tags, archetypes, textures, models, animations, sprite-sheet
// animations, sounds, cameras, levels, scenes, shaders, food-database names,
// and any whole asset file name, in a call or in a table)
// must exist in Data/ or in the Assets/ the build generates, the child layouts
// the code indexes without a guard must hold, and the assets the data itself
// names must exist. Names still being authored are listed in a pending file;
// a pending entry that is no longer missing fails the check, so the list can
// only shrink.
//
//     contentcheck::Options options = contentcheck::Options::ForRoot(".");
//     contentcheck::Report report = contentcheck::Run(options);
//     report.Print(std::cout, false);
//     return report.Passed() ? 0 : 1;
//
// The rule files (one rule a line, '#' starts a comment):
//   Calls.txt    function  form  kind    the calls whose literals are looked up
//   Built.txt    kind  pattern           names built at run time: Heart{1..5}
//   Layouts.txt  owner  path  needs      children the code reads by index
//   Pending.txt  kind  name              what is still missing, on purpose
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace contentcheck
{
// Where a name was asked for: a source line, or a data file.
struct Site
{
    std::string file;
    int line = 0;
    std::string Text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// How a rule of Calls.txt reads a call:
//   a number N  the N-th argument (0 first) of F(...), of `F var(...)` or `F{...}`
//   *           every argument
//   initN       `F table[] = {{...}, {...}}`: the N-th value of each element
//   ==          `F == "x"` and `F != "x"` (F names a variable)
struct CallRule
{
    enum class Form
    {
        Argument,
        EveryArgument,
        Table,
        Compare
    };
    std::string function;
    Form form = Form::Argument;
    int argument = 0;
    std::string kind;
    // The call makes the name (a camera the engine creates) instead of
    // looking it up: kinds written "+camera".
    bool defines = false;
};

struct Lookup
{
    std::string kind;
    std::string name;
    Site site;
};

// A literal prefix joined at run time to something else ("Heart" + n).
struct BuiltLookup
{
    std::string kind;
    std::string prefix;
    Site site;
};

struct ScanResult
{
    std::vector<Lookup> lookups;
    std::vector<Lookup> definitions;
    std::vector<BuiltLookup> built;
};

// Reads one C++ source text, skipping comments and preprocessor lines.
void ScanSource(const std::string& text, const std::string& file, const std::vector<CallRule>& rules, ScanResult& out);

// One entity of a scene or archetype file, as the check needs it.
struct EntityData
{
    std::string name;
    std::string file;
    std::string archetype; // set on the root entity of an archetype file
    std::vector<std::string> tags;
    std::set<std::string> components;
    std::set<std::string> scripts;
    std::vector<int> children; // indices into Content::entities, in hierarchy order
    bool childrenKnown = true; // false when a child id names no entity of the file
};

// Everything the data and the generated assets hold.
struct Content
{
    std::set<std::string> levels;
    std::set<std::string> scenes; // scene names of every level
    std::vector<EntityData> entities;
    std::set<std::string> tagTable;
    std::set<std::string> archetypes;
    std::set<std::string> textures;
    std::set<std::string> models;
    std::set<std::string> animations;
    std::map<std::string, std::set<std::string>> modelAnimations;
    std::set<std::string> spriteAnimations;
    std::set<std::string> sounds;
    std::set<std::string> cameras;
    std::set<std::string> shaders;
    std::set<std::string> assetFiles;                       // every file name under Assets/
    std::map<std::string, std::set<std::string>> foodNames; // "recipe", "cookingmethod", ... -> names
    // Names the data asks for (textures, models, sounds of scenes,
    // archetypes and databases; the archetype of each food id).
    std::vector<Lookup> dataLookups;
    // Faults of the data itself (a level's scene file missing, a file that
    // does not parse).
    std::vector<std::string> faults;
};

Content ReadContent(const std::filesystem::path& root);

struct Options
{
    std::filesystem::path root;
    std::vector<std::string> sourceFolders; // relative to root
    std::filesystem::path calls, built, layouts, pending;

    static Options ForRoot(const std::filesystem::path& root);
};

struct Finding
{
    std::string kind;
    std::string name;
    std::string detail;
    std::vector<Site> sites;
};

struct Report
{
    std::vector<Finding> missing;    // fail
    std::vector<Finding> pending;    // missing, listed in the pending file
    std::vector<Finding> stale;      // pending entries that are no longer missing or asked for: fail
    std::vector<Finding> unbuilt;    // built names without a pattern: fail
    std::vector<std::string> errors; // unreadable rule files, data faults: fail
    std::map<std::string, int> foundByKind;
    std::map<std::string, std::set<std::string>> found; // kind -> names present

    bool Passed() const { return missing.empty() && stale.empty() && unbuilt.empty() && errors.empty(); }
    void Print(std::ostream& out, bool listFound) const;
};

Report Run(const Options& options);

// The names a Built.txt pattern stands for: "Heart{1..5}", "A{x,y}B".
std::vector<std::string> ExpandPattern(const std::string& pattern);
} // namespace contentcheck
