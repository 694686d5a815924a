// Feeds arbitrary text to the key-binding reader as KeyBindings.xml, rebinds
// one button as the key-binding window would, saves and reloads: the
// bindings read back as they were saved, saving them again writes nothing,
// and a file that may not be written is unchanged.
#include "Engine/Input/InputManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("keybindings", {"Config"}), true);
    (void)ready;
    const std::string path = "Config/KeyBindings.xml";
    Fuzz::WriteFile(path, data, size);
    const std::string original = Fuzz::ReadFile(path);

    InputManager first;
    first.LoadKeyBindings(path);
    bool malformed = false;
    // The file's own report that it is kept unwritten, not any record with
    // the word: a binding's value, quoted in its record, may hold it.
    for (const ErrorLog::Record& r : ErrorLog::Instance().m_records)
        malformed = malformed || (r.m_message.rfind(path + " ", 0) == 0 && r.m_message.ends_with("never written"));
    const auto& buttons = InputManager::BindableButtons();
    const std::uint8_t button = buttons[size > 0 ? data[0] % buttons.size() : 0];
    const int key = size > 1 ? 1 + data[1] % 254 : 65;
    first.keyBindings[button] = key;
    first.SaveKeyBindings(path);

    if (malformed)
        FUZZ_CHECK(Fuzz::ReadFile(path) == original);
    else
    {
        InputManager second;
        second.LoadKeyBindings(path);
        FUZZ_CHECK(second.GetBoundKey(button) == key);
        for (std::uint8_t b : buttons)
            FUZZ_CHECK(second.GetBoundKey(b) == first.GetBoundKey(b));
        const std::string written = Fuzz::ReadFile(path);
        second.SaveKeyBindings(path);
        FUZZ_CHECK(Fuzz::ReadFile(path) == written);
    }
    Fuzz::ForgetRecords();
    return 0;
}
