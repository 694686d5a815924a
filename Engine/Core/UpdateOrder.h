#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Entity/Handle.h"

class Scene;

// The active scenes, in activation order; the frame's update list is built
// from them. Scene::Activate appends, Scene::Deactivate removes.
class ActiveSceneList
{
public:
    static ActiveSceneList& Instance();

    void Add(Scene* scene);
    // Removes the first occurrence; false when the scene was not listed.
    bool Remove(Scene* scene);

    std::vector<Scene*> scenes;
    bool rebuild = true;
};

namespace UpdateOrderDetails
{
// Time step handed to every pass of the current update.
extern double TimeStep;
// Hardware threads as the platform reports them (never below 1).
extern unsigned HardwareThreads;
// Every handle of every active scene; rebuilt only when flagged.
const std::vector<Handle>& UpdateList();
// Changes whenever the update list does.
std::uint64_t UpdateListVersion();
// The update list for code that fills it by hand (benchmarks, tools);
// taking it counts as a change.
std::vector<Handle>& EditUpdateList();

// Rebuilds the update list when flagged; true when it is empty.
bool RebuildUpdateList(ActiveSceneList& list);

// Chunk count of a frame: 1 with fewer entities than threads, else H.
unsigned FrameChunks(std::size_t count);
// Half-open ranges of the update list for a pass of `requested` chunks
// over `count` handles: at most H chunks, never fewer than one, the
// first (count mod chunks) one longer.
std::vector<std::pair<std::size_t, std::size_t>> SplitChunks(std::size_t count, unsigned requested);

void Update(ActiveSceneList& list);
void PausedUpdate(ActiveSceneList& list);

// What a frame runs, for tools and tests that follow it: every pass
// reports its beginning and its end (with the number of components it
// called), and the plain calls between the passes report themselves as
// steps, named "Class::Member".
enum class PassPhase
{
    Begin,
    End,
    Step,
};
using PassObserver = void (*)(const char* name, PassPhase phase, std::size_t visited);
// Set only while no update runs. It is called on the thread that runs the
// pass, which for background passes and their chunks is a worker.
extern PassObserver Observer;
inline void ObservePass(const char* name, PassPhase phase, std::size_t visited)
{
    if (Observer && name)
        Observer(name, phase, visited);
}

void ScriptPasses(unsigned n);
void PhysicsPasses(unsigned n);
void TransformPasses(unsigned n);
void RenderJobs(unsigned n);
} // namespace UpdateOrderDetails
