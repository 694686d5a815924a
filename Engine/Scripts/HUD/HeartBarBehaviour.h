#pragma once

#include <vector>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class GameController;

// The heart bar: the frame for the town stage and the hearts tagged "Heart1"
// to "Heart5", full, half or hidden by the game's hearts.
class HeartBarBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HeartBarBehaviour)

public:
    explicit HeartBarBehaviour(ScriptComponent* owner);
    ~HeartBarBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // The frame picture for the pending town stage, then the hearts.
    void Refresh();
    void RefreshFrame();
    void RefreshHearts();

    std::vector<Handle> heartEntities;

private:
    GameController* game = nullptr;
};
