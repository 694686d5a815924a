#pragma once

#include <algorithm>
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
// worker (its submission, the wake-up, the worker's cold caches, and the
// next pass reading its components back from other cores, which costs about
// half a millisecond at 10,000 entities). Tests set it to 0 to cut every pass
// into the chunks it requests.
extern double MinChunkSeconds;

// What one pass of the update order costs, learnt from its own timed chunks:
// how many chunks its work could fill with MinChunkSeconds each. One per pass;
// used on the thread that runs the pass, and a pass never overlaps itself.
// A chunk that the machine preempts times its wait as well as its work, and
// on a busy machine most runs have such a chunk: the cost is the least of
// the recent runs, which no wait inflates and which still follows work that
// grows for good within a few runs.
struct PassCost
{
    static constexpr unsigned Runs = 8;

    // Of `allowed` chunks, as many as hold MinChunkSeconds of work each, at
    // least one; one before anything was learnt.
    unsigned Limit(unsigned allowed, std::size_t members) const;
    // Learns from a run: its chunks' summed seconds over its members.
    void Record(double seconds, std::size_t members);

    double secondsPerMember = 0.0; // the least of the recent runs
    bool known = false;
    double recent[Runs] = {};
    unsigned recorded = 0;
};

// How far the passes of the running update split, learnt from whole running
// updates: a split pays only when the update takes less time for it, and that
// depends on the machine (its caches, its load) as much as on the work. A
// pass that its workers write loses what it gains when the next pass reads
// the same components back from their caches, so the passes cannot judge
// this alone. Each candidate (1, 2, 4, ... up to the threads' chunks) is
// judged by the least time per entity of its last few counted updates: on a
// busy machine any update may wait for a preempted thread, and such waits
// only ever add time, so one slow update must not make the fastest count
// lose; a split must also beat one chunk in its median update, so that a
// split whose best updates are rare does not win. The update uses the
// fastest, climbing to the next one while each climb pays, and now and then
// tries a neighbour for a few frames (the first of which pays for the change
// and is not counted); a neighbour that loses again waits twice as long for
// its next try. Times from long ago are dropped once a candidate runs
// again. Main thread only.
class SplitTuner
{
public:
    static constexpr unsigned Candidates = 8; // 1 to 128 chunks
    static constexpr unsigned FirstPeriod = 16;
    static constexpr unsigned LastPeriod = 1024;
    static constexpr unsigned TrialFrames = 4;
    // A candidate's time is the least of this many of its counted updates,
    static constexpr unsigned Window = 8;
    // taken no more than this many updates apart: a trial then starts
    // afresh, and the count in use keeps its times across a trial.
    static constexpr unsigned Stale = TrialFrames + 2;

    // The most chunks any pass may take in this update, of `allowed` (the
    // threads' count), trying candidates up to the first that reaches
    // `useful` (what the largest pass's work fills).
    unsigned Choose(unsigned allowed, unsigned useful);
    // Learns from the update that Choose chose for: its seconds over its
    // entities.
    void Record(double seconds, std::size_t entities);

private:
    unsigned Candidate(unsigned i) const { return std::min(1u << i, allowed); }
    unsigned Best(unsigned top) const;

    struct Times
    {
        double recent[Window] = {};
        unsigned count = 0;      // counted updates in recent, up to Window
        unsigned next = 0;       // where the next one goes
        std::uint64_t stamp = 0; // the update the last one was counted in
        double least = 0.0;
        double median = 0.0;
    };

    Times times[Candidates];
    unsigned allowed = 0;
    unsigned current = 0;   // the candidate this update uses
    unsigned last = 0;      // the one the update before used
    unsigned fastest = 0;   // the fastest when the last one was chosen
    unsigned trial = 0;     // updates left of a trial after this one
    bool exploring = false; // the trial tries a neighbour (not a climb)
    bool countThis = false; // this update's time is learnt
    unsigned frames = 0;    // updates since the last trial
    unsigned period = FirstPeriod;
    bool up = false;
    std::uint64_t updates = 0; // Choose calls
};

// The running update's tuner, and the chunk limit it chose for the passes
// of the latest running update (the paused update keeps it).
SplitTuner& FrameSplitTuner();
unsigned FrameSplit();
// A pass reports how many chunks its work fills, so that the next running
// update knows how far splitting can go at all. Any thread.
void ReportPassSplit(unsigned useful);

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
