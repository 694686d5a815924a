#pragma once

class XMLHandle;

// The customers' preference table.
class AIPreferences
{
public:
    static AIPreferences& Instance();
    void Load(XMLHandle& root);
    // Rebuilds every ranking from the game controller's UserRecipes.
    void RankRecipes();
};
