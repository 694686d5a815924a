// Customer navigation and steering: a path query on a 1,000-node graph, and
// the early-update pass (greeting and steering with its obstacle ray) of 50
// walking customers on one worker and on every hardware thread.
#include <benchmark/benchmark.h>
#include <list>
#include <random>
#include <thread>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Game/NavGraph.h"

namespace
{
// A 40 x 25 grid of nodes 100 units apart; routes go along x first,
// then along z, so a route is up to 63 steps long.
NavGraph GridGraph()
{
    // Node i has column i % 40 and row i / 40: node 85 is column 5, row 2, at (500, 0, 200).
    constexpr int Columns = 40, Rows = 25, Count = Columns * Rows;
    NavGraph graph;
    // One cell for each ordered pair of nodes, a million in all.
    graph.Resize(Count, Count, PathCell{});
    for (int i = 0; i < Count; ++i)
        graph.nodes.push_back(Vec3(100.0f * (i % Columns), 0.0f, 100.0f * (i / Columns)));
    for (int from = 0; from < Count; ++from)
        for (int to = 0; to < Count; ++to)
        {
            const int fx = from % Columns, fz = from / Columns, tx = to % Columns, tz = to / Columns;
            // A cell holds only the next node on the way, so a route is found by following cells.
            // From 85 to 163 (column 3, row 4) the steps are 84, 83, 123, 163. When both ends are
            // the same node, next stays at that node.
            int next = from;
            if (fx != tx)
                next = from + (tx > fx ? 1 : -1);
            else if (fz != tz)
                next = from + (tz > fz ? Columns : -Columns);
            // Rows are start nodes and columns are goals: from 85 to 163 is cell 85163.
            graph.cells[static_cast<std::size_t>(from) * Count + to] = PathCell{0.0f, next};
        }
    return graph;
}

void BM_FindPath1000Nodes(benchmark::State& state)
{
    // Static, so the large table is built once even if the benchmark function is called several
    // times.
    static const NavGraph graph = GridGraph();
    // The fixed seed gives the same queries on every run with the same library. The ranges below
    // span the grid, whose last node is at x 3900, z 2400.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.0f, 3900.0f), z(0.0f, 2400.0f);
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (int i = 0; i < 256; ++i)
        queries.emplace_back(Vec3(x(random), 0.0f, z(random)), Vec3(x(random), 0.0f, z(random)));
    std::list<Vec3> path;
    std::size_t i = 0;
    for (auto _ : state)
    {
        path.clear();
        // Goes round the 256 queries, so the result averages over short and long routes.
        const auto& [start, goal] = queries[i++ % queries.size()];
        graph.FindPath(start, goal, path);
        benchmark::DoNotOptimize(path.size());
    }
}
BENCHMARK(BM_FindPath1000Nodes);

// 50 customers walking across the square, each with a body and a collider
// the others' rays test against.
struct Crowd
{
    Crowd()
    {
        // The comma expression runs both registrations in order, once per process, and yields
        // true.
        static const bool registered = (ScriptRegistry::RegisterAll(), Factory::Instance().RegisterComponents(), true);
        (void)registered;
        level = Level::Create("CrowdBench");
        Scene* scene = level->AddScene("Scn1");
        for (int i = 0; i < 50; ++i)
        {
            Entity* e = scene->CreateEntity().Get<Entity>();
            e->scene = scene;
            e->name = "Customer";
            // Ten to a row, 60 units apart: customer 23 stands at x 180, z 120.
            e->AddComponent<Transform>()->trans_ = Vec3(60.0f * (i % 10), 143.0f, 60.0f * (i / 10));
            e->AddComponent<RigidBodyComponent>()->velocity = Vec3(0.0f, 0.0f, 200.0f);
            e->AddComponent<ColliderComponent>();
            e->AddComponent<ScriptComponent>()->AddScript("CustomerAI");
        }
        level->Start();
        level->ProcessLifecycle();
        // Done after Start and the lifecycle pass, so that nothing in them can replace the walking
        // state set here.
        for (auto& [id, record] : scene->entities)
        {
            auto* customer = record.handle.Get<Entity>()->GetComponent<ScriptComponent>()->GetScript<CustomerAI>();
            customer->moveMode = CustomerAI::Walk;
            // Four copies of one far point. The customers start at z 240 or less, so z 5000 leaves
            // them a long way to walk.
            customer->waypoints.assign(4, Vec3(300.0f, 143.0f, 5000.0f));
        }
        // The benchmark runs one pass directly instead of the whole update, so the list of
        // components is rebuilt here, once all of them exist.
        UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance());
    }
    ~Crowd()
    {
        level->Stop();
        level->Destroy();
    }
    Level* level;
};

void BM_CustomerEarlyUpdate50(benchmark::State& state)
{
    const unsigned threads = static_cast<unsigned>(state.range(0));
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    UpdateOrderDetails::HardwareThreads = threads;
    Dispatcher::Instance().Init(std::max(1u, std::thread::hardware_concurrency() - 1));
    Crowd crowd;
    // No frame loop runs here to advance the clock, so both time values are set by hand to one
    // sixtieth of a second.
    FrameClock::Instance().m_scaledDt = 1.0 / 60.0;
    UpdateOrderDetails::TimeStep = 1.0 / 60.0;
    using Manager = UpdateOrderDetails::UpdateManager<ScriptComponent>;
    // The pass calls EarlyUpdate on each script component it is run over; the thread count is what
    // differs between the two registered arguments.
    const Manager::FunctionData pass{[](ScriptComponent& c, double dt) { c.EarlyUpdate(dt); }, threads, nullptr};
    for (auto _ : state)
        Manager::Run(pass);
    // Put back for the benchmarks that run later in the same process; the crowd itself is
    // destroyed after this line.
    UpdateOrderDetails::HardwareThreads = saved;
}
BENCHMARK(BM_CustomerEarlyUpdate50)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
} // namespace
