// The sound-component pass as the frame runs it: one background job, while
// the main thread keeps playing, re-levelling and updating the audio.

#include <atomic>

#include "Engine/Core/Dispatcher.h"
#include "tests/audio/SoundFixture.h"

TEST_F(SoundFixture, PassRunsAsAJobBesideTheMainThread)
{
    Dispatcher& dispatcher = Dispatcher::Instance();
    dispatcher.Init(2);

    Place(0.0f, true);
    std::vector<SoundComponent*> emitters;
    for (int i = 0; i < 6; ++i)
    {
        SoundComponent* c = Place(static_cast<float>(i * 2));
        // Short sounds end within the run, so the pass restarts them through
        // PlaySound while it holds the audio lock.
        AddEntry(c, i % 2 ? "Audio_Blip.wav" : "Audio_Fire.wav");
        AddEntry(c, "Audio_Blip.wav").outerdist = 4.0f;
        emitters.push_back(c);
    }

    AudioManager& audio = AudioManager::Instance();
    const std::uint8_t blip = static_cast<std::uint8_t>(audio.GetSoundIndex("Audio_Blip.wav"));
    for (int frame = 0; frame < 40; ++frame)
    {
        Dispatcher::JobHandle job;
        job.Create([&emitters] {
            for (SoundComponent* c : emitters)
                c->Update(0.016);
        });
        dispatcher.Submit(job);

        audio.PlaySound(AudioGroup::Interface, blip, 0.8f, 0).Release();
        audio.SetGroupVolume(AudioGroup::Effects, frame % 2 ? 0.5f : 1.0f);
        audio.Update();

        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!job.IsDone() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        ASSERT_TRUE(job.IsDone()) << "the pass did not finish in frame " << frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    for (SoundComponent* c : emitters)
        EXPECT_TRUE(c->sounds[0].handle.IsValid());
    dispatcher.Stop();
}
