#include "Engine/Scripts/CustomerAI.h"

#include <string>

#include "Game/PatrolPaths.h"

// No reflected variables: the table is registered empty.
namespace
{
    const bool variablesRegistered = (CustomerAI::RegisterVariables(VariableList{}), true);

    // The patrol path table's names and points, read through whatever the
    // table holds so far (nothing until the path file is read into it).
    template <class Paths>
    std::string PathName(Paths& paths, int index)
    {
        if constexpr (requires { paths.names.size(); })
            if (index >= 0 && static_cast<std::size_t>(index) < paths.names.size())
                return paths.names[static_cast<std::size_t>(index)];
        return std::string();
    }

    template <class Paths>
    int PathIndex(Paths& paths, const std::string& name)
    {
        if constexpr (requires { paths.names.size(); })
            for (std::size_t i = 0; i < paths.names.size(); ++i)
                if (paths.names[i] == name)
                    return static_cast<int>(i);
        return -1;
    }

    template <class Paths>
    const std::vector<Vec3>* PathPoints(Paths& paths, int index)
    {
        if constexpr (requires { paths.paths.find(index); })
        {
            auto it = paths.paths.find(index);
            if (it != paths.paths.end())
                return &it->second;
        }
        return nullptr;
    }
}

CustomerAI::CustomerAI(ScriptComponent* owner) : Script(owner) {}

CustomerAI::~CustomerAI() = default;

void CustomerAI::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    if (element.IsNull())
        return;
    const std::string name = patrolPath ? PathName(PatrolPaths::Instance(), patrolIndex) : std::string();
    XMLHandle child = element.GetOrAddChild("Patrol", 1);
    child.SetAttribute("Patrol", name);
}

void CustomerAI::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    if (element.IsNull())
        return;
    XMLHandle child = element.Child("Patrol");
    const std::string name = child ? child.Attribute("Patrol").as_string() : "";
    PatrolPaths& paths = PatrolPaths::Instance();
    patrolIndex = PathIndex(paths, name);
    patrolPath = patrolIndex >= 0 ? PathPoints(paths, patrolIndex) : nullptr;
}

void CustomerAI::Start() {}

void CustomerAI::Stop() {}
