#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FontComponent;
class GameController;

// Advances the cooking clock while it runs and no dialogue is open, and shows
// it as seconds (child 0) and hundredths (child 1), two digits each.
class RecipeTimerBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(RecipeTimerBehaviour)

public:
    explicit RecipeTimerBehaviour(ScriptComponent* owner);
    ~RecipeTimerBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // The two texts for a cooking time: whole seconds and hundredths.
    static std::string SecondsText(float cookingTime);
    static std::string HundredthsText(float cookingTime);

private:
    GameController* game = nullptr;
    FontComponent* secondsText = nullptr;
    FontComponent* hundredthsText = nullptr;
};
