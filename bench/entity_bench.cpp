/*
 * Times single entity operations: resolving handles and components, adding and removing a
 * component, creating an entity and serializing one. Entities come straight from the pool, without
 * a scene or level. A small owner type frees its entity on scope exit, while the creation
 * benchmark does so by hand because that is part of what it times.
 */
#include <benchmark/benchmark.h>
#include <vector>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"

namespace
{
// The entity keeps the address of this object's handle member, so an instance must stay where it
// was built; a copy would also free the same entity twice.
struct BenchEntity
{
    BenchEntity() : handle(EntityPool::Allocate(1)) { handle.Get<Entity>()->handle = &handle; }
    ~BenchEntity() { EntityPool::Free(handle); }
    Entity* operator->() const { return handle.Get<Entity>(); }
    Handle handle;
};
} // namespace

// A component lookup as the per-frame passes do it: index, handle, generation.
static void BM_ResolveComponent(benchmark::State& state)
{
    BenchEntity e;
    e->AddComponent<ModelRenderer>();
    for (auto _ : state)
        benchmark::DoNotOptimize(e->GetComponent<Transform>());
}
BENCHMARK(BM_ResolveComponent);

static void BM_ResolveHandle(benchmark::State& state)
{
    BenchEntity e;
    Handle h = e.handle;
    for (auto _ : state)
        benchmark::DoNotOptimize(h.Get<Entity>());
}
BENCHMARK(BM_ResolveHandle);

// Add and remove of a Transform-dependent component (two references and two
// pool slots each way); the pool's live list holds Arg components.
static void BM_AddRemoveComponent(benchmark::State& state)
{
    // Sized once and never grown, which keeps those handle addresses valid.
    std::vector<BenchEntity> others(static_cast<std::size_t>(state.range(0)));
    for (auto& o : others)
        o->AddComponent<ModelRenderer>();
    BenchEntity e;
    for (auto _ : state)
    {
        e->AddComponent<ModelRenderer>();
        e->RemoveComponent<ModelRenderer>();
    }
}
BENCHMARK(BM_AddRemoveComponent)->Arg(0)->Arg(1000);

static void BM_CreateEntity(benchmark::State& state)
{
    for (auto _ : state)
    {
        Handle h = EntityPool::Allocate(1);
        h.Get<Entity>()->AddComponent<Transform>();
        EntityPool::Free(h);
    }
}
BENCHMARK(BM_CreateEntity);

static void BM_SaveEntity(benchmark::State& state)
{
    BenchEntity e;
    e->name = "Bench";
    e->AddComponent<ModelRenderer>();
    XMLHandle root;
    root.Open("EntityBenchDocument", "Root", XMLFlags::InMemory);
    for (auto _ : state)
    {
        // The same child name and index are asked for on every pass; opening the document stays
        // untimed.
        XMLHandle element = root.GetOrAddChild("Bench", 1);
        e->Serialize(element);
    }
}
BENCHMARK(BM_SaveEntity);
