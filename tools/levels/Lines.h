/*
 * Turns source text into a flat list of indented token lines and expands macros in it. ReadLines
 * tokenizes one file, CollectMacros moves its def blocks into a shared Macros map, and Expand then
 * replaces each use line by the stored body. The map has to hold the defs of all imported files
 * before Expand runs, since an unknown name is an error there. Nesting is never built as a tree
 * here: it stays in each line's indent, which the steps shift but otherwise keep. Each step
 * returns false with a message in error when it fails.
 */
#pragma once
// The level language's source lines: tokens, lines with their place in the
// file, and the def/use blocks expanded in place (tools/levels/README.md).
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
    // Held without its quotes and escaping backslashes: key="two words" becomes key=two words.
    std::string text;
    bool quoted = false; // a quoted value is a string, never split into a vector
};

struct Line
{
    int indent = 0;
    // ReadLines drops lines without tokens, so later code reads tokens[0] unchecked.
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
        // Tested only where a token would begin, so a#b stays one token with the # in it.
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
                    // A backslash makes the next character literal, so \" puts a quote into the
                    // value instead of closing it.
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
                // The token goes on after the closing quote: a"b c"d is the single token ab cd.
                continue;
            }
            token.text += text[i++];
        }
        // A lone "" still yields a token, with empty text; that is how an entity without a name is
        // written.
        out.push_back(std::move(token));
    }
    return true;
}

// Appends the lines of one file that hold tokens. Blank and comment lines are dropped but still
// counted, so where gives the real line number.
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
        // Indents are compared as counts of spaces, and a tab has no fixed width to count.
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
    // params, defaults and hasDefault run in parallel, one entry for each parameter. hasDefault
    // tells `a=`, whose default is empty, from `a`, which must be given.
    std::vector<std::string> params;
    std::vector<std::string> defaults; // empty with no default
    std::vector<bool> hasDefault;
    std::vector<Line> body; // indents relative to the body's first line
    std::string where;
};

using Macros = std::map<std::string, Macro>;

// Works in one pass: inserted text is not scanned again, so a $ inside an argument cannot start
// another replacement.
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
        // Takes the whole run of name characters. With only w known, $wide is looked up as wide
        // and stays as written, while ${w}ide is replaced.
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const std::string name = text.substr(start, end - start);
        auto it = values.find(name);
        // An unknown name or a missing } copies just the $ and moves on, so the rest comes out as
        // plain text.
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
        // The map is shared by a file and its imports, so a name must be unique across all of
        // them.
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
            // Without an = sign, eq is npos and substr returns the whole token as the name.
            macro.params.push_back(p.substr(0, eq));
            macro.hasDefault.push_back(eq != std::string::npos);
            macro.defaults.push_back(eq == std::string::npos ? std::string() : p.substr(eq + 1));
        }
        std::size_t j = i + 1;
        // The first body line sets the base, -1 until then. With lines at 4, 6 and 4 the stored
        // indents are 0, 2 and 0; a later line at 3 would turn negative and is refused.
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
        // The loop's ++i then lands on j, the first line after the body.
        i = j - 1;
    }
    return true;
}

// Replaces every `use NAME args...` by the macro's body, indented at the
// use line, its $parameters replaced inside each token.
inline bool Expand(const std::vector<Line>& lines, const Macros& macros, std::vector<Line>& out, std::string& error,
                   int depth = 0)
{
    // Each level of use inside a def adds one to depth, so a def that uses itself ends here
    // instead of exhausting the stack.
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
        // Counts positional arguments only; named ones do not advance it.
        std::size_t positional = 0;
        for (std::size_t t = 2; t < line.tokens.size(); ++t)
        {
            const Token& arg = line.tokens[t];
            const std::size_t eq = arg.text.find('=');
            // An argument counts as named only if the part before = is a parameter. Otherwise,
            // such as tags=A for a def without a tags parameter, it is passed whole by position.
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
        // Runs after all arguments are read, so defaults fill only what the use line left out.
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
            // A body line stored at 2 and used at indent 4 lands at 6, so the body nests where the
            // use line stood.
            b.indent += line.indent;
            // Names both places, as in a.lvl:9 (a.lvl:2): the use line first, then the line in the
            // def.
            b.where = line.where + " (" + b.where + ")";
            // Replacement happens inside finished tokens, so a value with spaces stays in one
            // token and cannot add new ones.
            for (Token& token : b.tokens)
                Substitute(token.text, values);
            body.push_back(std::move(b));
        }
        // The body may hold use lines of its own, whose arguments have just been filled in.
        // Appending to the same out keeps the lines in source order.
        if (!Expand(body, macros, out, error, depth + 1))
            return false;
    }
    return true;
}
} // namespace LevelGen
