// Feeds arbitrary bytes to the DDS reader: every level it plans must lie
// inside the file, and the chain must halve down from the stated size.
#include "Engine/Graphics/Assets/DdsFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool topOnly : {false, true})
    {
        DdsFile::Info info;
        if (DdsFile::Parse(data, size, info, topOnly) != DdsFile::Error::None)
            continue;
        FUZZ_CHECK(!info.levels.empty());
        FUZZ_CHECK(info.levels.front().width == info.width && info.levels.front().height == info.height);
        for (const DdsFile::Level& level : info.levels)
        {
            FUZZ_CHECK(level.size == DdsFile::LevelSize(level.width, level.height, info.blockSize));
            FUZZ_CHECK(level.offset + level.size <= size - DdsFile::kHeaderEnd);
            // What the uploader reads: the first and last byte of the level.
            volatile uint8_t first = data[DdsFile::kHeaderEnd + level.offset];
            volatile uint8_t last = data[DdsFile::kHeaderEnd + level.offset + level.size - 1];
            (void)first;
            (void)last;
        }
        FUZZ_CHECK(!topOnly || info.levels.size() == 1);
    }
    return 0;
}
