#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class GamepadState;
struct CEvent;

// The player's front hands at the ingredients table: the food of the table
// spot they touch is highlighted with its prompt, and A takes it into the
// player's inventory once the recipe's countdown has ended.
class PlayerFrontHandsBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerFrontHandsBehaviour)

public:
    explicit PlayerFrontHandsBehaviour(ScriptComponent* owner);
    ~PlayerFrontHandsBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnCollisionEnter(const CEvent& event);
    void OnCollisionStay(const CEvent& event);
    void OnCollisionExit(const CEvent& event);
    void TakeItem(Entity* food);

    Entity* entity = nullptr;
    GameController* gameController = nullptr;
    GamepadState* pad = nullptr;
    Handle targetItem; // the food the front hands would take
    Handle targetSpot; // the table spot it lies on

private:
    void ForgetTarget();
    bool registered = false;
    bool countdownLogged = false;
};
