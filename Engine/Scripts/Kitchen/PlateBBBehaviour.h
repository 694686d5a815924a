#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class GameController;
class SpawnPointBehaviour;

// The marker billboard above a stove or barbecue plate: shown in those two
// station views exactly while the parent's spot holds something.
class PlateBBBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlateBBBehaviour)

public:
    explicit PlateBBBehaviour(ScriptComponent* owner);
    ~PlateBBBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

private:
    BillboardComponent* marker = nullptr;
    GameController* game = nullptr;
    SpawnPointBehaviour* plateSpot = nullptr;
};
