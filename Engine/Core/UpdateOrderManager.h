#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Entity.h"

namespace UpdateOrderDetails
{
    // One pass over the update list for component type T, cut into chunks
    // for the dispatcher: all chunks but the last go to the workers, the last
    // runs on the calling thread, and Run returns when all are done.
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
        };

        struct UpdateData
        {
            std::size_t begin = 0;
            std::size_t end = 0;
            Operation operation = nullptr;
            // Components the chunk called; written by the chunk's own job.
            mutable std::size_t visited = 0;
        };

        static void ProcessChunk(const UpdateData& data)
        {
            const std::vector<Handle>& list = UpdateList();
            std::size_t visited = 0;
            for (std::size_t i = data.begin; i < data.end; ++i)
            {
                Entity* entity = list[i].Get<Entity>();
                if (!entity || !entity->HasComponent<T>())
                    continue;
                if (T* component = entity->GetComponent<T>())
                {
                    data.operation(*component, TimeStep);
                    ++visited;
                }
            }
            data.visited = visited;
        }

        static void Run(FunctionData function)
        {
            ObservePass(function.name, PassPhase::Begin, 0);
            const auto ranges = SplitChunks(UpdateList().size(), function.jobs);
            std::vector<UpdateData> chunks;
            chunks.reserve(ranges.size());
            for (const auto& range : ranges)
                chunks.push_back(UpdateData{range.first, range.second, function.operation});

            std::vector<Dispatcher::JobHandle> jobs(chunks.size() - 1);
            for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
            {
                jobs[i].Create(&UpdateManager::ProcessChunk, std::cref(chunks[i]));
                Dispatcher::Instance().Submit(jobs[i]);
            }
            ProcessChunk(chunks.back());
            for (Dispatcher::JobHandle& job : jobs)
                Dispatcher::Wait(job);

            std::size_t visited = 0;
            for (const UpdateData& chunk : chunks)
                visited += chunk.visited;
            ObservePass(function.name, PassPhase::End, visited);
        }

        // The whole pass as one background job; the caller waits on it.
        static void Submit(Dispatcher::JobHandle& job, FunctionData function)
        {
            job.Create(&UpdateManager::Run, function);
            Dispatcher::Instance().Submit(job);
        }
    };
}
