#pragma once

class XMLHandle;

// The customers' preference table.
class AIPreferences
{
public:
    static AIPreferences& Instance();
    void Load(XMLHandle& root);
    // Rebuilds the customer types' rankings from the player's cooked recipes.
    void RankRecipes();
};
