#pragma once
// The named patrol routes of the passers-by, read once at start-up from
// Data\AI\PatrolPaths.xml. A walker binds its route by name (the first path
// of that name) and keeps a pointer to the points, which stay put until exit.
//
//     const int index = PatrolPaths::Instance().IndexOf("HarbourWalk");
//     const std::vector<Vec3>* points = PatrolPaths::Instance().Points(index);
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

class PatrolPaths
{
public:
    static PatrolPaths& Instance();

    // Reads the patrol file, replacing what was read before; a file that
    // cannot be opened is reported in Log/Error.txt and leaves no paths.
    void Load(const std::string& path = "Data\\AI\\PatrolPaths.xml");

    // Position of the first path of that name; -1 when none.
    int IndexOf(const std::string& name) const;
    // The points of path index; null when there is no such path.
    const std::vector<Vec3>* Points(int index) const;
    // The name of path index; empty for an index outside the list.
    std::string NameOf(int index) const;

    // Points read per path at the most; a larger declared size is capped.
    static constexpr int kMaxPoints = 4096;

    std::map<int, std::vector<Vec3>> paths; // by index, in file order
    std::vector<std::string> names;         // names[i] is path i's name

private:
    PatrolPaths() = default;
    PatrolPaths(const PatrolPaths&) = delete;
    PatrolPaths& operator=(const PatrolPaths&) = delete;
};
