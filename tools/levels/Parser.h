/*
 * Builds the definitions in one pass over the expanded lines, with indentation deciding what
 * belongs to what. Parser::Run sends level, scene and archetype lines to Header, which chooses
 * where top-level entities go, and other lines except imports to Body, which hands entity lines on
 * to Entity. A stack of open entities links the calls: a line belongs to the nearest entity above
 * it with a smaller indent. ReadAssignments splits the name=value tokens for components, scripts
 * and sub-elements. The first error stops the run and leaves the Program partly filled, so its
 * content counts only when Run returns true.
 */
#pragma once
// Reads expanded source lines into levels, scenes, archetypes and their
// entities, components and scripts.
#include "Lines.h"

namespace LevelGen
{
// ------------------------------------------------------------------ model

struct Assignment
{
    std::string key;
    std::string value;
    // Copied from the token, so it is set even when only part of the token stood in quotes.
    bool quoted = false;
    std::string where;
};

// Filled from a `+name key=value` line below a component line.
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

// Owns its children through unique_ptr, so an entity keeps its address while the vectors around it
// grow. The parser's stack and the parent pointers rely on that.
struct EntityDef
{
    std::string name;
    std::vector<std::string> tags;
    std::string archetypeId;
    std::vector<ComponentDef> components;
    std::vector<ScriptDef> scripts;
    std::vector<std::unique_ptr<EntityDef>> children;
    // Does not own; null for a top-level entity.
    EntityDef* parent = nullptr;
    // The parser leaves this at 0.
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
    // Null until the archetype's entity line is read; Generate refuses an archetype where it still
    // is.
    std::unique_ptr<EntityDef> root;
    std::string where;
};

// ------------------------------------------------------------------ numbers

inline bool ParseNumber(const std::string& text, double& value)
{
    // Without this test an empty text would pass as 0, because strtod stops at once on the
    // terminating zero.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: 1.5 and 1e3 pass, 1.5m stops at the m and fails.
    return end && *end == '\0';
}

// A computed number as the files hold it: at most six decimals, no
// trailing zeros, never "-0".
inline std::string FormatNumber(double value)
{
    // Values that would round to zero at six decimals become a plain zero, which also drops their
    // sign.
    if (std::fabs(value) < 5e-7)
        value = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string s = buffer;
    // 2.5 prints as 2.500000 and ends as 2.5. For 10 the zeros go only as far as the point, which
    // is removed next, so the result is 10 and not 1.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

// Keeps empty parts and returns at least one: "1,,2" gives three parts and "" gives one empty
// part. ParseVec therefore reports a missing number, while the tag reader skips empty parts
// itself.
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

// count must be at most 3, the size of Vec. On failure out may already hold the leading numbers,
// so use it only after true.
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

// Accepts names that can stand as an XML element: Point-2 passes, 2nd and the empty name do not.
// Bytes from 0x80 up are let through unchecked, so UTF-8 letters work.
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

// Reads tokens from index first on: component and +element lines pass 1, script lines pass 2 to
// skip the class name. out should start empty, since keys already in it count as duplicates.
inline bool ReadAssignments(const Line& line, std::size_t first, std::vector<Assignment>& out, std::string& error)
{
    for (std::size_t t = first; t < line.tokens.size(); ++t)
    {
        const Token& token = line.tokens[t];
        // Splits at the first = only, so a=b=c gives key a and value b=c. An empty value is
        // allowed, an empty key is not.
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
    // Keeps references to both arguments, so they must outlive the parser.
    Parser(Program& program, std::string& error) : program(program), error(error) {}

    bool Run(const std::vector<Line>& lines)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const Line& line = lines[i];
            const std::string& word = line.tokens[0].text;
            if (word == "level" || word == "scene" || word == "archetype")
            {
                // Macro bodies take the indent of their use line, so a header that comes from a
                // macro needs its use at indent 0 as well.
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
    // Opens a new container and closes whatever was open. At most one of scene and archetype is
    // set afterwards: level clears both, scene requires archetype to be null, and archetype clears
    // scene.
    bool Header(const Line& line, const std::string& word, const std::string& name)
    {
        // Drops the open entities, so the next entity line cannot become a child of one in the
        // previous container.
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
            // An archetype closes the level before it; a new level line is needed before more
            // scenes.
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
            // Generate writes each scene name as an element of the level file.
            if (!IsElementName(name))
            {
                error = line.where + ": scene name \"" + name + "\" cannot be an element name";
                return false;
            }
            level.scenes.push_back(SceneDef{name, {}});
            // Points into the vector, which may move its elements when it grows. That is fine
            // because each push to scenes resets this pointer and each new level clears it.
            scene = &level.scenes.back();
            return true;
        }
        // Covers one source file; Generate catches the same archetype in two files by its output
        // path.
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
        // Popping at an equal indent matters: with an entity at 0 and its child at 2, a component
        // line at 2 closes the child and goes to the outer entity.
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
            // Ends the open component, so a +element line below a script is refused rather than
            // added to the component before it.
            component = nullptr;
            return true;
        }
        // Indexing is valid even when the word is empty: it yields the terminating zero, and the
        // name check further down rejects the line.
        if (word[0] == '+')
        {
            // The +element must be indented deeper than its component: for a component at 2 it
            // needs at least 3.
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
        // These two types have their own syntax, so a plain component line for them is an error.
        if (!IsElementName(word) || word == "ScriptComponent" || word == "HierarchyComponent")
        {
            error = line.where + ": \"" + word +
                    "\" is no component line (scripts go on `script` lines; the "
                    "hierarchy follows the nesting)";
            return false;
        }
        // An entity holds one component of each type, so settings cannot be spread over two lines.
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
        // Valid until this entity gets another component, at which point it is set again.
        component = &entity.components.back();
        componentIndent = line.indent;
        return true;
    }

    // Creates the entity, closes those at the same or a deeper indent, and hangs it under the one
    // left on top of the stack. With none left it becomes a top-level entity of the open scene or
    // archetype.
    bool Entity(const Line& line)
    {
        if (line.tokens.size() < 2)
        {
            error = line.where + ": entity needs a name (\"\" for none)";
            return false;
        }
        while (!stack.empty() && stack.back().indent >= line.indent)
            stack.pop_back();
        // A +element after this line must not reach a component of the previous entity.
        component = nullptr;
        auto entity = std::make_unique<EntityDef>();
        entity->name = line.tokens[1].text;
        entity->where = line.where;
        for (std::size_t t = 2; t < line.tokens.size(); ++t)
        {
            const std::string& text = line.tokens[t].text;
            // rfind with position 0 tests for a prefix only. A repeated tags= adds to the list,
            // while a repeated archetype= replaces the earlier one.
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
        // Taken before the unique_ptr is moved away, because the stack needs the address
        // afterwards.
        EntityDef* raw = entity.get();
        if (!stack.empty())
        {
            entity->parent = stack.back().entity;
            stack.back().entity->children.push_back(std::move(entity));
        }
        else if (scene)
        {
            // The stack is empty here, so an indented entity would have no parent to belong to.
            if (line.indent != 0)
            {
                error = line.where + ": a top-level entity starts at the line start";
                return false;
            }
            scene->roots.push_back(std::move(entity));
        }
        else if (archetype)
        {
            // One check covers both a second top-level entity and an indented first one.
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
        // Indents on the stack rise strictly from bottom to top, since equal and deeper ones were
        // popped first. Both popping loops depend on this order.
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
    // The component that +element lines add to; null after a header, entity or script line.
    ComponentDef* component = nullptr;
    // Has a meaning only while component is set.
    int componentIndent = 0;
};
} // namespace LevelGen
