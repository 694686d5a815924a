#pragma once

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct CEvent;

// A place where one food piece can lie (ingredients table, chopping table,
// stove plates, barbecue table). It learns what lies on it from collisions
// only; isEmpty is false exactly while placedFood is set.
class SpawnPointBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(SpawnPointBehaviour)

public:
    explicit SpawnPointBehaviour(ScriptComponent* owner);
    ~SpawnPointBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Enter and stay: a food piece becomes the placed food.
    void OnFoodTouch(const CEvent& event);
    // Exit: any food leaving empties the spot.
    void OnFoodLeave(const CEvent& event);

    // Reflected variables, saved under these names.
    bool isEmpty = true;

    Handle placedFood; // the food piece lying on the spot

private:
    bool onChoppingTable = false; // a destroyed piece frees the spot without an exit
};
