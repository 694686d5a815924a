// Feeds arbitrary text to the archetype catalogue as an archetype file, makes
// an instance in a level, copies it, and runs the level for two frames.
#include "fuzz/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartEngine("archetype");
    Fuzz::WriteFile("Data/Archetypes/Fuzz.xml", data, size);
    Factory& factory = Factory::Instance();
    factory.archetypeDocuments.clear();
    factory.archetypeNames.clear();
    factory.LoadArchetypes();

    Level* level = Level::Create("Fuzz");
    Scene* scene = level->AddScene("Main");
    Handle instance = factory.CreateFromArchetype("Fuzz", *scene);
    factory.DuplicateEntity(instance);
    Fuzz::RunTwoFramesAndDestroy(level);
    factory.archetypeDocuments.clear();
    return 0;
}
