// Feeds arbitrary text to the two sprite-sheet description readers: a sheet
// under Assets/SpriteSheets and the loading screen's Loading.xml. Every
// animation read is then played through its frames.
#include "Engine/Core/XMLHandle.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Frame/LoadingScreen.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/UIDrawItem.h"
#include "fuzz/FuzzSupport.h"

namespace
{
// Plays each record under its own name, first by time, then by step, then by frame number, ending
// with a reset. The two SetFrame arguments, -1 and frameCount, lie just outside a range that
// counts from zero.
void PlayEvery(SpriteSheetLibrary& library)
{
    for (const SpriteSheetRecord& record : library.records)
    {
        SpriteSheetAnimation animation;
        animation.SetAnimation(record.name);
        for (int i = 0; i < 5; ++i)
            animation.Update(0.05f);
        animation.Step(3);
        animation.SetFrame(-1);
        animation.SetFrame(record.frameCount);
        animation.Reset();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression enters the folder while the static is set up, so it happens once per
    // process and not once per input.
    static const bool ready = (Fuzz::EnterTempFolder("sprites", {"Sheets", "Loading"}), true);
    (void)ready;
    SpriteSheetLibrary& library = SpriteSheetLibrary::Instance();
    // The library is a singleton that outlives one input. Records left from an earlier input would
    // be played again, and a failure would then not repeat from its own input alone.
    library.records.clear();
    library.names.clear();
    library.folder = "Sheets/";

    Fuzz::WriteFile("Sheets/Sheet.xml", data, size);
    library.LoadSheet("Sheet.dds", 0);
    PlayEvery(library);

    // Empties the sheet's records, so the second PlayEvery does not play them again.
    library.records.clear();
    Fuzz::WriteFile("Loading/Loading.xml", data, size);
    LoadingScreen& screen = LoadingScreen::Instance();
    if (screen.Load("Loading/"))
    {
        // A hand-made clock keeps runs repeatable: 40 ticks of 150 ms cover six seconds, and the
        // flag is true on the 31st tick alone.
        auto now = LoadingScreen::Clock::time_point{} + std::chrono::seconds(1);
        for (int i = 0; i < 40; ++i)
            screen.Tick(now += std::chrono::milliseconds(150), i == 30);
        UIDrawItem item;
        // Drains the shared queue, so no item waits there for the next input.
        while (SpriteRenderer::Instance().PopItem(item))
        {}
    }
    PlayEvery(library);
    Fuzz::ForgetRecords();
    return 0;
}
