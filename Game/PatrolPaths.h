#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

// Patrol paths of the passers-by: named, ordered point lists read once at
// start-up. A path is found by the position of its name in names.
class PatrolPaths
{
public:
    static PatrolPaths& Instance();
    void Load();

    // The index of the first path of that name, -1 when there is none.
    int Find(const std::string& name) const;
    // The name of path index, empty when there is no such path.
    std::string Name(int index) const;
    // The points of path index, null when there is no such path.
    const std::vector<Vec3>* Points(int index) const;

    std::map<int, std::vector<Vec3>> paths;
    std::vector<std::string> names;
};
