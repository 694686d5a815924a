// The sounds decode on the dispatcher's workers between the two halves of the
// audio start, while the main thread goes on with other work; what the second
// half makes of them is what a load on one thread makes.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Platform/Audio.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWav.h"

TEST(AudioLoad, SoundsDecodeOnTheWorkersAndBecomePlayableInNameOrder)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder temp("audio_load");
    const auto& folder = temp.Path();
    std::filesystem::copy_file(std::filesystem::path(HW_SOURCE_DIR) / "Assets/Audio/Audio_Chime.ogg",
                               folder / "Audio_Chime.ogg");
    for (int i = 0; i < 12; ++i)
        WriteTestWav((folder / ("Audio_" + std::to_string(10 + i) + ".wav")).string(), 100 + 40 * i);
    std::ofstream(folder / "Audio_Broken.wav") << "this is not a sound file";

    Dispatcher::Instance().Init(4);
    AudioManager& audio = AudioManager::Instance();
    audio.soundFolder = folder.string() + "/";
    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    audio.BeginInit();
    EXPECT_FALSE(AudioManager::IsReady()) << "ready only once the second half has run";
    // The main thread's own start-up work meanwhile.
    volatile double busy = 0.0;
    for (int i = 0; i < 200000; ++i)
        busy = busy + i;
    audio.FinishInit();
    ASSERT_TRUE(AudioManager::IsReady());

    ASSERT_EQ(audio.soundNames.size(), 14u);
    for (std::size_t i = 0; i < audio.soundNames.size(); ++i)
    {
        const std::string& name = audio.soundNames[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(audio.sounds.count(static_cast<std::uint8_t>(i)), name == "Audio_Broken.wav" ? 0u : 1u);
    }
    const auto& records = ErrorLog::Instance().m_records;
    ASSERT_EQ(records.size() - recordsBefore, 1u);
    EXPECT_NE(records[recordsBefore].m_message.find("Audio_Broken.wav"), std::string::npos);
    EXPECT_TRUE(
        audio.PlaySound(AudioGroup::Effects, static_cast<std::uint8_t>(audio.GetSoundIndex("Audio_Chime.ogg")), 0.5f, 0)
            .IsValid());

    audio.Shutdown();
    audio.soundFolder = "Assets/Audio/";
    Dispatcher::Instance().Stop();
}

// A shutdown while the decoding is still under way waits for it first.
TEST(AudioLoad, ShutdownBetweenTheHalvesWaitsForTheDecoding)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder temp("audio_load_stop");
    for (int i = 0; i < 8; ++i)
        WriteTestWav((temp.Path() / ("Audio_" + std::to_string(i) + ".wav")).string(), 1500);
    Dispatcher::Instance().Init(2);
    AudioManager& audio = AudioManager::Instance();
    audio.soundFolder = temp.Path().string() + "/";
    audio.BeginInit();
    audio.Shutdown();
    EXPECT_FALSE(AudioManager::IsReady());
    EXPECT_TRUE(audio.sounds.empty());
    audio.FinishInit(); // nothing left to finish
    EXPECT_FALSE(AudioManager::IsReady());
    audio.soundFolder = "Assets/Audio/";
    Dispatcher::Instance().Stop();
}

// SDL sets up its sample converters the first time a conversion is built,
// without a lock: the first decodes of a process, on several threads at once,
// sometimes found none (about one start in six). Each child is a fresh
// process that starts the audio and decodes every shipped sound on fifteen
// threads at once, as the game's start-up does.
namespace
{
void DecodeEveryShippedSoundAtOnceAndExit()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Platform::AudioSystem* system = nullptr;
    if (Platform::AudioSystem::Create(&system) != Platform::AUDIO_OK || system->Init() != Platform::AUDIO_OK)
        std::_Exit(2);
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HW_SOURCE_DIR) / "Assets/Audio"))
        if (entry.path().extension() == ".wav" || entry.path().extension() == ".ogg")
            paths.push_back(entry.path().string());
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 15; ++t)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < paths.size();)
                if (system->DecodeSound(paths[i].c_str()).Result() != Platform::AUDIO_OK)
                    failed.fetch_add(1);
        });
    for (std::thread& t : threads)
        t.join();
    // No clean-up: the process ends here, with its verdict as the exit code.
    std::_Exit(paths.empty() ? 3 : failed.load() == 0 ? 0 : 1);
}
} // namespace

TEST(AudioLoad, TheFirstDecodesOfAProcessOnManyThreadsAtOnceAllSucceed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 20; ++run)
        EXPECT_EXIT(DecodeEveryShippedSoundAtOnceAndExit(), ::testing::ExitedWithCode(0), "") << "start " << run;
}
