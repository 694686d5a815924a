#pragma once

#include <map>
#include <string>

#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Script.h"
#include "Engine/Entity/TypeName.h"

class Entity;
class XMLHandle;

// An entity's scripts, at most one per class, keyed and walked by script id.
class ScriptComponent
{
public:
    // Life states of an entry.
    enum : int
    {
        StateNew = 0,       // created, Start not run yet
        StateLive = 1,      // started, updated every running frame
        StateRemoved = 2,   // live and marked: stopped and deleted by the next start-and-delete pass
        StateDiscarded = 3, // removed before it started: deleted without Start or Stop
    };

    struct Entry
    {
        Script* script;
        int state;
    };

    // Told when the inspector closes (removes) a script, with its class name
    // and entity; the undo manager installs it to record the removal.
    static inline void (*onScriptClosed)(const std::string& className, Handle entity) = nullptr;

    explicit ScriptComponent(Entity* owner);
    ~ScriptComponent();
    ScriptComponent(const ScriptComponent&) = delete;
    ScriptComponent& operator=(const ScriptComponent&) = delete;

    // The component's script of that class, created (new) when missing;
    // null for a class that is not registered.
    Script* AddScript(const std::string& name);
    Script* AddScriptByID(int id);

    // The script of that class in any state, or null.
    Script* GetScript(const std::string& name);
    Script* GetScriptByID(int id);

    // Typed look-up: null when missing or not a T.
    template <class T>
    T* GetScript()
    {
        return dynamic_cast<T*>(GetScript(TypeName<T>()));
    }

    // Marks a live script for removal by the next start-and-delete pass. A
    // script that has not started yet is dropped at once (it never ran, so
    // nothing needs stopping); inside a walk of the table it is dropped when
    // the walk ends.
    void RemoveScript(int id);

    void Serialize(XMLHandle& element);
    void Deserialize(XMLHandle& element);

    // Per-frame passes, each in ascending script id.
    void EarlyUpdate(double dt);
    void Update(double dt);
    void LateUpdate(double dt);
    void StartAndDeleteScripts(double dt);

    // Start and stop hooks of the component (run when the entity starts or
    // stops): Start starts the scripts not started yet; Stop stops the started
    // ones and deletes them all.
    void StartScripts();
    void StopScripts();
    // Starts one script now when it has not started yet, so the start pass
    // leaves it alone (callers that need a just-added script at once).
    void StartScript(Script* script);
    void Start() { StartScripts(); }
    void Stop() { StopScripts(); }

    // Body of the component's inspector section.
    void DrawInspector();

    const std::map<int, Entry>& Scripts() const { return scripts; }

    Entity* owner;
    bool active = true;

private:
    // Deletes every entry, stopping the started ones first; leaves the table empty.
    void StopAndDeleteAll();
    void EndWalk();

    std::map<int, Entry> scripts;
    int walking = 0;          // depth of walks over the table in progress (main thread)
    bool pendingDiscard = false;
};
