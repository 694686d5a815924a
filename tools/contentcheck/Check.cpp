// The rule files, the matching of what is asked for against what the content
// holds, and the report.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "ContentCheck.h"

namespace fs = std::filesystem;

namespace contentcheck
{
namespace
{
// The kinds a rule file may name. "layout" is here so that the pending list can hold a failed
// layout rule; ParseCalls turns it away.
const std::set<std::string> kKinds = {"entity",        "tag",       "archetype", "texture",  "model",
                                      "animation",     "sprite",    "sound",     "camera",   "level",
                                      "scene",         "shader",    "recipe",    "foodbase", "foodprep",
                                      "cookingmethod", "dimension", "condiment", "layout",   "asset"};

// One line of a rule file, split into words, without its comment.
struct RuleLine
{
    std::vector<std::string> words;
    Site site;
};

// An unreadable file adds one error and yields no lines, so the run goes on and can report other
// problems too.
std::vector<RuleLine> ReadRuleFile(const fs::path& path, const fs::path& root, std::vector<std::string>& errors)
{
    std::vector<RuleLine> out;
    std::ifstream in(path);
    if (!in)
    {
        errors.push_back("cannot read " + path.lexically_relative(root).generic_string());
        return out;
    }
    std::string line;
    int number = 0;
    const std::string file = path.lexically_relative(root).generic_string();
    while (std::getline(in, line))
    {
        // Blank and comment lines are counted as well, so that a site gives the real line in the
        // file.
        ++number;
        // Without a '#', find returns npos and substr keeps the whole line. A '#' starts a comment
        // wherever it stands, even inside a word.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        RuleLine r{{}, {file, number}};
        for (std::string w; words >> w;)
            r.words.push_back(w);
        // Lines without words are dropped here, so callers may read words[0] without checking.
        if (!r.words.empty())
            out.push_back(std::move(r));
    }
    return out;
}

// The comparison covers only the first head.size() characters; a string shorter than head does not
// match, and an empty head matches everything.
bool StartsWith(const std::string& s, const std::string& head)
{
    return s.compare(0, head.size(), head) == 0;
}

// A malformed line is reported with its site and skipped, while the remaining lines still become
// rules.
std::vector<CallRule> ParseCalls(const std::vector<RuleLine>& lines, std::vector<std::string>& errors)
{
    std::vector<CallRule> rules;
    for (const RuleLine& l : lines)
    {
        if (l.words.size() != 3)
        {
            errors.push_back(l.site.Text() + ": expected `function form kind`");
            continue;
        }
        CallRule r;
        r.function = l.words[0];
        const std::string& form = l.words[1];
        r.kind = l.words[2];
        // A leading '+' marks a function that defines names instead of asking for them. It is
        // removed before the kind is checked, so "+camera" is tested as "camera", and a lone "+"
        // fails as an unknown kind.
        if (!r.kind.empty() && r.kind[0] == '+')
        {
            r.defines = true;
            r.kind.erase(0, 1);
        }
        // A bare number sets only the argument and leaves the form at its default. "init" needs a
        // digit right after it, so "init2" is a table form with argument 2, while "init" alone
        // ends in the error branch.
        if (form == "*")
            r.form = CallRule::Form::EveryArgument;
        else if (form == "==")
            r.form = CallRule::Form::Compare;
        else if (StartsWith(form, "init") && form.size() > 4 && std::isdigit(static_cast<unsigned char>(form[4])))
        {
            r.form = CallRule::Form::Table;
            r.argument = std::stoi(form.substr(4));
        }
        else if (!form.empty() && std::all_of(form.begin(), form.end(), ::isdigit))
            r.argument = std::stoi(form);
        else
        {
            errors.push_back(l.site.Text() + ": form \"" + form + "\" is none of N, *, initN, ==");
            continue;
        }
        // Layout findings come from the layout rules alone, so no call may ask for that kind.
        if (!kKinds.count(r.kind) || r.kind == "layout")
        {
            errors.push_back(l.site.Text() + ": unknown kind \"" + r.kind + "\"");
            continue;
        }
        rules.push_back(r);
    }
    return rules;
}

// ---- layouts ----------------------------------------------------------------

struct LayoutRule
{
    std::string selector; // name, tag, archetype or script
    std::string owner;
    std::vector<std::string> path; // steps: ".", "N", "A..B", "*"
    // Each is "-" for nothing, "=name" for an exact entity name, or the name of a component or
    // script.
    std::vector<std::string> needs;
    Site site;
    std::string Key() const
    {
        std::string p;
        for (const std::string& s : path)
            p += (p.empty() ? "" : "/") + s;
        return selector + ":" + owner + " " + p;
    }
};

std::vector<LayoutRule> ParseLayouts(const std::vector<RuleLine>& lines, std::vector<std::string>& errors)
{
    std::vector<LayoutRule> rules;
    for (const RuleLine& l : lines)
    {
        // At least one need is required; a rule that only wants the path to exist writes "-".
        if (l.words.size() < 3)
        {
            errors.push_back(l.site.Text() + ": expected `selector:owner path needs...`");
            continue;
        }
        LayoutRule r;
        const std::size_t colon = l.words[0].find(':');
        // Without a colon this takes the whole word, and the npos test below then rejects the
        // line.
        r.selector = l.words[0].substr(0, colon);
        if (colon == std::string::npos ||
            !(r.selector == "name" || r.selector == "tag" || r.selector == "archetype" || r.selector == "script"))
        {
            errors.push_back(l.site.Text() + ": owner must be name:, tag:, archetype: or script:");
            continue;
        }
        // Only the first colon separates, so an owner name may itself contain colons.
        r.owner = l.words[0].substr(colon + 1);
        std::string step;
        std::istringstream path(l.words[1]);
        while (std::getline(path, step, '/'))
            r.path.push_back(step);
        r.needs.assign(l.words.begin() + 2, l.words.end());
        r.site = l.site;
        rules.push_back(r);
    }
    return rules;
}

// Anything other than "-" or "=name" may be met by either a component or a script. Reading need[0]
// relies on the word not being empty, which splitting on whitespace guarantees.
bool Needs(const EntityData& e, const std::string& need)
{
    if (need == "-")
        return true;
    if (need[0] == '=')
        return e.name == need.substr(1);
    return e.components.count(need) || e.scripts.count(need);
}

// The entities a path step reaches from one entity; false with a reason
// when the step cannot be taken.
bool Step(const Content& c, int from, const std::string& step, std::vector<int>& out, std::string& why)
{
    const EntityData& e = c.entities[static_cast<std::size_t>(from)];
    if (step == ".")
    {
        // Handled before the children are looked at, so "." works even for an entity whose
        // children are not known.
        out.push_back(from);
        return true;
    }
    if (!e.childrenKnown)
    {
        why = "its children list names an entity that is not in " + e.file;
        return false;
    }
    if (step == "*")
    {
        // "*" therefore also demands at least one child; without this check an empty list would
        // let the needs pass untested.
        if (e.children.empty())
        {
            why = "it has no children";
            return false;
        }
        // Appends rather than assigns, because the caller gathers the children of several entities
        // in one list.
        out.insert(out.end(), e.children.begin(), e.children.end());
        return true;
    }
    int a = 0, b = 0;
    // A single index is treated as a range of one: "3" gives a = b = 3, and "2..4" gives a = 2, b
    // = 4.
    const std::size_t dots = step.find("..");
    try
    {
        a = std::stoi(step.substr(0, dots));
        b = dots == std::string::npos ? a : std::stoi(step.substr(dots + 2));
    }
    catch (...)
    {
        // Reached when std::stoi finds no number or one too large for int.
        why = "path step \"" + step + "\" is none of ., N, A..B, *";
        return false;
    }
    // Indices start at 0, so with three children the step "1..3" fails because child 3 would be
    // the fourth. The test comes before the loop, so a failed range adds nothing.
    if (b >= static_cast<int>(e.children.size()))
    {
        why = "it has " + std::to_string(e.children.size()) + " children, child " + std::to_string(b) + " is read";
        return false;
    }
    for (int i = a; i <= b; ++i)
        out.push_back(e.children[static_cast<std::size_t>(i)]);
    return true;
}

std::string Describe(const EntityData& e)
{
    return "\"" + e.name + "\" (" + e.file + ")";
}

// Empty when the rule holds (or has no owner to hold for and needs none).
std::string CheckLayout(const LayoutRule& r, const Content& c)
{
    // The rule has to hold for every matching entity, not just one. The first failure ends the
    // check and becomes the reason, so later ones show only once it is cured.
    std::vector<int> owners;
    for (std::size_t i = 0; i < c.entities.size(); ++i)
    {
        const EntityData& e = c.entities[i];
        const bool match = (r.selector == "name" && e.name == r.owner) ||
                           (r.selector == "tag" && std::count(e.tags.begin(), e.tags.end(), r.owner)) ||
                           (r.selector == "archetype" && e.archetype == r.owner) ||
                           (r.selector == "script" && e.scripts.count(r.owner));
        if (match)
            owners.push_back(static_cast<int>(i));
    }
    // A script nobody carries asks nothing of the data.
    if (owners.empty())
        return r.selector == "script" ? "" : "no entity is " + r.selector + " \"" + r.owner + "\"";
    for (int owner : owners)
    {
        std::vector<int> at = {owner};
        for (const std::string& step : r.path)
        {
            std::vector<int> next;
            for (int e : at)
            {
                std::string why;
                if (!Step(c, e, step, next, why))
                    return Describe(c.entities[static_cast<std::size_t>(e)]) + ": " + why;
            }
            at = std::move(next);
        }
        // Needs are tested only on the entities at the end of the path, and each of them must meet
        // all the needs. Those passed on the way only had to have the children.
        for (int e : at)
            for (const std::string& need : r.needs)
                if (!Needs(c.entities[static_cast<std::size_t>(e)], need))
                    return Describe(c.entities[static_cast<std::size_t>(e)]) + " lacks " + need + " (under " +
                           Describe(c.entities[static_cast<std::size_t>(owner)]) + ")";
    }
    return "";
}

// ---- presence ---------------------------------------------------------------

// Whether the content holds the name; detail says what is missing.
bool Present(const std::string& kind, const std::string& name, const Content& c,
             const std::set<std::string>& definedCameras, std::string& detail)
{
    // Fills in detail only on failure, so a name that is present leaves it untouched.
    auto in = [&](const std::set<std::string>& s, const char* where) {
        if (s.count(name))
            return true;
        detail = where;
        return false;
    };
    if (kind == "entity")
    {
        for (const EntityData& e : c.entities)
            if (e.name == name)
                return true;
        detail = "no entity of a shipped scene or archetype has this name";
        return false;
    }
    if (kind == "tag")
    {
        // A tag has to pass two tests, being listed in the table and being carried by an entity,
        // and each failure has its own message.
        if (!c.tagTable.count(name))
        {
            detail = "not in Data/EntityTags/Tags.xml";
            return false;
        }
        for (const EntityData& e : c.entities)
            if (std::count(e.tags.begin(), e.tags.end(), name))
                return true;
        detail = "no entity of a shipped scene or archetype carries it";
        return false;
    }
    if (kind == "archetype")
        return in(c.archetypes, "no Data/Archetypes/<name>.xml");
    if (kind == "texture")
        return in(c.textures, "not in Assets/Textures/");
    if (kind == "model")
        return in(c.models, "no such .lmf under Assets/Models/");
    if (kind == "animation")
        return in(c.animations, "no model under Assets/Models/ has this animation");
    if (kind == "sprite")
        return in(c.spriteAnimations, "no sprite sheet frame in Assets/SpriteSheets/ or the loading screen");
    if (kind == "sound")
        return in(c.sounds, "not in Assets/Audio/");
    if (kind == "camera")
    {
        // A camera that the scanned code defines counts as present even if no scene holds it.
        if (definedCameras.count(name))
            return true;
        return in(c.cameras, "no Camera component of a shipped scene or archetype has this cam_name");
    }
    if (kind == "level")
        return in(c.levels, "no Data/Levels/<name>.xml");
    if (kind == "scene")
        return in(c.scenes, "no shipped level lists this scene");
    if (kind == "asset")
        return in(c.assetFiles, "no file of this name under Assets/");
    if (kind == "shader")
        return in(c.shaders, "not in Data/ShaderFiles/");
    // Kinds not handled above are looked up in the food names, which are grouped by kind. Using
    // find keeps a kind without a group from being an error: it simply counts as not present.
    auto food = c.foodNames.find(kind);
    if (food != c.foodNames.end() && food->second.count(name))
        return true;
    detail = "not in Data/Food/FoodSystemDatabase.xml";
    return false;
}

// Collects the places that ask for one pair of kind and name, so the pair is judged once.
struct Asked
{
    std::vector<Site> sites;
};

std::string Quote(const std::string& kind, const std::string& name)
{
    return kind + " \"" + name + "\"";
}

// Writes one line per finding and leaves out the detail or the site list when empty.
void PrintFinding(std::ostream& out, const char* label, const Finding& f)
{
    out << label << Quote(f.kind, f.name);
    if (!f.detail.empty())
        out << ": " << f.detail;
    if (!f.sites.empty())
    {
        out << " [";
        for (std::size_t i = 0; i < f.sites.size() && i < 3; ++i)
            out << (i ? ", " : "") << f.sites[i].Text();
        // Only three sites are spelled out: with five, the list ends in ", +2".
        if (f.sites.size() > 3)
            out << ", +" << f.sites.size() - 3;
        out << "]";
    }
    out << "\n";
}
} // namespace

// Expands the first brace group and calls itself for the text after it. The rest is the outer
// loop, so "Pot{1..2}_{a,b}" gives Pot1_a, Pot2_a, Pot1_b, Pot2_b. An empty result means the
// pattern stands for nothing, and Run reports it as an error.
std::vector<std::string> ExpandPattern(const std::string& pattern)
{
    const std::size_t open = pattern.find('{');
    // Text without a complete group comes back unchanged as the only name, which also ends the
    // recursion.
    const std::size_t close = open == std::string::npos ? open : pattern.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
        return {pattern};
    const std::string head = pattern.substr(0, open);
    const std::string body = pattern.substr(open + 1, close - open - 1);
    std::vector<std::string> choices;
    if (const std::size_t dots = body.find(".."); dots != std::string::npos)
    {
        try
        {
            const int a = std::stoi(body.substr(0, dots)), b = std::stoi(body.substr(dots + 2));
            // Both ends are included and numbers are written without leading zeros, so "01..03"
            // gives 1, 2, 3. A range is cut off after 10000 numbers, and a reversed one such as
            // "3..1" gives no choices.
            for (int i = a; i <= b && i - a < 10000; ++i)
                choices.push_back(std::to_string(i));
        }
        catch (...)
        {
            // An empty list from a later group also empties the result of the groups before it, so
            // one bad range fails the whole pattern.
            return {};
        }
    }
    else
    {
        std::istringstream list(body);
        for (std::string item; std::getline(list, item, ',');)
            choices.push_back(item);
    }
    std::vector<std::string> out;
    for (const std::string& rest : ExpandPattern(pattern.substr(close + 1)))
        for (const std::string& choice : choices)
            out.push_back(head + choice + rest);
    return out;
}

// The rule files and source folders all lie under the root, so sites and errors can show paths
// relative to it.
Options Options::ForRoot(const fs::path& root)
{
    Options o;
    o.root = root;
    o.sourceFolders = {"Engine", "Game"};
    const fs::path rules = root / "tools" / "contentcheck";
    o.calls = rules / "Calls.txt";
    o.built = rules / "Built.txt";
    o.layouts = rules / "Layouts.txt";
    o.pending = rules / "Pending.txt";
    return o;
}

Report Run(const Options& options)
{
    Report report;
    const fs::path& root = options.root;
    const std::vector<CallRule> calls = ParseCalls(ReadRuleFile(options.calls, root, report.errors), report.errors);

    // What the code asks for.
    ScanResult scan;
    for (const std::string& folder : options.sourceFolders)
    {
        // With an error code the check does not throw, so a source folder that does not exist is
        // passed over.
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec))
            continue;
        std::vector<fs::path> sources;
        for (const auto& e : fs::recursive_directory_iterator(root / folder, ec))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                sources.push_back(e.path());
        // Directory order is unspecified; sorting keeps the order of sites, and so the three that
        // are printed, the same between runs.
        std::sort(sources.begin(), sources.end());
        for (const fs::path& p : sources)
        {
            std::ifstream in(p, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ScanSource(text.str(), p.lexically_relative(root).generic_string(), calls, scan);
        }
    }

    const Content content = ReadContent(root);
    for (const std::string& fault : content.faults)
        report.errors.push_back(fault);

    std::map<std::pair<std::string, std::string>, Asked> asked;
    for (const Lookup& l : scan.lookups)
        asked[{l.kind, l.name}].sites.push_back(l.site);
    for (const Lookup& l : content.dataLookups)
    {
        auto& a = asked[{l.kind, l.name}].sites;
        // Data files add at most one site each per name, whereas every call in the code is kept.
        if (std::none_of(a.begin(), a.end(), [&](const Site& s) { return s.file == l.site.file; }))
            a.push_back(l.site);
    }

    // Names built at run time: each needs a pattern, and every name a
    // pattern stands for is asked for.
    std::vector<std::pair<std::string, std::string>> patterns; // kind, literal head
    for (const RuleLine& l : ReadRuleFile(options.built, root, report.errors))
    {
        // Exactly two words are allowed, so a pattern cannot contain spaces.
        if (l.words.size() != 2 || !kKinds.count(l.words[0]))
        {
            report.errors.push_back(l.site.Text() + ": expected `kind pattern`");
            continue;
        }
        const std::vector<std::string> names = ExpandPattern(l.words[1]);
        if (names.empty())
            report.errors.push_back(l.site.Text() + ": pattern \"" + l.words[1] + "\" does not expand");
        for (const std::string& n : names)
            asked[{l.words[0], n}].sites.push_back(l.site);
        // The literal text before the first '{'; without a brace, npos makes it the whole pattern.
        patterns.emplace_back(l.words[0], l.words[1].substr(0, l.words[1].find('{')));
    }
    std::map<std::pair<std::string, std::string>, Finding> unbuilt;
    for (const BuiltLookup& b : scan.built)
    {
        // The pattern's head must start with the prefix from the code, not the other way round:
        // the prefix "Pot_" is covered by "Pot_Big{1..3}" but not by "Po{1..3}".
        const bool covered = std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) {
            return p.first == b.kind && StartsWith(p.second, b.prefix);
        });
        if (!covered)
        {
            // Calls with the same kind and prefix share one finding, and only their sites add up.
            Finding& f = unbuilt[{b.kind, b.prefix}];
            f.kind = b.kind;
            f.name = b.prefix + "...";
            f.detail = "built at run time; give it a pattern in tools/contentcheck/Built.txt";
            f.sites.push_back(b.site);
        }
    }
    for (auto& [key, f] : unbuilt)
        report.unbuilt.push_back(f);

    // Pending entries.
    std::map<std::pair<std::string, std::string>, Site> pending;
    for (const RuleLine& l : ReadRuleFile(options.pending, root, report.errors))
    {
        if (l.words.size() < 2 || !kKinds.count(l.words[0]))
        {
            report.errors.push_back(l.site.Text() + ": expected `kind name`");
            continue;
        }
        std::string name = l.words[1];
        // The line was split on whitespace, so a name with spaces is joined again with single
        // spaces. Layout keys depend on this, as they contain one.
        for (std::size_t i = 2; i < l.words.size(); ++i)
            name += " " + l.words[i];
        // emplace keeps the first entry, so a repeated line is reported and its site ignored.
        if (!pending.emplace(std::make_pair(l.words[0], name), l.site).second)
            report.errors.push_back(l.site.Text() + ": " + Quote(l.words[0], name) + " is listed twice");
    }
    // Pending entries that something asked for; those left over at the end are stale.
    std::set<std::pair<std::string, std::string>> pendingUsed;

    // Sorts one result into the report. A present name is counted as found, and is also stale if
    // still listed as pending; an absent one goes to pending if listed, otherwise to missing. The
    // pending map must be complete before the first call.
    auto judge = [&](const std::string& kind, const std::string& name, bool present, const std::string& detail,
                     const std::vector<Site>& sites) {
        const auto key = std::make_pair(kind, name);
        // Uses count because operator[] would insert an entry, which the stale check at the end
        // would then see.
        const bool isPending = pending.count(key) != 0;
        if (isPending)
            pendingUsed.insert(key);
        if (present)
        {
            // Counts judgements, while the set below holds distinct names; layout rules sharing a
            // key count separately here but are listed once.
            ++report.foundByKind[kind];
            report.found[kind].insert(name);
            if (isPending)
                report.stale.push_back(
                    {kind, name, "no longer missing; remove it from the pending list", {pending[key]}});
            return;
        }
        (isPending ? report.pending : report.missing).push_back({kind, name, detail, sites});
    };

    // Has to be filled before the loop below, since Present accepts these cameras.
    std::set<std::string> definedCameras;
    for (const Lookup& d : scan.definitions)
        if (d.kind == "camera")
            definedCameras.insert(d.name);
    for (const auto& [key, a] : asked)
    {
        std::string detail;
        const bool present = Present(key.first, key.second, content, definedCameras, detail);
        judge(key.first, key.second, present, detail, a.sites);
    }

    // Child layouts.
    for (const LayoutRule& r : ParseLayouts(ReadRuleFile(options.layouts, root, report.errors), report.errors))
    {
        // An empty reason means the rule holds, so it doubles as the present flag.
        const std::string why = CheckLayout(r, content);
        judge("layout", r.Key(), why.empty(), why, {r.site});
    }

    // Must come after the asked names and the layouts have both been judged, or entries still in
    // use would be called stale.
    for (const auto& [key, site] : pending)
        if (!pendingUsed.count(key))
            report.stale.push_back(
                {key.first, key.second, "nothing asks for it any more; remove it from the pending list", {site}});
    return report;
}

// Puts the totals first and the verdict last, with errors and missing names ahead of the pending
// ones. The list of present names is printed only on request.
void Report::Print(std::ostream& out, bool listFound) const
{
    int present = 0;
    for (const auto& [kind, n] : foundByKind)
        present += n;
    out << "content check: " << present << " present, " << pending.size() << " pending, " << missing.size()
        << " missing, " << stale.size() << " stale pending entries, " << unbuilt.size()
        << " built names without a pattern, " << errors.size() << " errors\n";
    for (const std::string& e : errors)
        out << "ERROR   " << e << "\n";
    for (const Finding& f : missing)
        PrintFinding(out, "MISSING ", f);
    for (const Finding& f : stale)
        PrintFinding(out, "STALE   ", f);
    for (const Finding& f : unbuilt)
        PrintFinding(out, "UNBUILT ", f);
    // Counted in an ordered map so that the summary line lists the kinds alphabetically.
    std::map<std::string, int> pendingByKind;
    for (const Finding& f : pending)
        ++pendingByKind[f.kind];
    for (const Finding& f : pending)
        PrintFinding(out, "pending ", f);
    if (!pendingByKind.empty())
    {
        out << "pending by kind:";
        for (const auto& [kind, n] : pendingByKind)
            out << " " << kind << " " << n;
        out << "\n";
    }
    if (listFound)
        for (const auto& [kind, names] : found)
            for (const std::string& n : names)
                out << "present " << Quote(kind, n) << "\n";
    if (!missing.empty())
        out << "A name still being authored goes into tools/contentcheck/Pending.txt as `kind name`\n"
               "(hw_contentcheck --pending-lines prints them in that form).\n";
    out << (Passed() ? "content check passed\n" : "content check FAILED\n");
}
} // namespace contentcheck
