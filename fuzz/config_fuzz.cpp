// Feeds arbitrary text to the configuration reader as Config/Config.xml: the
// window sizes it hands on are the defaults or inside the sane range, and
// the file is never written.
#include "Engine/Core/Application.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Fuzz::EnterTempFolder("config", {"Config"}), true);
    (void)ready;
    Fuzz::WriteFile("Config/Config.xml", data, size);
    const Application::Config config = Application::ReadConfig();
    using C = Application::Config;
    for (int side : {config.width, config.height})
        FUZZ_CHECK(side == 0 || (side >= C::MinWindowSize && side <= C::MaxWindowSize));
    FUZZ_CHECK(Fuzz::ReadFile("Config/Config.xml") == std::string(reinterpret_cast<const char*>(data), size));
    Fuzz::ForgetRecords();
    return 0;
}
