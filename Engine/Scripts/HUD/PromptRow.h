#pragma once

#include <vector>

#include "Engine/Entity/Handle.h"

// The prompts' row along the foot of the screen (the stations', the farm's,
// the shops' and the talk prompt's keys). A full screen hides it while it is open, so no key
// of the place behind it reads as a key of the screen, and shows again what
// it hid when it closes. Each screen keeps its own, so one opened over
// another gives back only what it took.
class PromptRow
{
public:
    // Hides every prompt shown now and remembers it.
    void Hide();
    // Shows again what Hide hid; nothing when it hid nothing.
    void Restore();

private:
    std::vector<Handle> hidden;
};
