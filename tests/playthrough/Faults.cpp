#include "tests/playthrough/Faults.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
struct Known
{
    const char* key; // a picture's step name, or the name of a check
    const char* fault;
};

// Faults of the game being mended, reported and not failed meanwhile.
// (A vector: the list may be empty.)
const std::vector<Known> kKnown = {
};

const Known* Find(const std::string& key)
{
    for (const Known& k : kKnown)
        if (key == k.key)
            return &k;
    return nullptr;
}
} // namespace

namespace Faults
{
bool Expect(bool holds, const std::string& key, const std::string& seen)
{
    const Known* known = Find(key);
    if (holds)
    {
        // Its entry is due to go: the list says so rather than hide a fix.
        if (known)
            std::printf("[ KNOWN FAULT GONE ] %s: %s\n", key.c_str(), known->fault);
        return true;
    }
    if (known)
        std::printf("[ KNOWN FAULT ] %s (%s)\n", seen.c_str(), known->fault);
    else
        ADD_FAILURE() << seen;
    return false;
}

void ExpectNotFlat(const Picture& picture, const std::string& file, const std::string& step)
{
    const double share = picture.FlatShare();
    if (std::getenv("PLAYTHROUGH_TRACE"))
        std::fprintf(stderr, "picture %s: %.1f%% one colour\n", file.c_str(), share * 100.0);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f%%", share * 100.0);
    Expect(share <= Picture::kFlatShareLimit, step,
           "the picture " + file + " is one flat colour: " + percent + " of it");
}
} // namespace Faults
