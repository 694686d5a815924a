#pragma once
// What the asset loaders call between files so that the loading screen keeps
// moving. The renderer, which draws that screen, installs the hook when it is
// made; without it (tools, tests without a window) a tick does nothing.
//
//     AssetLoading::tick = [] { GraphicsSystem::Instance().DrawLoadingScreen(); };
//     for (file : files) { Load(file); AssetLoading::Tick(); }
namespace AssetLoading
{
inline void (*tick)() = nullptr;

inline void Tick()
{
    if (tick)
        tick();
}
} // namespace AssetLoading
