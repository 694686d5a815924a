#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

struct MenuEvent;

// A button of the chopping table's menu: clears the previous chopping work
// and puts a fresh piece of its archetype on the table.
class SpawnFoodOnTable : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnTable)

public:
    explicit SpawnFoodOnTable(ScriptComponent* owner);
    ~SpawnFoodOnTable() override;

    void Start() override;
    void Stop() override;

    void OnMenuConfirm(const MenuEvent& event);

    // Reflected variables, saved under these names.
    std::string foodArchetypeToSpawn = "";
};
