#pragma once
#include "Engine/Graphics/Mesh.h"

#include <string>
#include <vector>

// Drawable meshes of one model file. Shared by every renderer that shows it.
class Model
{
public:
    std::vector<Mesh> meshes;
    Vec3 boundsMin, boundsMax;
    std::string modelPath;
    std::string fileName;
    bool hasAnimations = false;
};
