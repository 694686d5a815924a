#pragma once
// The playthrough's whole route after FirstDay::Start, phase by phase, from
// the splash to the credits and on to quitting from the main menu: the one
// the splash-to-credits test plays and the playthrough benchmark times.
#include <vector>

#include "tests/playthrough/Player.h"

namespace Route
{
struct Phase
{
    const char* name;
    void (*play)(Player&);
};

const std::vector<Phase>& FromTheSplashToTheCredits();
} // namespace Route
