#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "Engine/Entity/Script.h"
#include "Engine/Entity/ScriptMemory.h"
#include "Engine/Platform/PoolBlocks.h"

namespace
{
std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// A script of exactly one cache line, as the cloud script is.
struct LineScript : Script
{
    explicit LineScript(ScriptComponent* owner) : Script(owner) {}
    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override {}
    void Stop() override {}
    char data[64 - sizeof(Script)] = {};
};
static_assert(sizeof(LineScript) == 64);
} // namespace

TEST(ScriptMemory, SlotSizesKeepALineWholeAndStartLargerSlotsOnALine)
{
    const struct
    {
        std::size_t size, slot;
    } cases[] = {{1, 16},   {16, 16},   {17, 32},   {32, 32},     {33, 64},     {64, 64},
                 {65, 128}, {100, 128}, {129, 192}, {8192, 8192}, {8193, 8256}};
    for (const auto& c : cases)
        EXPECT_EQ(ScriptMemory::SlotSize(c.size), c.slot) << c.size << " bytes";
}

// A size no script has, so that this test alone uses its slots. They are
// given back last first, so that a second run of the test (or a later
// batch) gets them in the same order again.
TEST(ScriptMemory, ScriptsOfOneSizeCreatedInARowLieInARow)
{
    if (!ScriptMemory::InSlots)
        GTEST_SKIP() << "every script is a heap block of its own here";
    constexpr std::size_t size = 4000; // slots of 4032 bytes, 16 to a block
    const std::size_t slot = ScriptMemory::SlotSize(size);
    std::vector<void*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(ScriptMemory::Allocate(size));
    std::size_t inARow = 0;
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        EXPECT_EQ(Address(made[i]) % 64, 0u) << i;
        if (i > 0 && Address(made[i]) == Address(made[i - 1]) + slot)
            ++inARow;
    }
    // Each block holds 16 slots; only the step from one block to the next
    // may jump.
    EXPECT_GE(inARow, made.size() - 1 - made.size() / (Platform::PoolBlockBytes / slot));
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ScriptMemory::Free(*it, size);
    EXPECT_EQ(ScriptMemory::Allocate(size), made[0]) << "the slot given back last is handed out first";
    ScriptMemory::Free(made[0], size);
}

TEST(ScriptMemory, AScriptOfALineTakesOneAndItsSlotComesBackOnDelete)
{
    if (!ScriptMemory::InSlots)
        GTEST_SKIP() << "every script is a heap block of its own here";
    auto* a = new LineScript(nullptr);
    const std::uintptr_t where = Address(a);
    EXPECT_EQ(where % 64, 0u);
    a->data[0] = 1;
    delete a;
    auto* b = new LineScript(nullptr);
    EXPECT_EQ(Address(b), where);
    EXPECT_EQ(b->data[0], 0) << "a new script has its class's defaults";
    delete b;
}
