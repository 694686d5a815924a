#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Graphics/Assets/Fnv1a.h"

class Model;

// Start-up loading of every model folder under Assets/Models/ into the graphics
// system's model registry: files parsed on the dispatcher's workers, GPU buffers
// made on the main thread.
class ModelManager
{
public:
    static ModelManager& Instance();

    // Registers the folder's first .lmf file; null when it has none. An already
    // registered name returns the model registered first.
    Model* AddModel(const std::string& folder);
    // Main thread, once; later calls do nothing.
    void LoadModels();
    // The parse step alone (no GL), for tools and tests.
    void ParseAll();

    bool loaded = false;
    // The model registry (the graphics system reaches it under the same names):
    // name -> model, the names in loading order, and them with a NUL after each.
    std::unordered_map<std::string, std::unique_ptr<Model>, Fnv1a> models;
    std::vector<std::string> modelNames;
    std::string joinedModelNames;

private:
    ModelManager() = default;
};
