#pragma once
// Unanimated models: foods, hand tools, kitchen stations, furniture, farm
// patches, buildings and the ship. Sizes are in world units (the player is 165
// tall), so where the game scales an entity by a model's box the model shows at
// its natural size.
#include <string>
#include <vector>

#include "tools/models/LmfWriter.h"

namespace lmfgen
{

struct NamedModel
{
    std::string file; // e.g. "Onion.lmf"; its folder is the name without ".lmf"
    ModelDesc desc;
};

std::vector<NamedModel> FoodModels();
std::vector<NamedModel> ToolModels();

} // namespace lmfgen
