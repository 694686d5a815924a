// Feeds arbitrary text to the dialogue database as
// Data/Dialogue/DialogueSystemDatabase.xml: every category and sequence has
// its name and its combo-box entry, and a file that cannot be read loads
// nothing.
#include <algorithm>

#include "Game/DialogueSystem/DialogueSystem.h"
#include "fuzz/FuzzSupport.h"

namespace
{
std::size_t Entries(const std::string& choices)
{
    return static_cast<std::size_t>(std::count(choices.begin(), choices.end(), '\0'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("dialogue", {"Data/Dialogue"}), true);
    (void)ready;
    DialogueSystem& dialogue = DialogueSystem::Instance();
    dialogue.categories.clear();
    dialogue.categoryNames.clear();
    dialogue.categoryNameChoices.clear();
    Fuzz::WriteFile("Data/Dialogue/DialogueSystemDatabase.xml", data, size);
    dialogue.LoadDatabase();

    FUZZ_CHECK(dialogue.categoryNames.size() == dialogue.categories.size());
    FUZZ_CHECK(Entries(dialogue.categoryNameChoices) == dialogue.categories.size());
    for (const DialogueCategory& category : dialogue.categories)
    {
        FUZZ_CHECK(category.sequenceNames.size() == category.sequences.size());
        FUZZ_CHECK(Entries(category.sequenceNameChoices) == category.sequences.size());
    }
    Fuzz::ForgetRecords();
    return 0;
}
