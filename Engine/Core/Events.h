#pragma once
// The game's event types; each has its own EventHandler<E> registry.
#include <cstdint>
#include <string>

#include "Engine/Core/EventHandler.h"
#include "Engine/Entity/Handle.h"

// A menu button without buttons below it was chosen.
struct MenuEvent
{
    std::string menuName;
    Handle menuRoot;
    Handle button;
};

// Asks the fade script for a fade: type 0 to black, 1 from black, anything
// else to black, a TransitionEvent, and back. Requesters do not dispatch it
// themselves: they go through FadeInOutBehaviour::Request and
// RequestTransition, which hold the rules every requester follows.
struct FadeEvent
{
    FadeEvent() = default;
    explicit FadeEvent(int type_, float speed_ = 2.0f, bool* accepted_ = nullptr)
        : speed(speed_), type(type_), accepted(accepted_)
    {}

    float speed = 2.0f; // change of opacity per second, never a duration: 2.0 is 0.5 s to black
    int type = 0;
    bool* accepted = nullptr; // set to true by the fade that starts on this request
};

// Raised at full black of a type-2 fade.
struct TransitionEvent
{};

struct InteractEvent
{
    InteractEvent() = default;
    InteractEvent(std::uint8_t shopType_, bool entered_) : shopType(shopType_), entered(entered_) {}

    std::uint8_t shopType = 0;
    bool entered = false;
};

struct ChefEvent
{};

struct PauseEvent
{
    PauseEvent() = default;
    explicit PauseEvent(bool paused_) : paused(paused_) {}

    bool paused = false;
};

// The level that just became current.
struct LevelChange
{
    LevelChange() = default;
    explicit LevelChange(std::string name) : levelName(std::move(name)) {}

    std::string levelName;
};
