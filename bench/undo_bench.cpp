// Recording and undoing 10,000 edits of reflected variables, and the memory
// that the undo stack holds after them (its MemoryPool blocks and its heap).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/World/LevelChangeTrigger.h"

namespace
{
constexpr int kEdits = 10000;
constexpr int kEntities = 100;

// An edited level of kEntities entities, each with a float and a string script variable.
struct EditedLevel
{
    EditedLevel()
    {
        static const bool tables = (ScriptRegistry::RegisterAll(), Factory::Instance().RegisterComponents(), true);
        (void)tables;
        level = Level::Create("UndoBench");
        Scene* scene = level->AddScene("Scn");
        Editor::Instance().mode = Editor::EditModeBit;
        Editor::Instance().editedLevel = level;
        for (int i = 0; i < kEntities; ++i)
        {
            Handle h = scene->CreateEntity();
            Entity* e = h.Get<Entity>();
            e->scene = scene;
            auto* scripts = e->AddComponent<ScriptComponent>();
            scripts->AddScript("CloudBehaviour");
            scripts->AddScript("LevelChangeTrigger");
            entities.push_back(h);
        }
    }
    ~EditedLevel()
    {
        UMRManager::Instance().Clear();
        Editor::Instance().editedLevel = nullptr;
        level->Destroy();
    }

    // Edit i: every fourth one a text, the others a float; never merged.
    void Record(int i)
    {
        Handle h = entities[static_cast<std::size_t>(i % kEntities)];
        UMRManager& undo = UMRManager::Instance();
        if (i % 4 == 3)
        {
            auto* trigger = Entity::GetScript<LevelChangeTrigger>(h);
            const std::string before = trigger->LevelToChange;
            trigger->LevelToChange = "Level" + std::to_string(i);
            undo.RecordDataAction<LevelChangeTrigger, std::string>(h, "LevelToChange", before, false);
        }
        else
        {
            auto* cloud = Entity::GetScript<CloudBehaviour>(h);
            const float before = cloud->Speed;
            cloud->Speed = static_cast<float>(i);
            undo.RecordDataAction<CloudBehaviour, float>(h, "Speed", before, false);
        }
    }

    Level* level = nullptr;
    std::vector<Handle> entities;
};

// The MemoryPool block that an action of this class takes.
template <class Action>
double BlockBytes()
{
    return static_cast<double>(4u << MemoryPool::ClassIndex(sizeof(Action)));
}

void BM_Record10000Edits(benchmark::State& state)
{
    EditedLevel edited;
    double heapBytes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        UMRManager::Instance().Clear();
        const std::size_t heapBefore = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i)
            edited.Record(i);
        state.PauseTiming();
        heapBytes = static_cast<double>(mallinfo2().uordblks - heapBefore);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
    // The stack's heap (its queue; the short names stay inside the strings)
    // and the pool blocks of its actions: three float edits in four, one text.
    state.counters["heap_bytes_held"] = heapBytes;
    state.counters["pool_bytes_held"] =
        kEdits / 4 * (3 * BlockBytes<UMRDataAction<CloudBehaviour, float>>() +
                      BlockBytes<UMRDataAction<LevelChangeTrigger, std::string>>());
    state.counters["action_bytes"] = static_cast<double>(sizeof(UMRDataAction<CloudBehaviour, float>));
    state.counters["entries"] = static_cast<double>(UMRManager::Instance().undoStack.size());
}
BENCHMARK(BM_Record10000Edits)->Unit(benchmark::kMillisecond);

void BM_Undo10000Edits(benchmark::State& state)
{
    EditedLevel edited;
    for (auto _ : state)
    {
        state.PauseTiming();
        UMRManager::Instance().Clear();
        for (int i = 0; i < kEdits; ++i)
            edited.Record(i);
        state.ResumeTiming();
        while (UMRManager::Instance().Undo())
        {}
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
    state.counters["redo_entries"] = static_cast<double>(UMRManager::Instance().redoStack.size());
}
BENCHMARK(BM_Undo10000Edits)->Unit(benchmark::kMillisecond);

// A drag: 10,000 merged changes of one variable stay one entry.
void BM_Merge10000DragSteps(benchmark::State& state)
{
    EditedLevel edited;
    Handle h = edited.entities.front();
    auto* cloud = Entity::GetScript<CloudBehaviour>(h);
    for (auto _ : state)
    {
        UMRManager::Instance().Clear();
        for (int i = 0; i < kEdits; ++i)
        {
            const float before = cloud->Speed;
            cloud->Speed = before + 1.0f;
            UMRManager::Instance().RecordDataAction<CloudBehaviour, float>(h, "Speed", before, i > 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
    state.counters["entries"] = static_cast<double>(UMRManager::Instance().undoStack.size());
}
BENCHMARK(BM_Merge10000DragSteps)->Unit(benchmark::kMillisecond);
} // namespace
