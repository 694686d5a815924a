#pragma once

#include <functional>
#include <map>
#include <string>

class Level;

// The six hooks a level can carry. A Level copies the record registered under
// its name; an empty callable is never called.
struct LevelFunctions
{
    using Hook = std::function<void(Level&)>;

    LevelFunctions() = default;
    LevelFunctions(Hook load, Hook start, Hook update, Hook spare, Hook stop, Hook unload)
        : load(std::move(load)), start(std::move(start)), update(std::move(update)), spare(std::move(spare)),
          stop(std::move(stop)), unload(std::move(unload))
    {}

    Hook load;   // Level::OnLoad
    Hook start;  // Level::Start, before the scenes are activated
    Hook update; // once per frame while the level is not paused
    Hook spare;  // never called
    Hook stop;   // Level::Stop, before the scenes are deactivated
    Hook unload; // Level::Unload
};

// The game's level hooks, each taking the level it belongs to.
void InteriorInit(Level& level);
void InteriorFree(Level& level);
void ExteriorZone1Init(Level& level);
void ExteriorZone1Update(Level& level);
void ExteriorZone1Free(Level& level);
void ExteriorZone4Init(Level& level);
void ExteriorZone4Update(Level& level);
void ExteriorZone4Free(Level& level);
void MainMenuInit(Level& level);
void MainMenuUpdate(Level& level);
void MainMenuFree(Level& level);
void ExteriorInit(Level& level);
void ExteriorUpdate(Level& level);
void ExteriorFree(Level& level);

// The level-function table: level name (exact, case-sensitive) to its hooks,
// built before start-up and never changed.
const std::map<std::string, LevelFunctions>& LevelFunctionTable();
