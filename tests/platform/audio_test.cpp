/*
 * Exercises the audio system through real playback: group volume and pausing, stopping, looping,
 * stale handles, bad input and opening the device. The fixture opens a system with 64 channels,
 * loads a short and a long sound and builds a small group tree; each test then plays into that
 * tree and reads the outcome back through the channel handles. Handles are the main subject, since
 * they can outlast their channel and even the system that gave them out. Tests that need a sound
 * to finish wait for it in real time.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Engine/Platform/Audio.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWav.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace
{

// The group "effects" sits under "game", while "interface" stands apart, so a test can change one
// branch and check that the other is untouched. blip_ is short enough to wait for; long_ lasts a
// hundred times longer, so it is still playing when a test looks at it.
class Audio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTestWav((dir_ / "blip.wav").string(), 30));
        ASSERT_TRUE(WriteTestWav((dir_ / "long.wav").string(), 3000));
        ASSERT_EQ(system_.Init(64), AUDIO_OK);
        ASSERT_EQ(system_.CreateSound((dir_ / "blip.wav").c_str(), AUDIO_DEFAULT, nullptr, &blip_), AUDIO_OK);
        ASSERT_EQ(system_.CreateSound((dir_ / "long.wav").c_str(), AUDIO_DEFAULT, nullptr, &long_), AUDIO_OK);
        ASSERT_EQ(system_.CreateChannelGroup("game", &parent_), AUDIO_OK);
        ASSERT_EQ(system_.CreateChannelGroup("effects", &child_), AUDIO_OK);
        ASSERT_EQ(system_.CreateChannelGroup("interface", &other_), AUDIO_OK);
        ASSERT_EQ(parent_->AddGroup(child_), AUDIO_OK);
    }
    // The result is not checked, because CloseMakesHandlesInert has already closed the system when
    // it gets here.
    void TearDown() override { system_.Close(); }
    Channel Play(Sound* s, ChannelGroup* g, bool paused = false)
    {
        Channel c;
        EXPECT_EQ(system_.PlaySound(s, g, paused, &c), AUDIO_OK);
        return c;
    }
    static float Audibility(const Channel& c)
    {
        // Starts below any real level, so a call that writes nothing matches neither silence nor
        // an expected volume.
        float v = -1.0f;
        c.GetAudibility(&v);
        return v;
    }
    // Waits until the channel has ended (the dummy driver plays in real time).
    static bool WaitEnded(const Channel& c)
    {
        // Gives up after 200 looks 10 ms apart, about two seconds. An error from IsPlaying counts
        // as ended too, because a finished channel's handle may already have gone stale.
        for (int i = 0; i < 200; ++i)
        {
            bool playing = true;
            if (c.IsPlaying(&playing) != AUDIO_OK || !playing)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    TempFolder dir_{"audio"};
    AudioSystem system_;
    Sound* blip_ = nullptr;
    Sound* long_ = nullptr;
    ChannelGroup* parent_ = nullptr;
    ChannelGroup* child_ = nullptr;
    ChannelGroup* other_ = nullptr;
};

} // namespace

TEST_F(Audio, StartedPausedStaysSilentUntilUnpaused)
{
    // Starting paused leaves time to set up looping before the channel reaches the mixer; after
    // SetPaused(false) the loop count is refused.
    Channel c = Play(long_, child_, true);
    bool playing = false, paused = false;
    EXPECT_EQ(c.IsPlaying(&playing), AUDIO_OK);
    EXPECT_TRUE(playing); // a paused channel still counts as playing
    EXPECT_EQ(c.GetPaused(&paused), AUDIO_OK);
    EXPECT_TRUE(paused);
    EXPECT_EQ(Audibility(c), 0.0f);
    // Loop settings are taken while it waits.
    EXPECT_EQ(c.SetMode(AUDIO_LOOP_NORMAL), AUDIO_OK);
    EXPECT_EQ(c.SetLoopCount(-1), AUDIO_OK);
    EXPECT_EQ(c.SetVolume(0.5f), AUDIO_OK);
    EXPECT_EQ(c.SetPaused(false), AUDIO_OK);
    EXPECT_FLOAT_EQ(Audibility(c), 0.5f);
    // Once on the mixer the loop count can no longer change.
    EXPECT_EQ(c.SetLoopCount(2), AUDIO_ERR_UNSUPPORTED);
}

TEST_F(Audio, ParentGroupPausesAndScalesItsChildren)
{
    Channel inChild = Play(long_, child_);
    Channel inOther = Play(long_, other_);
    ASSERT_EQ(child_->SetVolume(0.5f), AUDIO_OK);
    ASSERT_EQ(parent_->SetVolume(0.4f), AUDIO_OK);
    ASSERT_EQ(inChild.SetVolume(0.5f), AUDIO_OK);
    // Volumes multiply up the tree: 0.5 for the channel, 0.5 for the child and 0.4 for the parent
    // give 0.1. The other branch stays at 1.0.
    EXPECT_FLOAT_EQ(Audibility(inChild), 0.1f);
    EXPECT_FLOAT_EQ(Audibility(inOther), 1.0f);

    ASSERT_EQ(parent_->SetPaused(true), AUDIO_OK);
    EXPECT_EQ(Audibility(inChild), 0.0f);
    EXPECT_FLOAT_EQ(Audibility(inOther), 1.0f); // the interface keeps playing
    bool own = true;
    inChild.GetPaused(&own);
    EXPECT_FALSE(own); // the channel's own flag is untouched
    // Started into a paused tree: silent until the tree resumes.
    Channel late = Play(blip_, child_);
    EXPECT_EQ(Audibility(late), 0.0f);

    ASSERT_EQ(parent_->SetPaused(false), AUDIO_OK);
    EXPECT_FLOAT_EQ(Audibility(inChild), 0.1f);
    EXPECT_GT(Audibility(late), 0.0f);
}

TEST_F(Audio, GroupStopEndsItsChannelsAndItsChildrens)
{
    Channel a = Play(long_, child_);
    Channel b = Play(long_, parent_);
    Channel c = Play(long_, other_);
    ASSERT_EQ(parent_->Stop(), AUDIO_OK);
    // Starts true, so the false below shows that IsPlaying writes its result even when it reports
    // a stale handle.
    bool playing = true;
    EXPECT_EQ(a.IsPlaying(&playing), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    EXPECT_EQ(b.IsPlaying(&playing), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(c.IsPlaying(&playing), AUDIO_OK);
    EXPECT_TRUE(playing);
}

TEST_F(Audio, HandleOutlivesItsChannelSafely)
{
    Channel old = Play(blip_, child_);
    ASSERT_TRUE(WaitEnded(old));
    EXPECT_EQ(system_.Update(), AUDIO_OK);
    // A new sound may take the same mixer channel; the old handle must not reach it.
    std::vector<Channel> fresh;
    // Eight new sounds make it likely that one of them lands on the channel the old handle used to
    // name. The three refused calls must then leave all eight playing at full volume.
    for (int i = 0; i < 8; ++i)
        fresh.push_back(Play(long_, child_));
    EXPECT_EQ(old.Stop(), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(old.SetVolume(0.0f), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(old.SetPaused(true), AUDIO_ERR_INVALID_HANDLE);
    for (const auto& f : fresh)
    {
        bool playing = false;
        EXPECT_EQ(f.IsPlaying(&playing), AUDIO_OK);
        EXPECT_TRUE(playing);
        EXPECT_FLOAT_EQ(Audibility(f), 1.0f);
    }
    // Counts the eight new sounds alone; the ended one is no longer included.
    EXPECT_EQ(system_.GetChannelsPlaying(), 8);
}

TEST_F(Audio, LoopCountKeepsAShortSoundGoing)
{
    // Both start paused because a loop count is accepted only before the channel is on the mixer.
    Channel once = Play(blip_, child_, true);
    Channel endless = Play(blip_, child_, true);
    ASSERT_EQ(endless.SetMode(AUDIO_LOOP_NORMAL), AUDIO_OK);
    ASSERT_EQ(endless.SetLoopCount(-1), AUDIO_OK);
    once.SetPaused(false);
    endless.SetPaused(false);
    // The single play serves as the clock: once it has ended, the endless one, released just after
    // it, has to be looping to be heard 150 ms later.
    ASSERT_TRUE(WaitEnded(once));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    bool playing = false;
    EXPECT_EQ(endless.IsPlaying(&playing), AUDIO_OK);
    EXPECT_TRUE(playing);
    EXPECT_EQ(endless.Stop(), AUDIO_OK);
    EXPECT_EQ(endless.IsPlaying(&playing), AUDIO_ERR_INVALID_HANDLE);
}

TEST_F(Audio, BadInputsFailWithoutSideEffects)
{
    // A non-null junk value, never dereferenced here, so the null check below proves that a failed
    // CreateSound clears its output.
    Sound* s = reinterpret_cast<Sound*>(0x1);
    EXPECT_EQ(system_.CreateSound((dir_ / "missing.wav").c_str(), 0, nullptr, &s), AUDIO_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(s, nullptr);
    {
        // The file exists but holds no audio, which has to give a format error rather than a
        // missing file.
        std::FILE* f = std::fopen((dir_ / "junk.ogg").c_str(), "wb");
        std::fputs("not a sound", f);
        std::fclose(f);
    }
    EXPECT_EQ(system_.CreateSound((dir_ / "junk.ogg").c_str(), 0, nullptr, &s), AUDIO_ERR_FORMAT);
    Channel c;
    EXPECT_EQ(system_.PlaySound(nullptr, child_, false, &c), AUDIO_ERR_INVALID_PARAM);
    EXPECT_TRUE(c.IsEmpty());
    bool playing = true;
    EXPECT_EQ(c.IsPlaying(&playing), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    // A group cannot be put under its own child, nor under itself.
    EXPECT_EQ(child_->AddGroup(parent_), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(child_->AddGroup(child_), AUDIO_ERR_INVALID_PARAM);
    ChannelGroup* up = nullptr;
    // The refused AddGroup calls must leave the existing tree as it was.
    child_->GetParentGroup(&up);
    EXPECT_EQ(up, parent_);
}

TEST_F(Audio, EveryChannelBusyGivesNoChannel)
{
    // Fills all 64 channels given to Init. Paused channels take up a slot as well, and dropping
    // the returned handles does not free them.
    for (int i = 0; i < 64; ++i)
        Play(long_, other_, true);
    Channel extra;
    EXPECT_EQ(system_.PlaySound(long_, other_, false, &extra), AUDIO_ERR_CHANNEL_ALLOC);
    EXPECT_TRUE(extra.IsEmpty());
}

TEST_F(Audio, CloseMakesHandlesInert)
{
    Channel c = Play(long_, child_);
    ASSERT_EQ(system_.Close(), AUDIO_OK);
    bool playing = true;
    EXPECT_EQ(c.IsPlaying(&playing), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(c.Stop(), AUDIO_ERR_INVALID_HANDLE);
    // A second system can open the device again; the old handle stays stale.
    AudioSystem again;
    // The device can be opened again only because Close released it; while one system holds it, a
    // second Init gives AUDIO_ERR_ALREADY_OPEN.
    ASSERT_EQ(again.Init(64), AUDIO_OK);
    Sound* s = nullptr;
    ASSERT_EQ(again.CreateSound((dir_ / "long.wav").c_str(), 0, nullptr, &s), AUDIO_OK);
    Channel d;
    ASSERT_EQ(again.PlaySound(s, nullptr, false, &d), AUDIO_OK);
    // The old handle must fail here without stopping the new system's channel, which is checked
    // next.
    EXPECT_EQ(c.Stop(), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(d.IsPlaying(&playing), AUDIO_OK);
    EXPECT_TRUE(playing);
}

TEST(AudioDevice, OnlyOneSystemHoldsTheDevice)
{
    AudioSystem a, b;
    ASSERT_EQ(a.Init(16), AUDIO_OK);
    EXPECT_EQ(b.Init(16), AUDIO_ERR_ALREADY_OPEN);
    unsigned version = 0;
    EXPECT_EQ(a.GetVersion(&version), AUDIO_OK);
    EXPECT_GE(version, 0x10800u);
}
