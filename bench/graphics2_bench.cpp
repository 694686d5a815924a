// Model parsing, skinned-animation update and sprite/particle render preparation.
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/ParticleRenderer.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "tools/models/LmfWriter.h"

namespace
{
// Times model parsing, animation updates and the per-frame preparation of UI sprites and
// particles. Character writes a synthetic model as text, which the parse benchmark loads anew in
// each iteration and the animation benchmark loads once and registers by name. The other
// benchmarks, like the animation one, put each component on its own OwnedEntity, which takes an
// entity from the pool and frees it on destruction. They keep raw component pointers beside the
// owners, so those pointers are good only while the owners live.
struct OwnedEntity
{
    OwnedEntity()
    {
        // Shared by all instances, so every entity made here gets a different id, starting at
        // 90001.
        static std::int32_t id = 90000;
        handle = EntityPool::Allocate(++id);
        entity = handle.Get<Entity>();
        // The entity points back at the handle inside this object, so the object must stay at one
        // address. The benchmarks hold it by unique_ptr, which lets their vectors grow without
        // moving it.
        entity->handle = &handle;
    }
    ~OwnedEntity() { EntityPool::Free(handle); }
    Handle handle;
    Entity* entity;
};

// A skinned character: `boxes` boxes, one bone each in a chain, and two
// animations keyed on every bone.
std::string Character(int boxes, int keys)
{
    lmfgen::ModelDesc d;
    lmfgen::MeshDesc mesh;
    // Moves down to the newest node after each box. Each node gets one child at most, so no later
    // push_back can move a node this pointer refers to.
    lmfgen::NodeDesc* parent = &d.root;
    d.root.name = "Root";
    for (int b = 0; b < boxes; ++b)
    {
        // Vertices from here to the new end of the list belong to this box, and all of them follow
        // its bone with full weight.
        const unsigned first = unsigned(mesh.positions.size());
        const float y = float(b);
        lmfgen::AddBox(mesh, {-0.5f, y, -0.5f}, {0.5f, y + 1, 0.5f});
        // The offset undoes the bone's rest position. Bone 3 sits at 0 + 1 + 1 + 1 = 3 along the
        // chain, and its box starts at y = 3, so the offset is -3.
        lmfgen::Bone bone{"Bone" + std::to_string(b), {}, lmfgen::Translate(0, -y, 0)};
        for (unsigned v = first; v < mesh.positions.size(); ++v)
            bone.weights.push_back({v, 1.0f});
        mesh.bones.push_back(bone);
        parent->children.push_back({bone.name, lmfgen::Translate(0, b ? 1.0f : 0.0f, 0)});
        parent = &parent->children.back();
    }
    d.meshes.push_back(mesh);
    d.materials.push_back({"Tex.dds", "", ""});
    for (const char* name : {"Walk", "Run"})
    {
        lmfgen::AnimDesc a{name, double(keys), 24, {}};
        for (int b = 0; b < boxes; ++b)
        {
            lmfgen::Channel c{"Bone" + std::to_string(b), {}, {{0, 1, 1, 1}}, {}};
            // The inclusive bound gives one key more than `keys`: 48 yields times 0 to 48, so the
            // last key falls on the value passed to AnimDesc above.
            for (int k = 0; k <= keys; ++k)
            {
                c.pos.push_back({double(k), 0, b ? 1.0f : 0.0f, 0.01f * float(k)});
                // s cycles through 0, 0.02, 0.04, 0.06 and 0.08. The first component is derived
                // from it to keep the quaternion at unit length: for 0.08 it is about 0.9968.
                const float s = 0.02f * float(k % 5);
                c.rot.push_back({double(k), std::sqrt(1 - s * s), s, 0, 0});
            }
            a.channels.push_back(c);
        }
        d.animations.push_back(a);
    }
    return lmfgen::Write(d);
}

void BM_ParseLargeModel(benchmark::State& state)
{
    // The text is generated once, outside the timing; building and destroying the Model are inside
    // it.
    const std::string text = Character(int(state.range(0)), 48);
    for (auto _ : state)
    {
        Model m;
        m.LoadFromText(text);
        benchmark::DoNotOptimize(m.meshes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseLargeModel)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_Animate200SkinnedModels(benchmark::State& state)
{
    auto model = std::make_unique<Model>();
    model->LoadFromText(Character(20, 48));
    GraphicsSystem::Instance().models["BenchCharacter.lmf"] = std::move(model);
    std::vector<std::unique_ptr<OwnedEntity>> owners;
    std::vector<ModelRenderer*> renderers;
    for (int i = 0; i < 200; ++i)
    {
        owners.push_back(std::make_unique<OwnedEntity>());
        ModelRenderer* r = owners.back()->entity->AddComponent<ModelRenderer>();
        r->SetModel("BenchCharacter.lmf");
        r->Start();
        // Staggers the start times from 0 to 1.99, so the renderers do not all sample the same
        // moment.
        r->animationTime = 0.01f * float(i);
        renderers.push_back(r);
    }
    for (auto _ : state)
        for (ModelRenderer* r : renderers)
            r->UpdateAnimation(1.0f / 60.0f);
    state.counters["bones"] = 20;
    // The pointers go first, then the entities they point into, and last the model those renderers
    // were set to use.
    renderers.clear();
    owners.clear();
    GraphicsSystem::Instance().models.erase("BenchCharacter.lmf");
}
BENCHMARK(BM_Animate200SkinnedModels)->Unit(benchmark::kMillisecond);

void BM_Prepare10000UISprites(benchmark::State& state)
{
    std::vector<std::unique_ptr<OwnedEntity>> owners;
    std::vector<UIRenderer*> sprites;
    for (int i = 0; i < 10000; ++i)
    {
        owners.push_back(std::make_unique<OwnedEntity>());
        UIRenderer* u = owners.back()->entity->AddComponent<UIRenderer>();
        // Rows of 100: sprite 250 lands at x 50, y 2, with depth 5.
        u->transform->trans_ = Vec3(float(i % 100), float(i / 100), 0);
        u->m_depth = float(i % 7);
        sprites.push_back(u);
    }
    UIDrawItem item;
    for (auto _ : state)
    {
        for (UIRenderer* u : sprites)
            u->Update(1.0f / 60.0f);
        // Emptying the queue is not timed, but it has to happen, or items would pile up from one
        // iteration to the next.
        state.PauseTiming();
        while (SpriteRenderer::Instance().PopItem(item))
        {}
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Prepare10000UISprites)->Unit(benchmark::kMillisecond);

void BM_Prepare50EmittersOf10000(benchmark::State& state)
{
    std::vector<std::unique_ptr<OwnedEntity>> owners;
    std::vector<ParticleEmitter_2*> emitters;
    for (int i = 0; i < 50; ++i)
    {
        owners.push_back(std::make_unique<OwnedEntity>());
        ParticleEmitter_2* p = owners.back()->entity->AddComponent<ParticleEmitter_2>();
        p->transform->trans_ = Vec3(float(i), 0, 0);
        p->settings.Lifetime = Vec2(1000, 1000);
        // At this rate the 0.2 step below calls for 20000 particles, twice the number in the
        // benchmark's name, and the long lifetime keeps them from running out during the timed
        // steps.
        p->settings.Emission_Rate = 100000.0f;
        p->Texture = "Bench.dds";
        p->Start();
        p->Update(0.2f); // fills the store
        emitters.push_back(p);
    }
    for (auto _ : state)
    {
        for (ParticleEmitter_2* p : emitters)
            p->Update(1.0f / 60.0f);
        state.PauseTiming();
        // Drops what this iteration's updates handed over, outside the timing, so the records do
        // not grow over the run.
        ParticleRenderer::Instance().Take();
        ParticleRenderer::Instance().records.clear();
        state.ResumeTiming();
    }
    state.counters["live"] = double(emitters.front()->liveCount);
}
BENCHMARK(BM_Prepare50EmittersOf10000)->Unit(benchmark::kMillisecond);
} // namespace
