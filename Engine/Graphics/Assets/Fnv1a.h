#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// FNV-1a over the bytes of a name; the hash of the renderer's name-keyed maps.
struct Fnv1a
{
    size_t operator()(std::string_view s) const noexcept
    {
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : s)
        {
            h ^= c;
            h *= 1099511628211ull;
        }
        return size_t(h);
    }
    size_t operator()(const std::string& s) const noexcept { return (*this)(std::string_view(s)); }
};
