/*
 * Runs one AudioSystem from four threads at once. Three workers play a shared sound, change its
 * volume, query the channels and stop them, while the main thread updates the system and pauses
 * and re-levels the groups they play in. The system, sound and groups are shared; each worker
 * keeps its own list of channels.
 */
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Engine/Platform/Audio.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWav.h"

using namespace Platform;

// Sound jobs play, re-level and stop channels on workers while the main
// thread updates and pauses groups.
TEST(AudioThreads, ChannelCallsFromWorkersAreSafe)
{
    TempFolder dir("audio_mt");
    ASSERT_TRUE(WriteTestWav((dir / "blip.wav").string(), 15));
    AudioSystem system;
    ASSERT_EQ(system.Init(32), AUDIO_OK);
    Sound* blip = nullptr;
    ASSERT_EQ(system.CreateSound((dir / "blip.wav").c_str(), 0, nullptr, &blip), AUDIO_OK);
    ChannelGroup *parent = nullptr, *child = nullptr;
    system.CreateChannelGroup("game", &parent);
    system.CreateChannelGroup("effects", &child);
    parent->AddGroup(child);

    std::atomic<bool> stop{false};
    std::atomic<int> played{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&, t] {
            std::vector<Channel> mine;
            while (!stop.load())
            {
                Channel c;
                // Worker 0 starts its channels paused and the others start theirs running, so both
                // ways of starting race with the group calls.
                if (system.PlaySound(blip, child, t == 0, &c) == AUDIO_OK)
                {
                    ++played;
                    c.SetVolume(0.5f);
                    c.SetPaused(false);
                    mine.push_back(c);
                }
                for (auto& m : mine)
                {
                    bool playing = false;
                    m.IsPlaying(&playing);
                }
                // The ninth handle makes a worker stop and drop its oldest.
                if (mine.size() > 8)
                {
                    mine.front().Stop();
                    mine.erase(mine.begin());
                }
            }
        });
    for (int i = 0; i < 100; ++i)
    {
        system.Update();
        parent->SetPaused(i % 2 == 0);
        child->SetVolume(float(i % 10) / 10.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The workers use the system until they see this flag, so they are joined before Close.
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_GT(played.load(), 0);
    EXPECT_EQ(system.Close(), AUDIO_OK);
}
