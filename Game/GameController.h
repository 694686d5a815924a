#pragma once

#include <string>
#include <vector>

// The state of a play-through. Its constructor only sets initial values, so
// creating it before start-up has no effect of its own.
class GameController
{
public:
    static GameController& Instance();

    // Requests a level change: empties the registries that the new level
    // fills again, builds the new level (nothing started) and hands it to the
    // application as the pending level.
    void ChangeLevel(std::string levelName);

    // Reads the food database and fills the level trackers' thresholds.
    void LoadFoodSystem();

    // The per-frame game work of a running frame.
    void Update();

    std::string previousLevelName;
    bool playEnabled = true;
    bool cookingActive = false;
    float cookingTime = 0.0f;
    bool dialogueEnded = false;

private:
    GameController() = default;
    // Empties the light registry, the tag map and the collider map.
    static void ClearLevelRegistries();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
};

// The threshold lists of the three shop level trackers.
class LevelTracker
{
public:
    static std::vector<std::vector<int>>& Thresholds();
};
