#pragma once
// Turns compact level sources (tools/levels/sources/*.lvl) into the XML the
// engine loads: Data/Levels/<level>.xml, Data/Scenes/<level>_<scene>.xml and
// Data/Archetypes/<name>.xml. Header-only, so the tool and the test that
// checks the committed files share one generator. The language is described
// in tools/levels/README.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace LevelGen
{
// ------------------------------------------------------------------ lines

struct Token
{
    std::string text;
    bool quoted = false; // a quoted value is a string, never split into a vector
};

struct Line
{
    int indent = 0;
    std::vector<Token> tokens;
    std::string where; // "file:line" for messages
};

inline std::string Where(const std::string& file, int number)
{
    return file + ":" + std::to_string(number);
}

// Splits one line into tokens. Whitespace separates; "..." quotes a part
// of a token (key="two words"); # outside quotes starts a comment.
inline bool Tokenize(const std::string& text, std::vector<Token>& out, std::string& error)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token token;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        {
            if (text[i] == '"')
            {
                token.quoted = true;
                ++i;
                bool closed = false;
                while (i < text.size())
                {
                    if (text[i] == '\\' && i + 1 < text.size())
                    {
                        token.text += text[i + 1];
                        i += 2;
                        continue;
                    }
                    if (text[i] == '"')
                    {
                        closed = true;
                        ++i;
                        break;
                    }
                    token.text += text[i++];
                }
                if (!closed)
                {
                    error = "unclosed quote";
                    return false;
                }
                continue;
            }
            token.text += text[i++];
        }
        out.push_back(std::move(token));
    }
    return true;
}

inline bool ReadLines(const std::string& file, const std::string& text, std::vector<Line>& lines, std::string& error)
{
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number)
    {
        Line line;
        line.where = Where(file, number);
        std::size_t i = 0;
        while (i < raw.size() && raw[i] == ' ')
            ++i;
        if (i < raw.size() && raw[i] == '\t')
        {
            error = line.where + ": indent with spaces, not tabs";
            return false;
        }
        line.indent = static_cast<int>(i);
        std::string message;
        if (!Tokenize(raw, line.tokens, message))
        {
            error = line.where + ": " + message;
            return false;
        }
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
    }
    return true;
}

// ------------------------------------------------------------------ macros

struct Macro
{
    std::vector<std::string> params;
    std::vector<std::string> defaults; // empty with no default
    std::vector<bool> hasDefault;
    std::vector<Line> body; // indents relative to the body's first line
    std::string where;
};

using Macros = std::map<std::string, Macro>;

inline void Substitute(std::string& text, const std::map<std::string, std::string>& values)
{
    // $name or ${name}; the longest parameter name that matches wins.
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text[i] != '$')
        {
            out += text[i++];
            continue;
        }
        bool braced = i + 1 < text.size() && text[i + 1] == '{';
        std::size_t start = i + (braced ? 2 : 1);
        std::size_t end = start;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const std::string name = text.substr(start, end - start);
        auto it = values.find(name);
        if (it == values.end() || (braced && (end >= text.size() || text[end] != '}')))
        {
            out += text[i++];
            continue;
        }
        out += it->second;
        i = end + (braced ? 1 : 0);
    }
    text = std::move(out);
}

// Collects `def` blocks out of lines (they end where the indent falls back
// to the def's own) and returns the other lines.
inline bool CollectMacros(const std::vector<Line>& lines, Macros& macros, std::vector<Line>& rest, std::string& error)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        if (line.tokens[0].text != "def")
        {
            rest.push_back(line);
            continue;
        }
        if (line.tokens.size() < 2)
        {
            error = line.where + ": def needs a name";
            return false;
        }
        const std::string name = line.tokens[1].text;
        if (macros.count(name))
        {
            error = line.where + ": def " + name + " given twice (first at " + macros[name].where + ")";
            return false;
        }
        Macro macro;
        macro.where = line.where;
        for (std::size_t t = 2; t < line.tokens.size(); ++t)
        {
            const std::string& p = line.tokens[t].text;
            const std::size_t eq = p.find('=');
            macro.params.push_back(p.substr(0, eq));
            macro.hasDefault.push_back(eq != std::string::npos);
            macro.defaults.push_back(eq == std::string::npos ? std::string() : p.substr(eq + 1));
        }
        std::size_t j = i + 1;
        int base = -1;
        while (j < lines.size() && lines[j].indent > line.indent)
        {
            if (base < 0)
                base = lines[j].indent;
            if (lines[j].indent < base)
            {
                error = lines[j].where + ": indent falls below the def body's first line";
                return false;
            }
            Line body = lines[j];
            body.indent -= base;
            macro.body.push_back(std::move(body));
            ++j;
        }
        macros[name] = std::move(macro);
        i = j - 1;
    }
    return true;
}

// Replaces every `use NAME args...` by the macro's body, indented at the
// use line, its $parameters replaced inside each token.
inline bool Expand(const std::vector<Line>& lines, const Macros& macros, std::vector<Line>& out, std::string& error,
                   int depth = 0)
{
    if (depth > 32)
    {
        error = "macros nest deeper than 32 (a def that uses itself?)";
        return false;
    }
    for (const Line& line : lines)
    {
        if (line.tokens[0].text != "use")
        {
            out.push_back(line);
            continue;
        }
        if (line.tokens.size() < 2)
        {
            error = line.where + ": use needs a def name";
            return false;
        }
        auto it = macros.find(line.tokens[1].text);
        if (it == macros.end())
        {
            error = line.where + ": no def named " + line.tokens[1].text;
            return false;
        }
        const Macro& macro = it->second;
        std::map<std::string, std::string> values;
        std::size_t positional = 0;
        for (std::size_t t = 2; t < line.tokens.size(); ++t)
        {
            const Token& arg = line.tokens[t];
            const std::size_t eq = arg.text.find('=');
            if (!arg.quoted && eq != std::string::npos && eq > 0)
            {
                const std::string key = arg.text.substr(0, eq);
                if (std::find(macro.params.begin(), macro.params.end(), key) != macro.params.end())
                {
                    values[key] = arg.text.substr(eq + 1);
                    continue;
                }
            }
            if (positional >= macro.params.size())
            {
                error = line.where + ": too many arguments for " + line.tokens[1].text;
                return false;
            }
            values[macro.params[positional++]] = arg.text;
        }
        for (std::size_t p = 0; p < macro.params.size(); ++p)
        {
            if (values.count(macro.params[p]))
                continue;
            if (!macro.hasDefault[p])
            {
                error = line.where + ": " + line.tokens[1].text + " needs its argument " + macro.params[p];
                return false;
            }
            values[macro.params[p]] = macro.defaults[p];
        }
        std::vector<Line> body;
        for (Line b : macro.body)
        {
            b.indent += line.indent;
            b.where = line.where + " (" + b.where + ")";
            for (Token& token : b.tokens)
                Substitute(token.text, values);
            body.push_back(std::move(b));
        }
        if (!Expand(body, macros, out, error, depth + 1))
            return false;
    }
    return true;
}

// ------------------------------------------------------------------ model

struct Assignment
{
    std::string key;
    std::string value;
    bool quoted = false;
    std::string where;
};

struct SubElement
{
    std::string name;
    std::vector<Assignment> values;
};

struct ComponentDef
{
    std::string type;
    std::vector<Assignment> values;
    std::vector<SubElement> subs;
    std::string where;
};

struct ScriptDef
{
    std::string name;
    std::vector<Assignment> values;
    std::string where;
};

struct Vec
{
    double v[3] = {0, 0, 0};
};

struct EntityDef
{
    std::string name;
    std::vector<std::string> tags;
    std::string archetypeId;
    std::vector<ComponentDef> components;
    std::vector<ScriptDef> scripts;
    std::vector<std::unique_ptr<EntityDef>> children;
    EntityDef* parent = nullptr;
    int id = 0;
    std::string where;
    // World placement the tool knows, for `at`/`size` of children.
    Vec worldPos, worldScale{{1, 1, 1}};
    bool rotated = false;
};

struct SceneDef
{
    std::string name;
    std::vector<std::unique_ptr<EntityDef>> roots;
};

struct LevelDef
{
    std::string name;
    std::vector<SceneDef> scenes;
    std::string where;
};

struct ArchetypeDef
{
    std::string name;
    std::unique_ptr<EntityDef> root;
    std::string where;
};

// ------------------------------------------------------------------ numbers

inline bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// A computed number as the files hold it: at most six decimals, no
// trailing zeros, never "-0".
inline std::string FormatNumber(double value)
{
    if (std::fabs(value) < 5e-7)
        value = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

inline std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text)
    {
        if (c == ',')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    parts.push_back(part);
    return parts;
}

inline bool ParseVec(const Assignment& a, int count, Vec& out, std::string& error)
{
    const std::vector<std::string> parts = SplitCommas(a.value);
    if (static_cast<int>(parts.size()) != count)
    {
        error = a.where + ": " + a.key + " needs " + std::to_string(count) + " numbers";
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!ParseNumber(parts[static_cast<std::size_t>(i)], out.v[i]))
        {
            error = a.where + ": " + a.key + ": \"" + parts[static_cast<std::size_t>(i)] + "\" is no number";
            return false;
        }
    return true;
}

// ------------------------------------------------------------------ parse

struct Program
{
    std::vector<LevelDef> levels;
    std::vector<ArchetypeDef> archetypes;
};

inline bool IsElementName(const std::string& name)
{
    if (name.empty())
        return false;
    auto start = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    auto rest = [&](unsigned char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    if (!start(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return rest(static_cast<unsigned char>(c)); });
}

inline bool ReadAssignments(const Line& line, std::size_t first, std::vector<Assignment>& out, std::string& error)
{
    for (std::size_t t = first; t < line.tokens.size(); ++t)
    {
        const Token& token = line.tokens[t];
        const std::size_t eq = token.text.find('=');
        if (eq == std::string::npos || eq == 0)
        {
            error = line.where + ": expected name=value, found \"" + token.text + "\"";
            return false;
        }
        Assignment a;
        a.key = token.text.substr(0, eq);
        a.value = token.text.substr(eq + 1);
        a.quoted = token.quoted;
        a.where = line.where;
        if (!IsElementName(a.key))
        {
            error = line.where + ": \"" + a.key + "\" cannot be a variable name";
            return false;
        }
        for (const Assignment& b : out)
            if (b.key == a.key)
            {
                error = line.where + ": " + a.key + " set twice";
                return false;
            }
        out.push_back(std::move(a));
    }
    return true;
}

class Parser
{
public:
    Parser(Program& program, std::string& error) : program(program), error(error) {}

    bool Run(const std::vector<Line>& lines)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const Line& line = lines[i];
            const std::string& word = line.tokens[0].text;
            if (word == "level" || word == "scene" || word == "archetype")
            {
                if (line.indent != 0 || line.tokens.size() != 2)
                {
                    error = line.where + ": expected `" + word + " <name>` at the line start";
                    return false;
                }
                if (!Header(line, word, line.tokens[1].text))
                    return false;
                continue;
            }
            if (word == "import")
                continue; // read by the caller
            if (!Body(line))
                return false;
        }
        return true;
    }

private:
    bool Header(const Line& line, const std::string& word, const std::string& name)
    {
        stack.clear();
        component = nullptr;
        if (word == "level")
        {
            for (const LevelDef& l : program.levels)
                if (l.name == name)
                {
                    error = line.where + ": level " + name + " given twice";
                    return false;
                }
            program.levels.push_back(LevelDef{name, {}, line.where});
            scene = nullptr;
            archetype = nullptr;
            return true;
        }
        if (word == "scene")
        {
            if (program.levels.empty() || archetype)
            {
                error = line.where + ": scene outside a level";
                return false;
            }
            LevelDef& level = program.levels.back();
            for (const SceneDef& s : level.scenes)
                if (s.name == name)
                {
                    error = line.where + ": scene " + name + " given twice";
                    return false;
                }
            if (!IsElementName(name))
            {
                error = line.where + ": scene name \"" + name + "\" cannot be an element name";
                return false;
            }
            level.scenes.push_back(SceneDef{name, {}});
            scene = &level.scenes.back();
            return true;
        }
        for (const ArchetypeDef& a : program.archetypes)
            if (a.name == name)
            {
                error = line.where + ": archetype " + name + " given twice";
                return false;
            }
        if (!IsElementName(name))
        {
            error = line.where + ": archetype name \"" + name + "\" cannot be an element name";
            return false;
        }
        program.archetypes.push_back(ArchetypeDef{name, nullptr, line.where});
        archetype = &program.archetypes.back();
        scene = nullptr;
        return true;
    }

    bool Body(const Line& line)
    {
        const std::string& word = line.tokens[0].text;
        if (word == "entity")
            return Entity(line);
        // Everything else belongs to the innermost entity opened above
        // at a smaller indent.
        while (!stack.empty() && stack.back().indent >= line.indent)
            stack.pop_back();
        if (stack.empty())
        {
            error = line.where + ": \"" + word + "\" outside an entity";
            return false;
        }
        EntityDef& entity = *stack.back().entity;
        if (word == "script")
        {
            if (line.tokens.size() < 2)
            {
                error = line.where + ": script needs a class name";
                return false;
            }
            ScriptDef s;
            s.name = line.tokens[1].text;
            s.where = line.where;
            for (const ScriptDef& other : entity.scripts)
                if (other.name == s.name)
                {
                    error = line.where + ": script " + s.name + " given twice on " + entity.name;
                    return false;
                }
            if (!ReadAssignments(line, 2, s.values, error))
                return false;
            entity.scripts.push_back(std::move(s));
            component = nullptr;
            return true;
        }
        if (word[0] == '+')
        {
            if (!component || line.indent <= componentIndent)
            {
                error = line.where + ": a +element belongs under a component line";
                return false;
            }
            SubElement sub;
            sub.name = word.substr(1);
            if (!IsElementName(sub.name))
            {
                error = line.where + ": \"" + sub.name + "\" cannot be an element name";
                return false;
            }
            if (!ReadAssignments(line, 1, sub.values, error))
                return false;
            component->subs.push_back(std::move(sub));
            return true;
        }
        if (!IsElementName(word) || word == "ScriptComponent" || word == "HierarchyComponent")
        {
            error = line.where + ": \"" + word +
                    "\" is no component line (scripts go on `script` lines; the "
                    "hierarchy follows the nesting)";
            return false;
        }
        for (const ComponentDef& c : entity.components)
            if (c.type == word)
            {
                error = line.where + ": " + word + " given twice on " + entity.name;
                return false;
            }
        ComponentDef c;
        c.type = word;
        c.where = line.where;
        if (!ReadAssignments(line, 1, c.values, error))
            return false;
        entity.components.push_back(std::move(c));
        component = &entity.components.back();
        componentIndent = line.indent;
        return true;
    }

    bool Entity(const Line& line)
    {
        if (line.tokens.size() < 2)
        {
            error = line.where + ": entity needs a name (\"\" for none)";
            return false;
        }
        while (!stack.empty() && stack.back().indent >= line.indent)
            stack.pop_back();
        component = nullptr;
        auto entity = std::make_unique<EntityDef>();
        entity->name = line.tokens[1].text;
        entity->where = line.where;
        for (std::size_t t = 2; t < line.tokens.size(); ++t)
        {
            const std::string& text = line.tokens[t].text;
            if (text.rfind("tags=", 0) == 0)
            {
                for (const std::string& tag : SplitCommas(text.substr(5)))
                    if (!tag.empty())
                        entity->tags.push_back(tag);
            }
            else if (text.rfind("archetype=", 0) == 0)
                entity->archetypeId = text.substr(10);
            else
            {
                error = line.where + ": expected tags=A,B or archetype=Name, found \"" + text + "\"";
                return false;
            }
        }
        EntityDef* raw = entity.get();
        if (!stack.empty())
        {
            entity->parent = stack.back().entity;
            stack.back().entity->children.push_back(std::move(entity));
        }
        else if (scene)
        {
            if (line.indent != 0)
            {
                error = line.where + ": a top-level entity starts at the line start";
                return false;
            }
            scene->roots.push_back(std::move(entity));
        }
        else if (archetype)
        {
            if (archetype->root || line.indent != 0)
            {
                error = line.where + ": an archetype holds one top-level entity";
                return false;
            }
            archetype->root = std::move(entity);
        }
        else
        {
            error = line.where + ": entity outside a scene or archetype";
            return false;
        }
        stack.push_back({line.indent, raw});
        return true;
    }

    struct Open
    {
        int indent;
        EntityDef* entity;
    };
    Program& program;
    std::string& error;
    SceneDef* scene = nullptr;
    ArchetypeDef* archetype = nullptr;
    std::vector<Open> stack;
    ComponentDef* component = nullptr;
    int componentIndent = 0;
};

// ------------------------------------------------------------------ XML out

inline std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

struct Node
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Node> children;

    Node& Add(const std::string& childName)
    {
        children.push_back(Node{childName, {}, {}});
        return children.back();
    }
    Node& Attr(const std::string& key, const std::string& value)
    {
        attributes.emplace_back(key, value);
        return *this;
    }
};

inline void Print(const Node& node, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth), '\t');
    out += "<" + node.name;
    for (const auto& [key, value] : node.attributes)
        out += " " + key + "=\"" + Escape(value) + "\"";
    if (node.children.empty())
    {
        out += " />\n";
        return;
    }
    out += ">\n";
    for (const Node& child : node.children)
        Print(child, depth + 1, out);
    out.append(static_cast<std::size_t>(depth), '\t');
    out += "</" + node.name + ">\n";
}

inline std::string Document(const Node& root, const std::string& source)
{
    std::string out = "<?xml version=\"1.0\"?>\n<!-- Generated by hw_levels_gen from tools/levels/sources/" + source +
                      "; edit the source, not this file. -->\n";
    Print(root, 0, out);
    return out;
}

// ------------------------------------------------------------------ build

class Builder
{
public:
    explicit Builder(std::string& error) : error(error) {}

    // Numbers the entities of one file depth first from 1 and records
    // names for @references.
    bool Number(EntityDef& e, int& next)
    {
        e.id = next++;
        if (!e.name.empty())
        {
            if (names.count(e.name))
                names[e.name] = -1; // ambiguous: a reference to it is refused
            else
                names[e.name] = e.id;
        }
        for (auto& child : e.children)
            if (!Number(*child, next))
                return false;
        return true;
    }

    // The value of one variable as an element under parent.
    bool Variable(Node& parent, const Assignment& a)
    {
        Node& node = parent.Add(a.key);
        if (!a.quoted && !a.value.empty() && a.value[0] == '@')
        {
            const std::string target = a.value.substr(1);
            auto it = names.find(target);
            if (it == names.end())
            {
                error = a.where + ": " + a.key + " names no entity \"" + target + "\" of this file";
                return false;
            }
            if (it->second < 0)
            {
                error = a.where + ": " + a.key + " names \"" + target + "\", which several entities of this file bear";
                return false;
            }
            node.Attr(a.key, std::to_string(it->second));
            return true;
        }
        if (!a.quoted && a.value.find(',') != std::string::npos)
        {
            const std::vector<std::string> parts = SplitCommas(a.value);
            if (parts.size() > 4)
            {
                error = a.where + ": " + a.key + " has more than four parts (quote a string with commas)";
                return false;
            }
            static const char* const axes[] = {"x", "y", "z", "w"};
            for (std::size_t i = 0; i < parts.size(); ++i)
            {
                double unused;
                if (!ParseNumber(parts[i], unused))
                {
                    error = a.where + ": " + a.key + ": \"" + parts[i] + "\" is no number (quote a string with commas)";
                    return false;
                }
                node.Attr(axes[i], parts[i]);
            }
            return true;
        }
        node.Attr(a.key, a.value);
        return true;
    }

    bool Transform(EntityDef& e, const ComponentDef* def, Node& out)
    {
        const bool child = e.parent != nullptr;
        bool localGiven = false;
        Vec pos, scale{{1, 1, 1}};
        bool posGiven = false, scaleGiven = false;
        if (def)
            for (const Assignment& a : def->values)
            {
                std::string key = a.key;
                if (key == "local_")
                    localGiven = true;
                if (key == "at" || key == "size")
                {
                    // World placement of a child, turned into parent-relative values.
                    if (!child)
                    {
                        error = a.where + ": " + key + " is for children; a top-level entity takes pos/scale";
                        return false;
                    }
                    if (e.parent->rotated)
                    {
                        error = a.where + ": " + key + " under a rotated parent; give lpos/lscale instead";
                        return false;
                    }
                    Vec v;
                    const int n = static_cast<int>(SplitCommas(a.value).size());
                    if (n != 2 && n != 3)
                    {
                        error = a.where + ": " + key + " needs 2 or 3 numbers";
                        return false;
                    }
                    if (!ParseVec(a, n, v, error))
                        return false;
                    if (n == 2)
                        v.v[2] = key == "size" ? e.parent->worldScale.v[2] : e.parent->worldPos.v[2];
                    const Vec& pp = e.parent->worldPos;
                    const Vec& ps = e.parent->worldScale;
                    Vec local;
                    for (int i = 0; i < 3; ++i)
                    {
                        if (ps.v[i] == 0.0)
                        {
                            error = a.where + ": " + key + " under a parent scaled 0";
                            return false;
                        }
                        local.v[i] = key == "at" ? (v.v[i] - pp.v[i]) / ps.v[i] : v.v[i] / ps.v[i];
                    }
                    Node& n3 = out.Add(key == "at" ? "ltrans_" : "lsca_");
                    n3.Attr("x", FormatNumber(local.v[0]))
                        .Attr("y", FormatNumber(local.v[1]))
                        .Attr("z", FormatNumber(local.v[2]));
                    if (key == "at")
                        pos = v, posGiven = true;
                    else
                        scale = v, scaleGiven = true;
                    continue;
                }
                // pos/rot/scale: world for a top-level entity, parent-relative for a child.
                if (key == "pos")
                    key = child ? "ltrans_" : "trans_";
                else if (key == "rot")
                    key = child ? "lrot_" : "rot_";
                else if (key == "scale")
                    key = child ? "lsca_" : "sca_";
                Assignment renamed = a;
                renamed.key = key;
                if (key == "trans_" || key == "ltrans_" || key == "sca_" || key == "lsca_" || key == "rot_" ||
                    key == "lrot_")
                {
                    Vec v;
                    if (!ParseVec(a, 3, v, error))
                        return false;
                    const bool own = child == (key[0] == 'l');
                    if (own && (key == "trans_" || key == "ltrans_"))
                        pos = v, posGiven = true;
                    if (own && (key == "sca_" || key == "lsca_"))
                        scale = v, scaleGiven = true;
                    if (own && (key == "rot_" || key == "lrot_") && (v.v[0] != 0 || v.v[1] != 0 || v.v[2] != 0))
                        e.rotated = true;
                    if (child && own && key == "ltrans_")
                    {
                        for (int i = 0; i < 3; ++i)
                            pos.v[i] = e.parent->worldPos.v[i] + v.v[i] * e.parent->worldScale.v[i];
                    }
                    if (child && own && key == "lsca_")
                        for (int i = 0; i < 3; ++i)
                            scale.v[i] = v.v[i] * e.parent->worldScale.v[i];
                }
                if (!Variable(out, renamed))
                    return false;
            }
        if (child && !localGiven)
            out.children.insert(out.children.begin(), Node{"local_", {{"local_", "1"}}, {}});
        if (child)
        {
            e.worldPos = posGiven ? pos : e.parent->worldPos;
            e.worldScale = scaleGiven ? scale : e.parent->worldScale;
            if (e.parent->rotated)
                e.rotated = true;
        }
        else
        {
            e.worldPos = pos;
            e.worldScale = scale;
        }
        return true;
    }

    bool Components(EntityDef& e, Node& list)
    {
        const ComponentDef* transform = nullptr;
        for (const ComponentDef& c : e.components)
            if (c.type == "Transform")
                transform = &c;
        Node& t = list.Add("Transform");
        if (!Transform(e, transform, t))
            return false;
        if (e.parent || !e.children.empty())
        {
            Node& h = list.Add("HierarchyComponent");
            h.Add("ParentID").Attr("ParentID", std::to_string(e.parent ? e.parent->id : 0));
            Node& c = h.Add("ChildrenList").Attr("Count", std::to_string(e.children.size()));
            for (std::size_t i = 0; i < e.children.size(); ++i)
                c.Add("C" + std::to_string(i)).Attr("ChildID", std::to_string(e.children[i]->id));
        }
        for (const ComponentDef& c : e.components)
        {
            if (&c == transform)
                continue;
            Node& node = list.Add(c.type);
            for (const Assignment& a : c.values)
            {
                if (a.key.rfind("attr:", 0) == 0)
                {
                    // An attribute of the component's own element (the sound component's listener).
                    node.Attr(a.key.substr(5), a.value);
                    continue;
                }
                if (!Variable(node, a))
                    return false;
            }
            for (const SubElement& s : c.subs)
            {
                Node& sub = node.Add(s.name);
                for (const Assignment& a : s.values)
                    if (!Variable(sub, a))
                        return false;
            }
        }
        if (!e.scripts.empty())
        {
            Node& sc = list.Add("ScriptComponent");
            for (const ScriptDef& s : e.scripts)
            {
                Node& node = sc.Add(s.name);
                for (const Assignment& a : s.values)
                    if (!Variable(node, a))
                        return false;
            }
        }
        return true;
    }

    bool Tags(const EntityDef& e, Node& entity)
    {
        Node& tags = entity.Add("Tags");
        for (const std::string& tag : e.tags)
            tags.Add("Tag").Attr("Value", tag);
        return true;
    }

    // A scene's entities, parents before their children, each one element.
    bool SceneEntity(EntityDef& e, Node& scene)
    {
        Node& node = scene.Add("Entity");
        node.Attr("EntityID", std::to_string(e.id)).Attr("Name", e.name).Attr("ArchetypeID", e.archetypeId);
        Tags(e, node);
        if (!Components(e, node.Add("ComponentList")))
            return false;
        for (auto& child : e.children)
            if (!SceneEntity(*child, scene))
                return false;
        return true;
    }

    // An archetype's entity with its children nested in ChildrenEntities.
    bool ArchetypeEntity(EntityDef& e, Node& parent, const std::string& archetype, bool root)
    {
        Node& node = parent.Add(root ? archetype : (IsElementName(e.name) ? e.name : std::string("Entity")));
        node.Attr("EntityID", std::to_string(e.id))
            .Attr("Name", root ? archetype : e.name)
            .Attr("ArchetypeID", archetype);
        Tags(e, node);
        if (!Components(e, node.Add("ComponentList")))
            return false;
        if (!e.children.empty())
        {
            Node& children = node.Add("ChildrenEntities");
            for (auto& child : e.children)
                if (!ArchetypeEntity(*child, children, archetype, false))
                    return false;
        }
        return true;
    }

    std::map<std::string, int> names;
    std::string& error;
};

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
