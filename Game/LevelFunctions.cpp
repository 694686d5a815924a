#include "Game/LevelFunctions.h"

namespace
{
    void Nothing(Level&) {}

    std::map<std::string, LevelFunctions> BuildTable()
    {
        std::map<std::string, LevelFunctions> table;
        table.emplace("Interior", LevelFunctions(Nothing, InteriorInit, Nothing, Nothing, InteriorFree, Nothing));
        table.emplace("ExteriorZone1", LevelFunctions(Nothing, ExteriorZone1Init, ExteriorZone1Update, Nothing,
                                                      ExteriorZone1Free, Nothing));
        table.emplace("ExteriorZone4", LevelFunctions(Nothing, ExteriorZone4Init, ExteriorZone4Update, Nothing,
                                                      ExteriorZone4Free, Nothing));
        table.emplace("MainMenu",
                      LevelFunctions(Nothing, MainMenuInit, MainMenuUpdate, Nothing, MainMenuFree, Nothing));
        table.emplace("Exterior",
                      LevelFunctions(Nothing, ExteriorInit, ExteriorUpdate, Nothing, ExteriorFree, Nothing));
        return table;
    }

    // Built during static initialisation, before the entry point.
    const std::map<std::string, LevelFunctions>& tableAtStartUp = LevelFunctionTable();
}

const std::map<std::string, LevelFunctions>& LevelFunctionTable()
{
    static const std::map<std::string, LevelFunctions> table = BuildTable();
    return table;
}

// The game's level logic fills these in; until then a level runs without it.
void InteriorInit(Level&) {}
void InteriorFree(Level&) {}
void ExteriorZone1Init(Level&) {}
void ExteriorZone1Update(Level&) {}
void ExteriorZone1Free(Level&) {}
void ExteriorZone4Init(Level&) {}
void ExteriorZone4Update(Level&) {}
void ExteriorZone4Free(Level&) {}
void MainMenuInit(Level&) {}
void MainMenuUpdate(Level&) {}
void MainMenuFree(Level&) {}
void ExteriorInit(Level&) {}
void ExteriorUpdate(Level&) {}
void ExteriorFree(Level&) {}
