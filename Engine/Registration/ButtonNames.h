#pragma once

#include <array>
#include <string>

// Gamepad buttons that keys can be bound to; the index is the button id.
inline const std::array<std::string, 14> ButtonNames = {
    "B_X",  "B_Y",   "B_A",     "B_B",     "B_L1",     "B_R1",   "B_LD",
    "B_RD", "B_DUp", "B_DDown", "B_DLeft", "B_DRight", "B_Back", "B_Start",
};
