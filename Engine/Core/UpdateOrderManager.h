#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Entity.h"

namespace UpdateOrderDetails
{
// Memory hints a pass gives, in stages 0, 1 and 2 (each nearer than the one
// before, so that what it reads has arrived), for a component it reaches a
// few calls later: none for a type whose operation reads only the component. A
// type whose operation reaches further (a script table) declares its own
// overload beside the type, found by argument-dependent lookup.
template <class T>
[[gnu::always_inline]] inline void PrefetchForPass(const T&, int)
{}

// One pass over the update list for component type T, shared out: the
// calling thread and as many workers as the pass has chunks but one take
// blocks of its members from one counter until none is left, each block a
// share of what is left, so the first are large (few hand-offs) and the
// last small. Run returns when every block is done, without waiting for a
// worker that has not started: its turn finds nothing left. So a worker
// that the machine deschedules holds up no more than the block it is in.
//
// A pass calls only the entities that have a T. So that the entities
// without one cost nothing, each type keeps the positions in the update
// list of the entities that have one, with their components, and rebuilds
// that list when the update list is rebuilt or when a T was created or
// destroyed since (the pool counts every change).
//
// A pass that carries a PassCost is cut into no more chunks than its work
// fills (its blocks time themselves for it) and than the running update's
// tuner allows (see SplitTuner).
//
// What must stay true: two passes of one type never run at the same time
// (the update order never overlaps them), and pools change only on the
// main thread, never beside a pass running on the workers. A pass whose
// own operations create or destroy components of its type (scripts on the
// main thread may) sees it at once: from that point the block resolves
// every remaining entity of its range again, as it stands.
template <class T>
class UpdateManager
{
public:
    using Operation = void (*)(T&, double);

    struct FunctionData
    {
        Operation operation = nullptr;
        unsigned jobs = 1;
        // The pass's name for the observer; null for an unnamed pass.
        const char* name = nullptr;
        // True when no component of the type has work for this pass at all
        // (its operation would return at once everywhere): the pass then
        // calls none. Null: every member is called.
        bool (*idle)() = nullptr;
        // What the pass's work cost in its earlier runs. Null: the pass is
        // cut into as many chunks as requested.
        PassCost* cost = nullptr;
    };

    // An entity of the update list that has a T.
    struct Member
    {
        std::size_t position;
        T* component;
    };

    struct UpdateData
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        Operation operation = nullptr;
        // The members within [begin, end), as known when the pass began,
        // and the pool's change count then. Without them (known false)
        // the block resolves every entity of its range.
        bool known = false;
        const Member* first = nullptr;
        const Member* last = nullptr;
        std::uint64_t poolChanges = 0;
        // The block times itself.
        bool timed = false;
        // Components the block called and the seconds it took (when timed);
        // written by whoever runs the block.
        mutable std::size_t visited = 0;
        mutable double seconds = 0.0;
    };

    static void ProcessChunk(const UpdateData& data)
    {
        if (!data.timed)
            return CallChunk(data);
        const auto begin = std::chrono::steady_clock::now();
        CallChunk(data);
        data.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    // A split pass, shared by its caller and its workers' turns. A turn
    // that starts after the pass ended finds nothing left to take, so it
    // holds the pass alive with it.
    struct SharedPass
    {
        const Member* members = nullptr;
        std::size_t count = 0;
        std::size_t listSize = 0;
        Operation operation = nullptr;
        std::uint64_t poolChanges = 0;
        bool timed = false;
        // A block is what is left over this, and no less than `least`.
        std::size_t divisor = 1;
        std::size_t least = 1;
        alignas(64) std::atomic<std::size_t> next{0};
        alignas(64) std::atomic<std::size_t> done{0}; // members of finished blocks
        std::atomic<std::size_t> visited{0};
        std::atomic<std::int64_t> nanoseconds{0};
    };

    // Takes blocks of the pass until none is left.
    static void TakeBlocks(SharedPass& pass)
    {
        std::size_t first = pass.next.load(std::memory_order_relaxed);
        while (first < pass.count)
        {
            const std::size_t size = std::min(pass.count - first, std::max(pass.least, (pass.count - first) / pass.divisor));
            if (!pass.next.compare_exchange_weak(first, first + size, std::memory_order_relaxed))
                continue;
            const std::size_t last = first + size;
            const UpdateData block{first == 0 ? 0 : pass.members[first].position,
                                   last == pass.count ? pass.listSize : pass.members[last].position,
                                   pass.operation,
                                   true,
                                   pass.members + first,
                                   pass.members + last,
                                   pass.poolChanges,
                                   pass.timed};
            ProcessChunk(block);
            pass.visited.fetch_add(block.visited);
            if (block.timed)
                pass.nanoseconds.fetch_add(static_cast<std::int64_t>(block.seconds * 1e9));
            // Last: the waiter reads the sums once every member is done.
            pass.done.fetch_add(size);
            first = pass.next.load(std::memory_order_relaxed);
        }
    }

    static bool PassDone(const void* pass)
    {
        const SharedPass& shared = *static_cast<const SharedPass*>(pass);
        return shared.done.load() == shared.count;
    }

    static void CallChunk(const UpdateData& data)
    {
        if (!data.known)
        {
            data.visited = Resolve(data.begin, data.end, data.operation);
            return;
        }
        const ComponentPool<T>& pool = ComponentPool<T>::Instance();
        if (pool.Changes() != data.poolChanges)
        {
            // An earlier block of this pass changed the pool.
            data.visited = Resolve(data.begin, data.end, data.operation);
            return;
        }
        std::size_t visited = 0;
        for (const Member* m = data.first; m != data.last; ++m)
        {
            // The members' components lie apart in their pool: ask for the
            // ones a few calls ahead while this one runs.
            const std::ptrdiff_t left = data.last - m;
            if (left > PrefetchAhead)
                __builtin_prefetch(m[PrefetchAhead].component);
            if (left > PrefetchAhead * 3 / 4)
                PrefetchForPass(*m[PrefetchAhead * 3 / 4].component, 0);
            if (left > PrefetchAhead / 2)
                PrefetchForPass(*m[PrefetchAhead / 2].component, 1);
            if (left > PrefetchAhead / 4)
                PrefetchForPass(*m[PrefetchAhead / 4].component, 2);
            data.operation(*m->component, TimeStep);
            ++visited;
            if (pool.Changes() != data.poolChanges)
            {
                visited += Resolve(m->position + 1, data.end, data.operation);
                break;
            }
        }
        data.visited = visited;
    }

    static void Run(FunctionData function)
    {
        ObservePass(function.name, PassPhase::Begin, 0);
        static const std::vector<Member> none;
        const std::vector<Member>& members = function.idle && function.idle() ? none : Members();
        const std::uint64_t poolChanges = ComponentPool<T>::Instance().Changes();
        const std::size_t listSize = UpdateList().size();
        const unsigned threads = FrameChunks(listSize);
        unsigned wanted = std::min(threads, std::max(function.jobs, 1u));
        if (function.cost)
        {
            // No more chunks than the update allows, nor than the work fills.
            wanted = std::min({wanted, FrameSplit(), function.cost->Limit(wanted, members.size())});
            if (function.jobs > 1)
                ReportPassSplit(function.cost->Limit(threads, members.size()));
        }

        // A block covers the list from its first member to the next
        // block's (the first from the top, the last to the end), so every
        // position belongs to exactly one block.
        std::size_t visited = 0;
        double seconds = 0.0;
        const unsigned turns = static_cast<unsigned>(std::min<std::size_t>(wanted, members.size()));
        if (turns <= 1)
        {
            const UpdateData whole{0,
                                   listSize,
                                   function.operation,
                                   true,
                                   members.data(),
                                   members.data() + members.size(),
                                   poolChanges,
                                   function.cost != nullptr};
            ProcessChunk(whole);
            visited = whole.visited;
            seconds = whole.seconds;
        }
        else
        {
            auto pass = std::make_shared<SharedPass>();
            pass->members = members.data();
            pass->count = members.size();
            pass->listSize = listSize;
            pass->operation = function.operation;
            pass->poolChanges = poolChanges;
            pass->timed = function.cost != nullptr;
            pass->divisor = std::size_t{turns} * BlocksPerTurn;
            pass->least = std::max<std::size_t>(1, members.size() / (std::size_t{turns} * LeastBlocksPerTurn));
            std::vector<Dispatcher::JobHandle> jobs(turns - 1);
            for (Dispatcher::JobHandle& job : jobs)
            {
                job.Create([pass] { TakeBlocks(*pass); });
                Dispatcher::Instance().Submit(job);
            }
            // The first turn woke one worker; the others start beside it.
            Dispatcher::Instance().Wake(turns - 2);
            TakeBlocks(*pass);
            // Only blocks under way are waited for; the turns no worker has
            // taken yet are dropped with their handles.
            Dispatcher::WaitUntil(&PassDone, pass.get());
            visited = pass->visited.load();
            seconds = static_cast<double>(pass->nanoseconds.load()) * 1e-9;
        }

        if (function.cost)
            function.cost->Record(seconds, members.size());
        ObservePass(function.name, PassPhase::End, visited);
    }

    // The whole pass as one background job; the caller waits on it. A pass
    // with no component to call runs here at once, which does nothing but
    // saves a worker's round trip.
    static void Submit(Dispatcher::JobHandle& job, FunctionData function)
    {
        job.Create(&UpdateManager::Run, function);
        Dispatcher::Instance().Submit(job, Members().empty());
    }

    // The entities of the update list that have a T, in list order;
    // rebuilt here when stale.
    static const std::vector<Member>& Members()
    {
        MemberList& cache = Cache();
        const std::uint64_t version = UpdateListVersion();
        const std::uint64_t changes = ComponentPool<T>::Instance().Changes();
        if (cache.built && cache.listVersion == version && cache.poolChanges == changes)
            return cache.members;
        cache.members.clear();
        const std::vector<Handle>& list = UpdateList();
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            Entity* entity = list[i].Get<Entity>();
            if (!entity || !entity->HasComponent<T>())
                continue;
            if (T* component = entity->GetComponent<T>())
                cache.members.push_back(Member{i, component});
        }
        cache.built = true;
        cache.listVersion = version;
        cache.poolChanges = changes;
        return cache.members;
    }

private:
    // How far ahead the hints start. A script update's hints come in three
    // trips to memory (component, script, its data), each a quarter nearer:
    // sixteen calls between them give each trip the time it takes to land.
    static constexpr std::ptrdiff_t PrefetchAhead = 64;
    // The first block of a turn is a quarter of an even share; blocks
    // shrink to a sixty-fourth of one, so that a worker held up holds up
    // little and taking a block costs nothing beside its work.
    static constexpr std::size_t BlocksPerTurn = 4;
    static constexpr std::size_t LeastBlocksPerTurn = 64;

    struct MemberList
    {
        std::vector<Member> members;
        bool built = false;
        std::uint64_t listVersion = 0;
        std::uint64_t poolChanges = 0;
    };

    static MemberList& Cache()
    {
        static MemberList cache;
        return cache;
    }

    // Every entity of [from, to) resolved as it stands: skip a stale
    // handle, an entity without a T and a reference that does not resolve.
    static std::size_t Resolve(std::size_t from, std::size_t to, Operation operation)
    {
        const std::vector<Handle>& list = UpdateList();
        std::size_t visited = 0;
        for (std::size_t i = from; i < to; ++i)
        {
            Entity* entity = list[i].Get<Entity>();
            if (!entity || !entity->HasComponent<T>())
                continue;
            if (T* component = entity->GetComponent<T>())
            {
                operation(*component, TimeStep);
                ++visited;
            }
        }
        return visited;
    }
};
} // namespace UpdateOrderDetails
