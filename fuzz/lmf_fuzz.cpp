// Feeds arbitrary bytes to the model reader as the text of a model file.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "Engine/Graphics/Assets/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        std::cout.setstate(std::ios::failbit); // label messages would flood the run
        return true;
    }();
    (void)quiet;
    Model model;
    model.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
    if (model.hasAnimations && model.rootNode)
    {
        std::vector<Mat4> bones(size_t(std::min(model.boneCount, 4096)), Mat4::Identity());
        for (const ModelAnimation& a : model.animations)
            model.ComputeBoneTransforms(1.5f, a, model.rootNode.get(), Mat4::Identity(), bones);
        if (model.animations.size() > 1)
            model.ComputeBlendedBoneTransforms(0.5f, model.animations[0], model.animations[1], model.rootNode.get(),
                                               Mat4::Identity(), bones);
    }
    return 0;
}
