// Feeds arbitrary bytes to the sound loader as a sound file. A file declaring
// more than it holds, or in neither of the game's formats, never reaches a
// decoder; a WAV that passes is decoded as the game does, so nothing is
// allocated by a size the file cannot back (the run's malloc limit catches
// that). Ogg files that pass are left to their decoder's own fuzzing.
#include <cstring>

#include "Engine/Platform/Audio.h"
#include "Engine/Platform/SoundFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Platform::AudioSystem* audio = [] {
        Fuzz::EnterTempFolder("sound", {});
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto* system = new Platform::AudioSystem();
        FUZZ_CHECK(system->Init(8) == Platform::AUDIO_OK);
        return system;
    }();
    const bool fits = Platform::CheckSoundFileSizes(data, size).empty();
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return 0;
    Fuzz::WriteFile("sound.wav", data, size);
    Platform::Sound* sound = nullptr;
    const Platform::AudioResult result = audio->CreateSound("sound.wav", Platform::AUDIO_DEFAULT, nullptr, &sound);
    FUZZ_CHECK(fits || result == Platform::AUDIO_ERR_FILE_SIZES);
    if (sound)
        audio->ReleaseSound(sound);
    return 0;
}
