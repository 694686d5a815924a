#pragma once

#include <cstddef>

class ScriptComponent;
class XMLHandle;

// Base of every game script. A script belongs to exactly one ScriptComponent,
// which creates it through its class's wrapper and is the only one to delete it.
// The slot order of the virtual operations is fixed: every class overrides in
// this layout.
class Script
{
public:
    explicit Script(ScriptComponent* owner) : owner(owner) {}
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Write and read the class's reflected variables as children of element.
    virtual void Serialize(XMLHandle& element) = 0;
    virtual void Deserialize(XMLHandle& element) = 0;

    // Start runs once before the first update; Stop undoes what Start set up
    // (subscriptions, callbacks) before a started script is deleted.
    virtual void Start() = 0;
    virtual void Stop() = 0;

    // Bits naming the three update operations below, for code that skips the
    // ones a class leaves as these empty bodies.
    enum Hook : unsigned
    {
        EarlyHook = 1,
        UpdateHook = 2,
        LateHook = 4,
    };

    virtual void EarlyUpdate(double dt) {}
    virtual void Update(double dt) {}
    virtual void LateUpdate(double dt) {}

    // Extra inspector widgets, drawn after the class's variables.
    virtual void DrawEditor() {}

    virtual ~Script() = default;

    // Scripts live in ScriptMemory: those of one class, created in a row,
    // lie in a row. The size is the script's own class's.
    static void* operator new(std::size_t size);
    static void operator delete(void* storage, std::size_t size);

    // Called once on every new instance, before any load. The few classes that
    // announce themselves to a game system hide this with their own; the base
    // does nothing.
    static void OnCreate(Script&) {}

    ScriptComponent* const owner;

    // Memory the class's updates read besides the script itself (its
    // entity's Transform, say), for the update order's memory hints, which
    // only ask for it ahead and never read it; null for none. A pointer
    // left stale costs nothing but a wasted hint.
    const void* updateHint = nullptr;
};
