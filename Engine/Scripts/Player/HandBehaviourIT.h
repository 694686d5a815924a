#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class GamepadState;
class RigidBodyComponent;
class Transform;
struct CEvent;

// The right hand at the ingredients table ("IngredientsRH"): follows the
// right stick over the table; the right trigger lowers it and takes the food
// it touches into the player's inventory.
class HandBehaviourIT : public Script
{
    HW_REFLECTED_SCRIPT(HandBehaviourIT)

public:
    explicit HandBehaviourIT(ScriptComponent* owner);
    ~HandBehaviourIT() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnHandEnter(const CEvent& event);
    void OnHandStay(const CEvent& event);
    void OnHandExit(const CEvent& event);
    void UpdateHand(float dt);
    void TakeItem(Entity* food);

    // Reflected variables, saved under these names.
    float handSpeed = 400.0f;

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    RigidBodyComponent* rigidBody = nullptr;
    GameController* gameController = nullptr;
    GamepadState* pad = nullptr;
    Vec3 startPosition;
    Handle targetFood;
    bool takeArmed = true;
    bool touchingFood = false;

private:
    bool registered = false;
};
