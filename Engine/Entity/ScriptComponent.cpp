#include "Engine/Entity/ScriptComponent.h"

#include <algorithm>
#include <imgui.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Scripting/ScriptRegistry.h"

ScriptComponent::ScriptComponent(Entity* owner) : owner(owner)
{}

ScriptComponent::~ScriptComponent()
{
    StopAndDeleteAll();
    SetUnsettled(false);
    for (unsigned bit = 0; bit < 3; ++bit)
        if (hooks & (1u << bit))
            --hookedCount[bit];
}

std::size_t ScriptComponent::HookedCount(Script::Hook hook)
{
    for (unsigned bit = 0; bit < 3; ++bit)
        if (hook == (1u << bit))
            return hookedCount[bit];
    return 0;
}

void ScriptComponent::AddHooks(unsigned added)
{
    for (unsigned bit = 0; bit < 3; ++bit)
        if ((added & (1u << bit)) && !(hooks & (1u << bit)))
            ++hookedCount[bit];
    hooks |= added;
}

void ScriptComponent::SetUnsettled(bool value)
{
    if (unsettled == value)
        return;
    unsettled = value;
    if (value)
        ++unsettledCount;
    else
        --unsettledCount;
}

Script* ScriptComponent::AddScript(const std::string& name)
{
    return AddScriptByID(ScriptRegistry::GetID(name));
}

Script* ScriptComponent::AddScriptByID(int id)
{
    ScriptWrapper::Concept* wrapper = ScriptRegistry::GetWrapper(id);
    if (!wrapper)
        return nullptr;
    auto it = scripts.find(id);
    if (it != scripts.end())
    {
        // A script dropped before it started and not yet erased is taken back.
        if (it->second.state == StateDiscarded)
        {
            it->second.state = StateNew;
            SetUnsettled(true);
        }
        // A live script marked for removal and added again stays: it was
        // never stopped, so it simply goes on running.
        else if (it->second.state == StateRemoved)
            it->second.state = StateLive;
        Recache();
        return it->second.script;
    }
    Script* script = wrapper->Create(this);
    scripts.emplace(id, Entry{script, StateNew});
    AddHooks(wrapper->UpdateHooks());
    SetUnsettled(true);
    Recache();
    return script;
}

Script* ScriptComponent::GetScript(const std::string& name)
{
    return GetScriptByID(ScriptRegistry::GetID(name));
}

Script* ScriptComponent::GetScriptByID(int id)
{
    auto it = scripts.find(id);
    return it == scripts.end() ? nullptr : it->second.script;
}

void ScriptComponent::RemoveScript(int id)
{
    auto it = scripts.find(id);
    if (it == scripts.end())
        return;
    Entry& entry = it->second;
    if (entry.state == StateLive)
    {
        entry.state = StateRemoved;
        SetUnsettled(true);
    }
    else if (entry.state == StateNew)
    {
        // Never started: nothing to stop. Erasing now would pull the entry
        // from under a walk in progress, so inside one it is only marked.
        if (walking > 0)
        {
            entry.state = StateDiscarded;
            pendingDiscard = true;
        }
        else
        {
            delete entry.script;
            scripts.erase(it);
        }
    }
    Recache();
}

void ScriptComponent::Recache()
{
    sole = scripts.size() == 1 && scripts.begin()->second.state == StateLive ? scripts.begin()->second.script : nullptr;
}

void ScriptComponent::EndWalk()
{
    if (--walking > 0 || !pendingDiscard)
        return;
    pendingDiscard = false;
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        if (it->second.state == StateDiscarded)
        {
            delete it->second.script;
            it = scripts.erase(it);
        }
        else
            ++it;
    }
    Recache();
}

void ScriptComponent::Serialize(XMLHandle& element)
{
    for (auto& [id, entry] : scripts)
    {
        if (entry.state == StateDiscarded)
            continue;
        XMLHandle child = element.GetOrAddChild(ScriptRegistry::GetName(id), 1);
        entry.script->Serialize(child);
    }
}

void ScriptComponent::Deserialize(XMLHandle& element)
{
    for (XMLHandle child : element.Children())
    {
        // Only elements name scripts (comments and text are no scripts).
        if (child.node.type() != pugi::node_element)
            continue;
        const char* name = child.Name();
        const int id = ScriptRegistry::GetID(name);
        if (id >= ScriptRegistry::Count())
        {
            // The other scripts of the entity still load.
            HW_LOG("Unknown script \"" + std::string(name) + "\" skipped");
            continue;
        }
        Script* script = AddScriptByID(id);
        if (script)
            script->Deserialize(child);
    }
}

// The three update passes do not change the table; scripts added during them
// are new (skipped) and removals only mark entries.
void ScriptComponent::WalkEarlyUpdate(double dt)
{
    for (auto& [id, entry] : scripts)
        if (entry.state == StateLive)
            entry.script->EarlyUpdate(dt);
}

// A table of one live script is not walked: the pass then writes nothing
// to the component and reads only its first fields, which a pass over many
// components pays for in memory traffic. A call that changes the table
// (adds and starts a script at once, removes its own) continues as the walk
// would, after the script.
template <void (Script::*Operation)(double)>
void ScriptComponent::Walk(double dt)
{
    Script* const script = sole;
    if (script)
    {
        (script->*Operation)(dt);
        if (sole == script)
            return;
    }
    ++walking;
    auto it = scripts.begin();
    if (script)
    {
        it =
            std::find_if(scripts.begin(), scripts.end(), [script](const auto& e) { return e.second.script == script; });
        if (it != scripts.end())
            ++it;
    }
    for (; it != scripts.end(); ++it)
        if (it->second.state == StateLive)
            (it->second.script->*Operation)(dt);
    EndWalk();
}

void ScriptComponent::WalkUpdate(double dt)
{
    Walk<&Script::Update>(dt);
}

void ScriptComponent::WalkLateUpdate(double dt)
{
    Walk<&Script::LateUpdate>(dt);
}

void ScriptComponent::WalkStartAndDelete()
{
    // Entries that become new or marked during this walk set the flag again.
    SetUnsettled(false);
    ++walking;
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        auto current = it++;
        Entry& entry = current->second;
        if (entry.state == StateNew)
        {
            entry.state = StateLive;
            Recache();
            entry.script->Start();
        }
        else if (entry.state == StateRemoved)
        {
            entry.script->Stop();
            // Stop may have added entries; the saved iterator stays valid
            // because only this walk erases, and only the current entry.
            delete entry.script;
            scripts.erase(current);
            Recache();
        }
    }
    EndWalk();
}

void ScriptComponent::StartScripts()
{
    ++walking;
    for (auto it = scripts.begin(); it != scripts.end(); ++it)
    {
        if (it->second.state == StateNew)
        {
            it->second.state = StateLive;
            Recache();
            it->second.script->Start();
        }
    }
    EndWalk();
}

void ScriptComponent::StartScript(Script* script)
{
    for (auto& [id, entry] : scripts)
        if (entry.script == script && entry.state == StateNew)
        {
            entry.state = StateLive;
            Recache();
            ++walking;
            script->Start();
            EndWalk();
            return;
        }
}

void ScriptComponent::StopScripts()
{
    StopAndDeleteAll();
}

void ScriptComponent::StopAndDeleteAll()
{
    // Every started script is stopped before any is deleted, so a Stop that
    // looks up a sibling script never finds a deleted one.
    ++walking;
    for (auto& [id, entry] : scripts)
    {
        if (entry.state == StateLive || entry.state == StateRemoved)
        {
            entry.state = StateDiscarded;
            Recache();
            entry.script->Stop();
        }
    }
    --walking;
    std::map<int, Entry> doomed;
    doomed.swap(scripts);
    pendingDiscard = false;
    Recache();
    for (auto& [id, entry] : doomed)
        delete entry.script;
}

void ScriptComponent::DrawInspector()
{
    std::map<int, bool> closed;
    ++walking;
    for (auto& [id, entry] : scripts)
    {
        if (entry.state == StateDiscarded)
            continue;
        const std::string name = ScriptRegistry::GetName(id);
        bool open = true;
        if (ImGui::CollapsingHeader(name.c_str(), &open))
        {
            const std::string widgetId = "Script " + std::to_string(id);
            ImGui::PushID(widgetId.c_str());
            if (ScriptWrapper::Concept* wrapper = ScriptRegistry::GetWrapper(id))
                wrapper->Edit(entry.script);
            ImGui::PopID();
        }
        if (!open)
        {
            if (onScriptClosed)
                onScriptClosed(name, owner ? owner->GetHandle() : Handle{});
            closed[id] = true;
        }
    }
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        auto current = it++;
        Entry& entry = current->second;
        if (closed.count(current->first) || entry.state == StateRemoved || entry.state == StateDiscarded)
        {
            if (entry.state == StateLive || entry.state == StateRemoved)
                entry.script->Stop();
            delete entry.script;
            scripts.erase(current);
            Recache();
        }
    }
    EndWalk();
}
