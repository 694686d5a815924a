#pragma once
// A hash table keyed by strings that is searched by any string text: an
// element's name in a parsed document is looked up as it stands, with no
// std::string made for it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
