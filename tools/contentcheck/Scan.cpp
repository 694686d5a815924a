// Finds the literal names in calls of the game's C++ sources: a small
// tokenizer (comments, preprocessor lines and character literals dropped),
// then the call forms of Calls.txt over the tokens.
#include <cctype>
#include <map>
#include <set>

#include "ContentCheck.h"

namespace contentcheck
{
namespace
{
// A piece of source text with the line it starts on. Other stands for numbers and character
// literals: no rule reads them, but they must keep their place, or F(3) would look like a call
// without arguments.
struct Token
{
    enum class Type
    {
        Identifier,
        String,
        Punct,
        Other
    };
    Type type;
    std::string text;
    int line;
};

// Each branch consumes one piece of text and continues, so their order matters: comments come
// before plain punctuation, and raw strings before identifiers. Unterminated text ends at the end
// of the input at the latest.
std::vector<Token> Tokenize(const std::string& s)
{
    std::vector<Token> out;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Counts the line breaks in a range that is skipped in one jump, as block comments and raw
    // strings are, so that later tokens keep the right line.
    auto newlines = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            line += s[k] == '\n';
    };
    while (i < n)
    {
        const char c = s[i];
        if (c == '\n')
        {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        if (c == '#' && lineStart)
        {
            // A preprocessor line, with its continuations.
            while (i < n && s[i] != '\n')
            {
                // A backslash before the line break continues the directive. Both characters are
                // passed here and the line is counted, since the main loop never sees this break.
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n')
                {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        // From here on something other than blanks has been seen on the line, so a later '#' no
        // longer starts a directive.
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/')
        {
            // Stops on the line break without consuming it; the main loop then counts the line and
            // sets lineStart again.
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*')
        {
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            newlines(i, stop);
            i = stop;
            continue;
        }
        // Must come before the identifier branch, which would take the R as a name and leave the
        // rest to be read as an ordinary string, with escapes and an end at the first quote.
        if (c == 'R' && i + 1 < n && s[i + 1] == '"')
        {
            // Raw string: R"delim( ... )delim"
            const std::size_t open = s.find('(', i + 2);
            if (open != std::string::npos)
            {
                // The closing mark repeats the delimiter: for R"x(a)b)x" it is )x" and the text is
                // a)b, so a lone ')' inside does not end the string.
                const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
                const std::size_t end = s.find(close, open + 1);
                const std::size_t stop = end == std::string::npos ? n : end + close.size();
                out.push_back(
                    {Token::Type::String, s.substr(open + 1, (end == std::string::npos ? n : end) - open - 1), line});
                // Counted after the token is stored, so a string over several lines carries the
                // line on which it begins.
                newlines(i, stop);
                i = stop;
                continue;
            }
        }
        if (c == '"')
        {
            std::string text;
            const int at = line;
            ++i;
            while (i < n && s[i] != '"' && s[i] != '\n')
            {
                if (s[i] == '\\' && i + 1 < n)
                {
                    // An escaped quote adds the quote and does not end the string. \n becomes a
                    // real line break; for other escapes the character after the backslash is kept
                    // as it stands.
                    text += s[i + 1] == 'n' ? '\n' : s[i + 1];
                    i += 2;
                    continue;
                }
                text += s[i++];
            }
            ++i;
            out.push_back({Token::Type::String, text, at});
            continue;
        }
        if (c == '\'')
        {
            // The content is skipped so that a quote in a character literal, as in '"', does not
            // open a string. A backslash skips two characters, which carries the scan past an
            // escaped '.
            ++i;
            while (i < n && s[i] != '\'' && s[i] != '\n')
                i += s[i] == '\\' ? 2 : 1;
            ++i;
            out.push_back({Token::Type::Other, "'", line});
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            out.push_back({Token::Type::Identifier, s.substr(i, j - i), line});
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)))
        {
            // The ' is accepted inside a number because of digit separators: in 1'000 it would
            // otherwise be taken for the start of a character literal.
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '\''))
                ++j;
            out.push_back({Token::Type::Other, s.substr(i, j - i), line});
            i = j;
            continue;
        }
        // These two operators are kept as one token for the Compare rules. Other operators are
        // split into single characters, so -> arrives as '-' and '>'.
        if ((c == '=' || c == '!') && i + 1 < n && s[i + 1] == '=')
        {
            out.push_back({Token::Type::Punct, s.substr(i, 2), line});
            i += 2;
            continue;
        }
        out.push_back({Token::Type::Punct, std::string(1, c), line});
        ++i;
    }
    return out;
}

// Answers false for an index past the end, so callers can look ahead with i + 1 without testing
// the size first.
bool IsPunct(const std::vector<Token>& t, std::size_t i, const char* p)
{
    return i < t.size() && t[i].type == Token::Type::Punct && t[i].text == p;
}

bool IsOpen(const Token& t)
{
    return t.type == Token::Type::Punct && (t.text == "(" || t.text == "{" || t.text == "[");
}

bool IsClose(const Token& t)
{
    return t.type == Token::Type::Punct && (t.text == ")" || t.text == "}" || t.text == "]");
}

// The top-level, comma-separated pieces of the group that opens at t[open];
// each a [first, last) token range. end is set past the closing token.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(const std::vector<Token>& t, std::size_t open,
                                                           std::size_t& end)
{
    std::vector<std::pair<std::size_t, std::size_t>> args;
    int depth = 0;
    std::size_t start = open + 1;
    std::size_t i = open;
    for (; i < t.size(); ++i)
    {
        if (IsOpen(t[i]))
        {
            ++depth;
            continue;
        }
        if (IsClose(t[i]))
        {
            if (--depth == 0)
            {
                // An empty group or a trailing comma adds no piece here. For F(a, G(b, c)) the
                // pieces are a and G(b, c): the inner comma lies at depth 2 and does not split.
                if (i > start)
                    args.emplace_back(start, i);
                break;
            }
            continue;
        }
        if (depth == 1 && IsPunct(t, i, ","))
        {
            args.emplace_back(start, i);
            start = i + 1;
        }
    }
    end = i + 1;
    return args;
}

// A piece that is only string literals (adjacent ones join), or that starts
// with one followed by '+': the literal, and whether it is only a prefix.
bool Literal(const std::vector<Token>& t, std::pair<std::size_t, std::size_t> arg, std::string& text, bool& prefix)
{
    text.clear();
    std::size_t i = arg.first;
    // Adjacent literals are joined as the compiler joins them: "Big" "Stove" reads as BigStove.
    while (i < arg.second && t[i].type == Token::Type::String)
        text += t[i++].text;
    if (i == arg.first)
        return false;
    if (i == arg.second)
    {
        prefix = false;
        return true;
    }
    // "Heart" + n gives the text Heart with prefix set. A piece that starts with something else,
    // such as n + "Heart", has already been turned away above.
    if (IsPunct(t, i, "+"))
    {
        prefix = true;
        return true;
    }
    return false;
}

// Where a file's findings go; taken holds the tokens a call rule has read,
// which the scan for bare asset names skips.
struct Output
{
    const std::string& file;
    ScanResult& result;
    std::set<std::size_t> taken;
};

// Files one argument under the rule's kind: a prefix goes to built, the literal of a defining rule
// to definitions, and other whole literals to lookups. Arguments that are not literals record
// nothing.
void Record(const CallRule& rule, const std::vector<Token>& t, std::pair<std::size_t, std::size_t> arg, Output& out)
{
    // The tokens are marked before the literal test, so the search for bare asset names also
    // passes over strings inside an argument that is not itself a literal.
    for (std::size_t i = arg.first; i < arg.second; ++i)
        out.taken.insert(i);
    std::string text;
    bool prefix = false;
    if (!Literal(t, arg, text, prefix))
        return;
    // Literal has returned true, so the range holds at least one token and its first one can be
    // read for the line.
    const Site site{out.file, t[arg.first].line};
    if (prefix)
        out.result.built.push_back({rule.kind, text, site});
    else if (rule.defines)
        out.result.definitions.push_back({rule.kind, text, site});
    else
        out.result.lookups.push_back({rule.kind, text, site});
}

void ApplyCall(const CallRule& rule, const std::vector<Token>& t, std::size_t open, Output& out)
{
    std::size_t end = 0;
    const auto args = Arguments(t, open, end);
    if (rule.form == CallRule::Form::EveryArgument)
    {
        for (const auto& a : args)
            Record(rule, t, a, out);
        return;
    }
    // A call with fewer arguments than the rule's number, for instance one that leaves a default
    // argument out, records nothing.
    if (rule.argument >= 0 && static_cast<std::size_t>(rule.argument) < args.size())
        Record(rule, t, args[static_cast<std::size_t>(rule.argument)], out);
}

void ApplyTable(const CallRule& rule, const std::vector<Token>& t, std::size_t from, Output& out)
{
    // `Type name[] = {` or `Type name[N]{`: the initializer is the first
    // brace before any ';' or '(' (a function taking a Type is no table).
    std::size_t i = from + 1;
    // Looks no further than the dozen tokens after the type name, so that a brace far away is not
    // taken for its initializer. In `F table[] = {` the brace is the fifth.
    for (; i < t.size() && i < from + 12; ++i)
    {
        if (IsPunct(t, i, ";") || IsPunct(t, i, "(") || IsPunct(t, i, ")"))
            return;
        if (IsPunct(t, i, "{"))
            break;
    }
    // The loop also ends at its limit or at the end of the tokens, so the brace has to be
    // confirmed before its group is read.
    if (!IsPunct(t, i, "{"))
        return;
    std::size_t end = 0;
    for (const auto& element : Arguments(t, i, end))
    {
        // With init1, {{"A", "B"}, {"C", "D"}} gives "B" and "D". A row with too few values is
        // passed over.
        if (IsPunct(t, element.first, "{"))
        {
            std::size_t inner = 0;
            const auto values = Arguments(t, element.first, inner);
            if (static_cast<std::size_t>(rule.argument) < values.size())
                Record(rule, t, values[static_cast<std::size_t>(rule.argument)], out);
        }
        else if (rule.argument == 0)
        {
            // In a flat table such as {"A", "B"} each element is its own value 0, so init0 reads
            // it directly and higher numbers match nothing.
            Record(rule, t, element, out);
        }
    }
}

// A literal that is a whole asset file name ("Stars_One.dds"), not a suffix
// ("_GREY.dds") or a path.
bool IsAssetFileName(const std::string& s)
{
    // For "Stars_One.dds" the last dot is at 9, and the nine characters before it must be letters,
    // digits, '_' or '-'. A second dot or a slash there turns the name away, and a leading '_'
    // marks a suffix.
    const std::size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0 || !std::isalnum(static_cast<unsigned char>(s[0])))
        return false;
    for (std::size_t i = 0; i < dot; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '_' && s[i] != '-')
            return false;
    const std::string ending = s.substr(dot);
    return ending == ".dds" || ending == ".png" || ending == ".lmf" || ending == ".wav" || ending == ".ogg";
}
} // namespace

void ScanSource(const std::string& text, const std::string& file, const std::vector<CallRule>& rules,
                ScanResult& result)
{
    Output out{file, result, {}};
    // A multimap, because one function may have several rules, for example one for each argument
    // that names something; all of them are applied. The pointers refer to the caller's vector,
    // which outlives this call.
    std::multimap<std::string, const CallRule*> byName;
    for (const CallRule& r : rules)
        byName.emplace(r.function, &r);
    const std::vector<Token> t = Tokenize(text);
    // Steps through every token, even those inside a call just read, so nested calls are matched
    // by their own rules. A call's name comes before its arguments, so taken is already filled
    // when their strings are reached.
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        // A whole asset file name that no call rule took (one of a table,
        // an initializer) must be some file under Assets/.
        if (t[i].type == Token::Type::String)
        {
            // A string beside a '+' is a part of a name and not a whole file name, so it is not
            // looked up as an asset.
            const bool joined = (i > 0 && IsPunct(t, i - 1, "+")) || IsPunct(t, i + 1, "+");
            if (!joined && !out.taken.count(i) && IsAssetFileName(t[i].text))
                result.lookups.push_back({"asset", t[i].text, {file, t[i].line}});
            continue;
        }
        if (t[i].type != Token::Type::Identifier)
            continue;
        auto [first, last] = byName.equal_range(t[i].text);
        if (first == last)
            continue;
        // A member access of another name (x.F where F is a field) still counts;
        // a declaration `Type F(` with non-literal arguments records nothing.
        for (auto it = first; it != last; ++it)
        {
            const CallRule& rule = *it->second;
            switch (rule.form)
            {
            case CallRule::Form::Compare:
            {
                if ((IsPunct(t, i + 1, "==") || IsPunct(t, i + 1, "!=")) && i + 2 < t.size())
                    Record(rule, t, {i + 2, i + 3}, out);
                // "x" == a.b->F: step back over the member accesses first.
                std::size_t k = i;
                // In "x" == a.b->F, with F at token 7, the arrow takes three tokens and leads to b
                // at 4, then the dot takes two and leads to a at 2. There == stands at 1 and the
                // literal at 0.
                while (k >= 2 && (IsPunct(t, k - 1, ".") || (IsPunct(t, k - 1, ">") && IsPunct(t, k - 2, "-"))))
                    k -= IsPunct(t, k - 1, ".") ? 2 : 3;
                if (k >= 2 && (IsPunct(t, k - 1, "==") || IsPunct(t, k - 1, "!=")) &&
                    t[k - 2].type == Token::Type::String)
                    Record(rule, t, {k - 2, k - 1}, out);
                break;
            }
            case CallRule::Form::Table:
                ApplyTable(rule, t, i, out);
                break;
            case CallRule::Form::Argument:
            case CallRule::Form::EveryArgument:
            {
                std::size_t open = i + 1;
                // `F name(...)` and `F name{...}`: a variable made with F.
                if (open < t.size() && t[open].type == Token::Type::Identifier && open + 1 < t.size() &&
                    (IsPunct(t, open + 1, "(") || IsPunct(t, open + 1, "{")))
                    ++open;
                // A name followed by neither bracket, such as a type in a plain declaration or a
                // function passed as a value, is no call and records nothing.
                if (IsPunct(t, open, "(") || IsPunct(t, open, "{"))
                    ApplyCall(rule, t, open, out);
                break;
            }
            }
        }
    }
}
} // namespace contentcheck
