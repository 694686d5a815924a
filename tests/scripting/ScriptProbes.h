#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Entity/Script.h"
#include "Engine/Entity/ScriptComponent.h"

// Scripts that record every call they receive, for lifecycle tests. They are
// registered after the game classes, so their ids follow the 78 game ids in
// the order A < B < C.
class ProbeScript : public Script
{
public:
    using Hook = std::function<void(ProbeScript&)>;

    ProbeScript(ScriptComponent* owner, const char* tag) : Script(owner), tag(tag) {}
    ~ProbeScript() override { Record("Delete"); }

    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override { Call("Start", onStart); }
    void Stop() override { Call("Stop", onStop); }
    void EarlyUpdate(double) override { Record("Early"); }
    void Update(double) override { Call("Update", onUpdate); }
    void LateUpdate(double) override { Record("Late"); }
    void DrawEditor() override { Record("DrawEditor"); }

    static std::vector<std::string>& Calls();

    Hook onStart, onStop, onUpdate;
    const char* tag;

private:
    void Record(const char* what) { Calls().push_back(std::string(tag) + ":" + what); }
    void Call(const char* what, const Hook& hook)
    {
        Record(what);
        if (hook)
            hook(*this);
    }
};

class ProbeA : public ProbeScript
{
public:
    explicit ProbeA(ScriptComponent* o) : ProbeScript(o, "A") {}
};
class ProbeB : public ProbeScript
{
public:
    explicit ProbeB(ScriptComponent* o) : ProbeScript(o, "B") {}
};
class ProbeC : public ProbeScript
{
public:
    explicit ProbeC(ScriptComponent* o) : ProbeScript(o, "C") {}
};

// A script that overrides no update at all (its start and stop do nothing).
class ProbeQuiet : public Script
{
public:
    explicit ProbeQuiet(ScriptComponent* o) : Script(o) {}
    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override {}
    void Stop() override {}
};

// Registers the game classes, then the probes (once per process).
void RegisterScriptsForTests();
