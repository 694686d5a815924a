#include "Game/PatrolPaths.h"

#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Reflection.h"

namespace
{
    constexpr int MaxPoints = 65536;
}

PatrolPaths& PatrolPaths::Instance()
{
    static PatrolPaths instance;
    return instance;
}

void PatrolPaths::Load()
{
    XMLHandle root;
    if (!root.Open("Data\\AI\\PatrolPaths.xml", "PatrolPaths", XMLFlags::Read))
    {
        ErrorLog::Instance().Print("Cannot Load Patrol Paths");
        return;
    }
    for (XMLHandle path : root.Children())
    {
        if (path.node.type() != pugi::node_element)
            continue;
        const int index = static_cast<int>(names.size());
        std::vector<Vec3>& points = paths[index];
        points.clear();
        names.emplace_back(path.Name());
        // A negative size is no points; an absurd one is cut short rather
        // than filling memory with copies of the last point.
        int size = std::max(0, path.Attribute("Size").as_int());
        if (size > MaxPoints)
        {
            HW_LOG("Patrol path " + names.back() + " has more points than " + std::to_string(MaxPoints) +
                   "; the rest are dropped");
            size = MaxPoints;
        }
        points.reserve(static_cast<std::size_t>(size));
        XMLHandle list = path.Child("Points");
        // One working point: a missing point repeats the one before it.
        Vec3 point;
        for (int i = 0; i < size; ++i)
        {
            if (list)
                PropertySerializer::ReadVec3(list, "P" + std::to_string(i), &point);
            points.push_back(point);
        }
    }
}

int PatrolPaths::Find(const std::string& name) const
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string PatrolPaths::Name(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return std::string();
    return names[static_cast<std::size_t>(index)];
}

const std::vector<Vec3>* PatrolPaths::Points(int index) const
{
    const auto it = paths.find(index);
    return it == paths.end() ? nullptr : &it->second;
}
