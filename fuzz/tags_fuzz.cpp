// Feeds arbitrary text to the tag table as Tags.xml, renames one tag as the
// tag manager would, saves and reloads: the new name reads back, every other
// slot reads back as it was, and a file that was not written is unchanged.
#include "Engine/Entity/TagRegistry.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("tags", {"Data/EntityTags"}), true);
    (void)ready;
    const char* path = "Data/EntityTags/Tags.xml";
    Fuzz::WriteFile(path, data, size);
    TagRegistry& tags = TagRegistry::Instance();
    tags.names.fill("");
    tags.Load();
    bool malformed = false;
    for (const ErrorLog::Record& r : ErrorLog::Instance().m_records)
        malformed = malformed || r.m_message.find("malformed") != std::string::npos;

    // The slot and the new name come from the input's first bytes; a name as
    // a text field gives it: printable characters only.
    const std::int32_t slot = size > 0 ? data[0] % TagRegistry::TagCount : 0;
    std::string name = "Tag";
    for (size_t i = 1; i < size && i < 12; ++i)
        if (data[i] >= 0x20 && data[i] < 0x7f)
            name.push_back(static_cast<char>(data[i]));
    const auto before = tags.names;
    tags.names[static_cast<std::size_t>(slot)] = name;
    const std::string unused = TagRegistry::UnusedName(slot);
    const std::string saved = name.find(unused) != std::string::npos ? unused : name;
    const std::string original = Fuzz::ReadFile(path);
    tags.Save();

    tags.Load();
    if (malformed)
        FUZZ_CHECK(Fuzz::ReadFile(path) == original);
    else if (name != before[static_cast<std::size_t>(slot)])
    {
        for (std::int32_t i = 0; i < TagRegistry::TagCount; ++i)
            FUZZ_CHECK(tags.names[static_cast<std::size_t>(i)] ==
                       (i == slot ? saved : before[static_cast<std::size_t>(i)]));
        // Saving what was just read writes nothing.
        const std::string written = Fuzz::ReadFile(path);
        tags.Save();
        FUZZ_CHECK(Fuzz::ReadFile(path) == written);
    }
    Fuzz::ForgetRecords();
    return 0;
}
