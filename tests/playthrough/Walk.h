#pragma once
// Walking the player by the stick keys, as a person does who looks at the
// screen: the keys that point nearest the goal from where the camera looks
// are held, and let go again on arrival.
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "tests/playthrough/Player.h"

class Walk
{
public:
    explicit Walk(Player& player) : player(player) {}
    ~Walk() { Stop(); }

    // Walks through the points (x, z) in turn; true when the last one is
    // within `near` units before `seconds` of game time ran out. Stops there,
    // and where a door on the way changes the level (false then).
    bool Through(const std::vector<Vec2>& points, double seconds, float near = 40.0f);
    bool To(float x, float z, double seconds, float near = 40.0f) { return Through({Vec2(x, z)}, seconds, near); }
    // Holds the keys for a step towards (x, z) this frame; false once there.
    bool StepTowards(float x, float z, float near);
    void Stop();
    // Turns towards (x, z) with a short step and stops.
    void Face(float x, float z);

    // The player's position on the ground (x, z); (0, 0) without a player.
    static Vec2 Position();
    // A one-line account of where the player is, for failure messages.
    static std::string Where();

private:
    void Hold(const std::set<int>& keys);

    Player& player;
    std::set<int> held;
};
