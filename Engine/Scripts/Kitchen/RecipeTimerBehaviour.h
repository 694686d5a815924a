#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FontComponent;
class GameController;

// Advances the cooking clock while it runs and no dialogue is open, and shows
// it as a clock reads: minutes (child 0) and seconds (child 1), two digits
// each.
class RecipeTimerBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(RecipeTimerBehaviour)

public:
    explicit RecipeTimerBehaviour(ScriptComponent* owner);
    ~RecipeTimerBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // The two texts for a cooking time: whole minutes and the seconds past them.
    static std::string MinutesText(float cookingTime);
    static std::string SecondsText(float cookingTime);

private:
    GameController* game = nullptr;
    FontComponent* minutesText = nullptr;
    FontComponent* secondsText = nullptr;
};
