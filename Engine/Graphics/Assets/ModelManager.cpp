/*
 * Finds the model folders, parses their files on worker jobs and then, on the calling thread,
 * gives the models their textures and buffers if a graphics context is ready. Parsing must be
 * finished before that second stage, because the workers write into the same Model objects.
 */
#include "Engine/Graphics/Assets/ModelManager.h"

#include <chrono>
#include <thread>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/LoadingTick.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Clock.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Registration/AssetPaths.h"

ModelManager& ModelManager::Instance()
{
    static ModelManager instance;
    return instance;
}

// The folder must end in '/'. Only the first file found is used, and models are keyed by file
// name, so two folders holding the same name share the first one's Model.
Model* ModelManager::AddModel(const std::string& folder)
{
    std::vector<std::string> files = Platform::FindFileNames(folder, "*.lmf");
    if (files.empty())
        return nullptr;
    const std::string path = folder + files.front();
    const std::string name = path.substr(path.rfind('/') + 1);
    modelNames.push_back(name);
    auto [it, inserted] = models.emplace(name, nullptr);
    if (inserted)
        it->second = std::make_unique<Model>(path, name);
    return it->second.get();
}

void ModelManager::ParseAll()
{
    const bool drawing = GameWindow::Instance().contextReady;
    // One slot per hardware thread, and at least one, limits how many jobs are under way at once.
    std::vector<Dispatcher::JobHandle> slots(std::max(1u, Platform::HardwareThreadCount()));
    auto tick = [&] {
        if (drawing)
            AssetLoading::Tick();
        std::this_thread::sleep_for(std::chrono::nanoseconds(1));
    };
    auto freeSlot = [&]() -> Dispatcher::JobHandle* {
        for (auto& s : slots)
            if (s.Empty() || s.IsDone())
                return &s;
        return nullptr;
    };
    for (const std::string& entry : Platform::FindFileNames(ModelsFolder, "*"))
    {
        if (entry.empty() || entry[0] == '.' || entry.find('.') != std::string::npos)
            continue;
        // An unchanged size means the Model already existed; submitting it again could have two
        // workers loading one object.
        const size_t before = models.size();
        Model* model = AddModel(ModelsFolder + entry + "/");
        if (!model || models.size() == before)
            continue; // no model file, or its name is taken
        Dispatcher::JobHandle* slot;
        while (!(slot = freeSlot()))
            tick();
        // The raw pointer stays valid while more models are added, since the map owns each Model
        // through a pointer.
        slot->Create([model] { model->LoadFromFile(); });
        Dispatcher::Instance().Submit(*slot);
    }
    // Waits for the last jobs, as loadError is read next and the slots end with this function.
    for (auto& s : slots)
        while (!s.Empty() && !s.IsDone())
            tick();
    // The error log is not for the workers: faults are reported here, one per file.
    for (auto& [name, model] : models)
        if (!model->loadError.empty())
            HW_LOG("Model file " + name + ": " + model->loadError);
}

void ModelManager::LoadModels()
{
    if (loaded)
        return;
    loaded = true;
    ParseAll();
    if (GameWindow::Instance().contextReady)
        for (auto& [name, model] : models)
        {
            model->BindMaterialTextures();
            // Skips models whose first mesh already has its buffers.
            if (model->meshes.empty() || model->meshes.front().vao == 0)
                model->SetupBuffers();
            AssetLoading::Tick();
        }
    joinedModelNames.clear();
    for (const std::string& n : modelNames)
    {
        joinedModelNames += n;
        // Each name ends in a zero byte, so two names give "a.lmf\0b.lmf\0"; use the string's
        // size, not strlen.
        joinedModelNames += '\0';
    }
}
