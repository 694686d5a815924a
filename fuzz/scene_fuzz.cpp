// Feeds arbitrary text to level building as a scene file, then runs the
// level for two frames: loops and depth in the hierarchy, unknown components,
// stale references and odd values must neither crash nor hang the game.
#include "fuzz/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartEngine("scene");
    Fuzz::WriteFile("Data/Scenes/Fuzz_Main.xml", data, size);
    XMLHandle file;
    file.Open("Data/Levels/Fuzz", "Level", XMLFlags::InMemory);
    file.RemoveChildren();
    file.GetOrAddChild("Main", 1);
    Level* level = Level::Create("Fuzz");
    level->LoadScenes(file);
    Fuzz::RunTwoFramesAndDestroy(level);
    return 0;
}
