#pragma once
// Marks an entity of a menu canvas as a button. The menu manager presses it
// when it confirms the button; it carries no Transform and no update pass.

#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Entity/Reflection.h"

class Entity;

class ButtonComponent
{
    HW_REFLECTED_CLASS(ButtonComponent)

public:
    explicit ButtonComponent(Entity* owner) : owner(owner) {}
    ButtonComponent(const ButtonComponent&) = delete;
    ButtonComponent& operator=(const ButtonComponent&) = delete;

    // No start hook.
    void Start() {}
    // Stop hook: the click callback goes with the button's run.
    void Stop() { onClick.reset(); }

    // Called by the menu manager's confirm: the callback when set, then pressed.
    void Click();

    Entity* owner;
    std::unique_ptr<std::function<void()>> onClick;
    bool pressed = false;
    std::int32_t ManualID = 0;
};
