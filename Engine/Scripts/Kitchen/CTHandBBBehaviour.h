#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class GameController;
class HandBehaviour;

// The billboard on the chopping-table hand: in the chopping view with the
// knife it follows the hand's blade; hidden otherwise.
class CTHandBBBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CTHandBBBehaviour)

public:
    explicit CTHandBBBehaviour(ScriptComponent* owner);
    ~CTHandBBBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

private:
    BillboardComponent* billboard = nullptr;
    HandBehaviour* parentHand = nullptr;
    GameController* game = nullptr;
};
