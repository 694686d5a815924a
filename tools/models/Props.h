#pragma once
// Unanimated models: foods, hand tools, kitchen stations, furniture, farm
// patches, buildings and the ship. Sizes are in world units (the player is 165
// tall), so where the game scales an entity by a model's box the model shows at
// its natural size.
#include <functional>
#include <string>
#include <vector>

#include "tools/models/Shapes.h"

namespace lmfgen
{

struct NamedModel
{
    std::string file; // e.g. "Onion.lmf"; its folder is the name without ".lmf"
    ModelDesc desc;
};

// One static mesh drawn by `draw`; a non-zero `size` stretches it to exactly that box.
NamedModel Make(const std::string& file, const std::function<void(Shapes&)>& draw, V3 size = {0, 0, 0});
void FitMesh(MeshDesc& mesh, V3 size);
// A small deterministic scatter: the n-th point of a golden-angle spiral.
V3 Scatter(int n, float radius);

std::vector<NamedModel> FoodModels();
std::vector<NamedModel> ToolModels();
std::vector<NamedModel> StationModels(); // kitchen stations and furniture
std::vector<NamedModel> WorldModels();   // farm patches, buildings, the harbour

} // namespace lmfgen
