#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Entity.h"

namespace UpdateOrderDetails
{
// Memory hints a pass gives, in two steps, for a component it reaches a few
// calls later: none for a type whose operation reads only the component. A
// type whose operation reaches further (a script table) declares its own
// overload beside the type, found by argument-dependent lookup.
template <class T>
[[gnu::always_inline]] inline void PrefetchForPass(const T&, int)
{}

// One pass over the update list for component type T, shared out in
// chunks: the calling thread and as many workers as the pass has chunks
// but one each take pieces of the pass (a few per chunk), one at a time,
// until none is left, and Run returns when all are done. So a worker that
// the machine deschedules holds up no more than the piece it is in, and a
// worker that comes late finds the work already done; the caller takes up
// the workers' turns that no worker has taken by then.
//
// A pass calls only the entities that have a T. So that the entities
// without one cost nothing, each type keeps the positions in the update
// list of the entities that have one, with their components, and rebuilds
// that list when the update list is rebuilt or when a T was created or
// destroyed since (the pool counts every change). The members are shared
// out evenly between the pieces.
//
// A pass that carries a PassCost is cut into no more chunks than its work
// fills (its chunks time themselves for it) and than the running update's
// tuner allows (see SplitTuner).
//
// What must stay true: two passes of one type never run at the same time
// (the update order never overlaps them), and pools change only on the
// main thread, never beside a pass running on the workers. A pass whose
// own operations create or destroy components of its type (scripts on the
// main thread may) sees it at once: from that point the chunk resolves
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
        // the chunk resolves every entity of its range.
        bool known = false;
        const Member* first = nullptr;
        const Member* last = nullptr;
        std::uint64_t poolChanges = 0;
        // The chunk times itself.
        bool timed = false;
        // Components the chunk called and the seconds it took (when timed);
        // written by the chunk's own job.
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

    // The pieces of one pass and the next one to take.
    struct Pieces
    {
        std::vector<UpdateData> pieces;
        std::atomic<std::size_t> next{0};
    };

    // Takes the pass's pieces one at a time until none is left.
    static void TakePieces(Pieces& shared)
    {
        for (std::size_t i = shared.next.fetch_add(1, std::memory_order_relaxed); i < shared.pieces.size();
             i = shared.next.fetch_add(1, std::memory_order_relaxed))
            ProcessChunk(shared.pieces[i]);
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
            // An earlier piece of this pass changed the pool.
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
            if (left > PrefetchAhead / 2)
                PrefetchForPass(*m[PrefetchAhead / 2].component, 0);
            if (left > PrefetchAhead / 4)
                PrefetchForPass(*m[PrefetchAhead / 4].component, 1);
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

        // Each piece covers the list from its first member to the next
        // piece's (the first from the top, the last to the end), so every
        // position belongs to exactly one piece. No piece is empty.
        const std::size_t pieceCount =
            wanted == 1
                ? 1
                : std::max<std::size_t>(1, std::min<std::size_t>(members.size(), std::size_t{wanted} * PiecesPerChunk));
        const auto shares = SplitEvenly(members.size(), static_cast<unsigned>(pieceCount));
        Pieces pieces;
        pieces.pieces.reserve(shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i)
        {
            const Member* first = members.data() + shares[i].first;
            const Member* last = members.data() + shares[i].second;
            const std::size_t begin = i == 0 ? 0 : first->position;
            const std::size_t end = i + 1 == shares.size() ? listSize : last->position;
            pieces.pieces.push_back(
                UpdateData{begin, end, function.operation, true, first, last, poolChanges, function.cost != nullptr});
        }

        // One turn per chunk but the caller's; more turns than pieces would
        // find nothing.
        const std::size_t turns = std::min<std::size_t>(wanted, pieces.pieces.size());
        std::vector<Dispatcher::JobHandle> jobs(turns - 1);
        for (Dispatcher::JobHandle& job : jobs)
        {
            job.Create(&UpdateManager::TakePieces, std::ref(pieces));
            Dispatcher::Instance().Submit(job);
        }
        TakePieces(pieces);
        // Turns no worker has taken yet are taken up here (they find no
        // piece left); the others end with the piece they are in.
        for (Dispatcher::JobHandle& job : jobs)
            Dispatcher::WaitHelping(job);

        std::size_t visited = 0;
        double seconds = 0.0;
        for (const UpdateData& chunk : pieces.pieces)
        {
            visited += chunk.visited;
            seconds += chunk.seconds;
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
    static constexpr std::ptrdiff_t PrefetchAhead = 16;
    // Pieces per chunk: enough that a worker held up holds up little, few
    // enough that taking one costs nothing beside its work.
    static constexpr std::size_t PiecesPerChunk = 4;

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
