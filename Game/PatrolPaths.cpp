#include "Game/PatrolPaths.h"

#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Reflection.h"

PatrolPaths& PatrolPaths::Instance()
{
    static PatrolPaths instance;
    return instance;
}

void PatrolPaths::Load(const std::string& path)
{
    paths.clear();
    names.clear();

    XMLHandle root;
    if (!root.Open(path, "PatrolPaths", XMLFlags::Read))
    {
        ErrorLog::Instance().Print("Cannot Load Patrol Paths");
        return;
    }

    for (XMLHandle element : root.Children())
    {
        if (element.node.type() != pugi::node_element)
            continue;
        const int index = static_cast<int>(names.size());
        std::vector<Vec3>& points = paths[index];
        names.emplace_back(element.Name());

        // A negative size reads as no points. Missing points repeat the one
        // before, so a huge declared size would fill memory: cap it.
        int size = std::max(element.Attribute("Size").as_int(), 0);
        if (size > kMaxPoints)
        {
            HW_LOG("Patrol path " + names.back() + " declares " + std::to_string(size) + " points; only the first " +
                   std::to_string(kMaxPoints) + " are read");
            size = kMaxPoints;
        }
        points.reserve(static_cast<std::size_t>(size));

        // One working value per path: a missing point repeats the one before,
        // a missing coordinate keeps the previous point's.
        XMLHandle list = element.Child("Points");
        Vec3 point;
        for (int i = 0; i < size; ++i)
        {
            PropertySerializer::ReadVec3(list, "P" + std::to_string(i), &point);
            points.push_back(point);
        }
    }
}

int PatrolPaths::IndexOf(const std::string& name) const
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

const std::vector<Vec3>* PatrolPaths::Points(int index) const
{
    const auto it = paths.find(index);
    return it == paths.end() ? nullptr : &it->second;
}

std::string PatrolPaths::NameOf(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return std::string();
    return names[static_cast<std::size_t>(index)];
}
