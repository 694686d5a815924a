/*
 * Saves a customer's patrol path by name and turns the name back into an index and a pointer on
 * load.
 */
#include "Engine/Scripts/CustomerAI.h"

#include <string>

#include "Game/PatrolPaths.h"

// No reflected variables: the table is registered empty.
namespace
{
    const bool variablesRegistered = (CustomerAI::RegisterVariables(VariableList{}), true);
}

CustomerAI::CustomerAI(ScriptComponent* owner) : Script(owner) {}

CustomerAI::~CustomerAI() = default;

void CustomerAI::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    if (element.IsNull())
        return;
    // The pointer decides whether there is a path; patrolIndex is used only when it is set.
    const std::string name = patrolPath ? PatrolPaths::Instance().NameOf(patrolIndex) : std::string();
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
    const PatrolPaths& paths = PatrolPaths::Instance();
    patrolIndex = paths.IndexOf(name);
    // Uses the index found just above, and keeps a pointer to the points, which the script does
    // not own.
    patrolPath = paths.Points(patrolIndex);
}

void CustomerAI::Start() {}

void CustomerAI::Stop() {}
