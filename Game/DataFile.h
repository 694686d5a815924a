#pragma once
// Reading helpers shared by the game's database loaders: list entries are the
// element children in document order, whatever their names, and leaf values
// sit in the attribute "Value".

#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace DataFile
{
template <class F>
void ForEachElement(pugi::xml_node parent, F&& f)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            f(n);
}

inline bool HasElements(pugi::xml_node parent)
{
    return static_cast<bool>(parent.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }));
}

// The Value attribute of the child named name (empty when absent).
inline pugi::xml_attribute Leaf(pugi::xml_node parent, const char* name)
{
    return parent.child(name).attribute("Value");
}

// C library decimal conversion: leading blanks allowed, not a number gives 0.
inline float ToFloat(const pugi::xml_attribute& a)
{
    return static_cast<float>(std::strtod(a.as_string(), nullptr));
}

// Every name followed by a NUL character, for an editor combo box.
inline std::string JoinedChoices(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& n : names)
    {
        joined += n;
        joined += '\0';
    }
    return joined;
}
} // namespace DataFile
