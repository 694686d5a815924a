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

// The least work a chunk of a pass must hold to be worth handing to a
// worker (its submission, the wake-up, the worker's cold caches). Tests set
// it to 0 to cut every pass into the chunks it requests.
extern double MinChunkSeconds;

// How many chunks one pass of the update order is cut into, learnt from the
// pass's own runs: a split pays only when the pass, start to end, takes less
// time for it, and that depends on the machine (its caches, its load) as much
// as on the work. Each candidate count (1, 2, 4, ... up to the allowed
// chunks) keeps its recent time per member; a run uses the fastest known
// count, climbing to the next one while each climb pays, and every few runs
// tries a neighbouring count again, so that the choice follows the machine.
// Counts whose chunks would hold less than MinChunkSeconds of work (by the
// one-chunk time) are never tried. One per pass; used on the thread that
// runs the pass, and a pass never overlaps itself.
struct PassCost
{
    static constexpr unsigned Candidates = 8; // 1 to 128 chunks
    // Runs between two tries of a neighbouring count: a neighbour that
    // loses again waits twice as long for its next try.
    static constexpr unsigned FirstPeriod = 16;
    static constexpr unsigned LastPeriod = 512;

    // The chunks for this run, of `allowed` (the request capped by the
    // threads), for a pass over `members` components.
    unsigned Chunks(unsigned allowed, std::size_t members);
    // Learns from a run cut into `chunks` that took `seconds`, start to end.
    void Record(unsigned chunks, double seconds, std::size_t members);

    double perMember[Candidates] = {};
    bool known[Candidates] = {};
    unsigned lastAllowed = 0;
    unsigned runs = 0;
    unsigned period = FirstPeriod;
    bool up = false;
    bool exploring = false;
};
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
