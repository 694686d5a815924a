#pragma once
// What the playthrough holds against the game beyond its steps' own checks:
// no picture is one flat colour (a view at a wall or the sky, a screen left
// black), and a few things a player sees, each checked where its step is.
// The faults of the game known and being mended are listed in one place,
// Faults.cpp, each with its reason: while listed, a fault is reported on
// stdout, not failed; its entry goes when the fault does.
#include <string>

#include "tests/support/Picture.h"

namespace Faults
{
// Holds, or fails the running test (non-fatally) with `seen`, unless `key`
// names a known fault: then it is reported. Returns `holds`.
bool Expect(bool holds, const std::string& key, const std::string& seen);

// That the picture's most common colour covers at most
// Picture::kFlatShareLimit; `step` is its name without its number (the key of
// the known faults), `file` its file's name for the message.
void ExpectNotFlat(const Picture& picture, const std::string& file, const std::string& step);
} // namespace Faults
