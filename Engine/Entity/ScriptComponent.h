#pragma once

#include <cstddef>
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
    // null for a class that is not registered. A live script marked for
    // removal is taken back and goes on running.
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

    // Per-frame passes, each in ascending script id. A table whose scripts
    // all leave an update as Script's empty body is not walked for it, and
    // one where nothing became new or was marked since the last start-and-
    // delete walk needs none.
    void EarlyUpdate(double dt)
    {
        if (hooks & Script::EarlyHook)
            WalkEarlyUpdate(dt);
    }
    void Update(double dt)
    {
        if (hooks & Script::UpdateHook)
            WalkUpdate(dt);
    }
    void LateUpdate(double dt)
    {
        if (hooks & Script::LateHook)
            WalkLateUpdate(dt);
    }
    void StartAndDeleteScripts(double)
    {
        if (unsettled)
            WalkStartAndDelete();
    }

    // Memory hints for a pass that reaches this component a few calls later:
    // stage 0 asks for the first entry of the table, stage 1 (nearer, when
    // that entry has arrived) for its script, stage 2 (when the script has
    // arrived) for what the script names as its updates' data; with one live
    // script there is no entry to wait for (script at 0, its data at 1).
    // They only read the table and the script. Always inlined: the compiler
    // drops a call whose only effect is a hint.
    [[gnu::always_inline]] void Prefetch(int stage) const
    {
        if (stage == 0)
            __builtin_prefetch(&hooks); // may lie on the component's next line
        if (sole)
        {
            if (stage == 0)
            {
                // A script of up to a line lies in one (see ScriptMemory).
                __builtin_prefetch(sole);
            }
            else if (stage == 1)
                if (const void* hint = sole->updateHint)
                    __builtin_prefetch(hint);
            return;
        }
        if (scripts.empty())
            return;
        if (stage == 0)
            __builtin_prefetch(&*scripts.begin());
        else if (stage == 1)
            __builtin_prefetch(scripts.begin()->second.script);
        else if (const void* hint = scripts.begin()->second.script->updateHint)
            __builtin_prefetch(hint);
    }

    // Over every live component: how many have a script overriding that
    // update (one Script::Hook bit), and how many have a script new or
    // marked for removal. A pass finding 0 has no table to walk.
    static std::size_t HookedCount(Script::Hook hook);
    static std::size_t UnsettledCount() { return unsettledCount; }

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

private:
    // What the update passes read first, next to the owner: the table's one
    // script when it has one entry and that entry is live (the common case,
    // updated without a walk over the table), else null.
    Script* sole = nullptr;
    // Update operations that some script of the table (in any state, ever
    // added) overrides, as Script::Hook bits.
    unsigned hooks = 0;
    // Set when an entry becomes new or is marked for removal; cleared when
    // the start-and-delete walk begins.
    bool unsettled = false;
    bool pendingDiscard = false;

public:
    bool active = true;

private:
    // Deletes every entry, stopping the started ones first; leaves the table empty.
    void StopAndDeleteAll();
    void EndWalk();
    // Keeps `sole` true to the table; called after every change of it.
    void Recache();
    template <void (Script::*Operation)(double)>
    void Walk(double dt);
    void WalkEarlyUpdate(double dt);
    void WalkUpdate(double dt);
    void WalkLateUpdate(double dt);
    void WalkStartAndDelete();
    void AddHooks(unsigned added);
    void SetUnsettled(bool value);

    int walking = 0; // depth of walks over the table in progress (main thread)
    std::map<int, Entry> scripts;

    // Over every live component (changed on the main thread only): how many
    // carry each hook bit, and how many are unsettled.
    static inline std::size_t hookedCount[3] = {};
    static inline std::size_t unsettledCount = 0;
};

// The update order's memory hints for a pass about to reach c.
[[gnu::always_inline]] inline void PrefetchForPass(const ScriptComponent& c, int stage)
{
    c.Prefetch(stage);
}
