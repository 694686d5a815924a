#pragma once

#include <string>
#include <string_view>

// TypeName<T>(): the class name of T exactly as written in its declaration
// ("Transform", "ParticleEmitter_2", "PlayerController"). It names component
// and script elements in data files and keys the factory and the script
// registry, so it must never change with the compiler's decoration: the name
// is taken from the compiler's function signature and stripped of everything
// but the class name itself (namespaces included).
namespace TypeNameDetail
{
template <class T>
constexpr std::string_view Signature()
{
    return __PRETTY_FUNCTION__;
}

// "... [with T = Camera; std::string_view = ...]" (g++) or
// "... [T = Camera]" (clang): the text after "T = " up to ';' or ']'.
constexpr std::string_view Extract(std::string_view sig)
{
    constexpr std::string_view key = "T = ";
    const std::size_t start = sig.find(key);
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = sig.substr(start + key.size());
    std::size_t end = rest.find_first_of(";]");
    if (end != std::string_view::npos)
        rest = rest.substr(0, end);
    for (std::string_view prefix : {std::string_view("class "), std::string_view("struct ")})
        if (rest.substr(0, prefix.size()) == prefix)
            rest.remove_prefix(prefix.size());
    // Data files name classes without their namespace.
    const std::size_t scope = rest.substr(0, rest.find('<')).rfind("::");
    if (scope != std::string_view::npos)
        rest.remove_prefix(scope + 2);
    return rest;
}

template <class T>
constexpr std::string_view Name()
{
    return Extract(Signature<T>());
}
} // namespace TypeNameDetail

template <class T>
const std::string& TypeName()
{
    static const std::string name(TypeNameDetail::Name<T>());
    return name;
}
