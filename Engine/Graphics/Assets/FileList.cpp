/*
 * Lists the entries of one folder whose names end as the pattern asks, in an order that does not
 * depend on the file system.
 */
#include "Engine/Graphics/Assets/FileList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return names;
    const std::string lowPattern = Lower(pattern);
    const bool any = lowPattern == "*" || lowPattern == "*.*";
    // Only a leading star is special: "*.PNG" becomes the ending ".png". A pattern without one is
    // itself taken as an ending, so "a.png" also lets "ba.png" through.
    const std::string ending = lowPattern.size() > 1 && lowPattern[0] == '*' ? lowPattern.substr(1) : lowPattern;
    for (; it != end; it.increment(ec))
    {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (!any)
        {
            std::string low = Lower(name);
            if (low.size() < ending.size() || low.compare(low.size() - ending.size(), ending.size(), ending) != 0)
                continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = Lower(a), lb = Lower(b);
        // Names equal but for case fall back to an exact comparison, which keeps their order fixed
        // too.
        return la != lb ? la < lb : a < b;
    });
    return names;
}
