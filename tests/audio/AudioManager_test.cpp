#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWav.h"

namespace fs = std::filesystem;

namespace
{
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        temp = std::make_unique<TempFolder>("audio_mgr");
        folder = temp->Path();
        WriteTestWav((folder / "Audio_Long.wav").string(), 2000);
        WriteTestWav((folder / "Audio_Short.wav").string(), 50);
    }

    void Start()
    {
        AudioManager& a = AudioManager::Instance();
        a.soundFolder = folder.string() + "/";
        a.Init();
        ASSERT_TRUE(AudioManager::IsReady());
    }

    void TearDown() override
    {
        AudioManager::Instance().Shutdown();
        AudioManager::Instance().soundFolder = "Assets/Audio/";
        temp.reset();
    }

    std::uint8_t Index(const std::string& name) const
    {
        return static_cast<std::uint8_t>(AudioManager::Instance().GetSoundIndex(name));
    }

    static float ChannelVolume(const SoundHandle& h)
    {
        float v = -1.0f;
        if (Platform::Channel* c = h.GetChannel())
            c->GetVolume(&v);
        return v;
    }

    std::unique_ptr<TempFolder> temp;
    fs::path folder;
};
} // namespace

TEST_F(AudioManagerTest, LoadsOnlySoundNamesAndRefusesUnreadableFiles)
{
    struct Case
    {
        const char* name;
        bool listed;
        bool playable;
    };
    const Case cases[] = {
        {"Audio_Chime.ogg", true, true}, // Ogg Vorbis
        {"backup.wav.bak", true, true},  // ".wav" anywhere in the name
        {"broken.wav", true, false},     // not audio at all
        {"cut.wav", true, false},        // header only, no samples
        {"huge.wav", true, false},       // a data chunk declaring 4 GB: refused before decoding
        {"LOUD.WAV", false, false},      // case-sensitive
        {".hidden.wav", false, false},   {"noextension", false, false}, {"notes.txt", false, false},
    };
    fs::copy_file(fs::path(HW_SOURCE_DIR) / "Assets/Audio/Audio_Chime.ogg", folder / "Audio_Chime.ogg");
    WriteTestWav((folder / "backup.wav.bak").string(), 50);
    WriteFile(folder / "broken.wav", "this is not a sound file");
    {
        WriteTestWav((folder / "full.tmp").string(), 50);
        std::ifstream in(folder / "full.tmp", std::ios::binary);
        std::string bytes(30, '\0');
        in.read(bytes.data(), 30);
        WriteFile(folder / "cut.wav", bytes);
        std::ifstream whole(folder / "full.tmp", std::ios::binary);
        std::string huge(std::istreambuf_iterator<char>(whole), {});
        huge.replace(40, 4, "\xff\xff\xff\xff"); // the data chunk's size
        huge.replace(4, 4, "\xff\xff\xff\xff");  // and the RIFF size around it
        WriteFile(folder / "huge.wav", huge);
        fs::remove(folder / "full.tmp");
    }
    WriteTestWav((folder / "LOUD.WAV").string(), 50);
    WriteTestWav((folder / ".hidden.wav").string(), 50);
    WriteFile(folder / "noextension", "x");
    WriteFile(folder / "notes.txt", "x");

    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    Start();
    AudioManager& a = AudioManager::Instance();
    const int count = static_cast<int>(a.soundNames.size());
    EXPECT_EQ(count, 7); // the two of the fixture and five of the table

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int index = a.GetSoundIndex(c.name);
        EXPECT_EQ(index < count, c.listed);
        if (!c.listed)
            continue;
        SoundHandle h = a.PlaySound(AudioGroup::Effects, static_cast<std::uint8_t>(index), 0.5f, 0);
        EXPECT_EQ(h.IsValid(), c.playable);
    }
    // One record per refused file, naming it.
    const auto& records = ErrorLog::Instance().m_records;
    ASSERT_EQ(records.size() - recordsBefore, 3u);
    EXPECT_NE(records[recordsBefore].m_message.find("broken.wav"), std::string::npos);
    EXPECT_NE(records[recordsBefore + 1].m_message.find("cut.wav"), std::string::npos);
    EXPECT_NE(records[recordsBefore + 2].m_message.find("huge.wav refused"), std::string::npos);

    // The name list for the editor: every name, each followed by a NUL.
    EXPECT_EQ(std::count(a.soundNameList.begin(), a.soundNameList.end(), '\0'), count);
    EXPECT_EQ(a.GetSoundIndex("Audio_Missing.wav"), count);
    EXPECT_FALSE(a.PlaySound(AudioGroup::Effects, static_cast<std::uint8_t>(count), 1.0f, 0).IsValid());
}

// The decoding may fail on a worker for a file that loads (the mixer is not
// made for several threads at once): such a file is decoded again, alone,
// before it counts as broken. Without started workers the decode runs at
// BeginInit, so the file is mended between the two halves.
TEST_F(AudioManagerTest, ASoundTheFirstDecodeRefusedIsDecodedAgainBeforeItCountsAsBroken)
{
    WriteFile(folder / "Audio_Late.wav", "not yet a sound file");
    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    AudioManager& a = AudioManager::Instance();
    a.soundFolder = folder.string() + "/";
    a.BeginInit();
    WriteTestWav((folder / "Audio_Late.wav").string(), 50);
    a.FinishInit();
    ASSERT_TRUE(AudioManager::IsReady());
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), recordsBefore);
    EXPECT_TRUE(a.PlaySound(AudioGroup::Effects, Index("Audio_Late.wav"), 0.5f, 0).IsValid());
}

TEST_F(AudioManagerTest, ClampsVolumesAndMapsLoopCounts)
{
    Start();
    AudioManager& a = AudioManager::Instance();
    struct Case
    {
        float requested;
        float played;
    };
    for (const Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}})
    {
        SoundHandle h = a.PlaySound(AudioGroup::Effects, Index("Audio_Long.wav"), c.requested, 0);
        ASSERT_TRUE(h.IsValid());
        EXPECT_FLOAT_EQ(ChannelVolume(h), c.played);
    }

    SoundHandle music = a.PlayMusic(Index("Audio_Long.wav"), 0.3f);
    ASSERT_TRUE(music.IsValid());
    int loops = 0;
    unsigned mode = 0;
    music.GetChannel()->GetLoopCount(&loops);
    music.GetChannel()->GetMode(&mode);
    EXPECT_EQ(loops, -1);
    EXPECT_EQ(mode & Platform::AUDIO_LOOP_NORMAL, Platform::AUDIO_LOOP_NORMAL);
    Platform::ChannelGroup* group = nullptr;
    music.GetChannel()->GetChannelGroup(&group);
    EXPECT_EQ(group, a.GetGroup(AudioGroup::Music)->group);

    SoundHandle thrice = a.PlaySound(AudioGroup::Ambience, Index("Audio_Long.wav"), 0.25f, 2);
    thrice.GetChannel()->GetLoopCount(&loops);
    EXPECT_EQ(loops, 2);

    EXPECT_FALSE(a.PlaySound(9, Index("Audio_Long.wav"), 1.0f, 0).IsValid()); // no such group
}

TEST_F(AudioManagerTest, GroupVolumesPropagateFromEffectsToInterface)
{
    Start();
    AudioManager& a = AudioManager::Instance();
    struct Step
    {
        std::uint8_t group;
        float volume;
        float effects, interface, music;
    };
    const Step steps[] = {
        {AudioGroup::Effects, 0.3f, 0.3f, 0.3f, 1.0f},
        {AudioGroup::Interface, 0.5f, 0.3f, 0.5f, 1.0f},
        {AudioGroup::Music, 1.5f, 0.3f, 0.5f, 1.0f},
        {AudioGroup::Music, 0.2f, 0.3f, 0.5f, 0.2f},
    };
    for (const Step& s : steps)
    {
        a.SetGroupVolume(s.group, s.volume);
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Effects).first, s.effects);
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Interface).first, s.interface);
        EXPECT_FLOAT_EQ(a.GetGroupVolume(AudioGroup::Music).first, s.music);
        float platformVolume = 0.0f;
        a.GetGroup(AudioGroup::Interface)->group->GetVolume(&platformVolume);
        EXPECT_FLOAT_EQ(platformVolume, s.interface);
    }
    EXPECT_FALSE(a.GetGroupVolume(6).second);
    a.SetGroupVolume(6, 0.5f); // nothing to set, nothing created
    EXPECT_EQ(a.channelGroups.size(), 6u);
}

TEST_F(AudioManagerTest, PausingGameAudioSilencesItsChildrenButNotTheInterface)
{
    Start();
    AudioManager& a = AudioManager::Instance();
    SoundHandle effect = a.PlaySound(AudioGroup::Effects, Index("Audio_Long.wav"), 1.0f, 0);
    SoundHandle menu = a.PlaySound(AudioGroup::Interface, Index("Audio_Long.wav"), 1.0f, 0);
    auto audible = [](const SoundHandle& h) {
        float v = -1.0f;
        h.GetChannel()->GetAudibility(&v);
        return v > 0.0f;
    };
    a.SetGroupPaused(AudioGroup::GameAudio, true);
    for (std::uint8_t g = 0; g <= AudioGroup::Voice; ++g)
        EXPECT_TRUE(a.GetGroup(g)->group->EffectivePaused()) << int(g);
    EXPECT_FALSE(a.GetGroup(AudioGroup::Interface)->group->EffectivePaused());
    EXPECT_FALSE(audible(effect));
    EXPECT_TRUE(audible(menu));
    EXPECT_TRUE(effect.IsPlaying()); // paused, not ended

    a.SetGroupPaused(AudioGroup::GameAudio, false);
    EXPECT_TRUE(audible(effect));

    a.StopGroup(AudioGroup::GameAudio);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(menu.IsPlaying());
}

TEST_F(AudioManagerTest, HeldHandleOutlivesItsChannelAndDroppedOnesAreFreed)
{
    Start();
    AudioManager& a = AudioManager::Instance();
    std::list<ChannelRecord>& effects = a.GetGroup(AudioGroup::Effects)->channels;

    SoundHandle held = a.PlaySound(AudioGroup::Effects, Index("Audio_Short.wav"), 1.0f, 0);
    a.PlaySound(AudioGroup::Effects, Index("Audio_Short.wav"), 1.0f, 0).Release();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(held.GetRecord()->refCount.load(), 1);
    {
        SoundHandle copy = held;
        EXPECT_EQ(held.GetRecord()->refCount.load(), 2);
    }
    EXPECT_EQ(held.GetRecord()->refCount.load(), 1);

    // Both end at once, by hand: waiting for the mixer thread would tie the
    // test to the machine's pace.
    ASSERT_EQ(a.GetGroup(AudioGroup::Effects)->group->Stop(), Platform::AUDIO_OK);
    ASSERT_FALSE(held.IsPlaying());
    a.Update();
    ASSERT_EQ(effects.size(), 1u); // the dropped one-shot is gone
    EXPECT_EQ(&effects.front(), held.GetRecord());

    // A newer sound (likely on the same mixer channel) is out of reach of
    // the old handle.
    SoundHandle newer = a.PlaySound(AudioGroup::Effects, Index("Audio_Long.wav"), 1.0f, 0);
    held.Stop();
    held.SetVolume(0.0f);
    EXPECT_TRUE(newer.IsPlaying());
    EXPECT_FLOAT_EQ(ChannelVolume(newer), 1.0f);

    held.Release();
    a.Update();
    EXPECT_EQ(effects.size(), 1u); // only the newer one
}

TEST_F(AudioManagerTest, HandlesAreInertAfterShutdownAndAcrossRestarts)
{
    Start();
    AudioManager& a = AudioManager::Instance();
    SoundHandle h = a.PlaySound(AudioGroup::Music, Index("Audio_Long.wav"), 1.0f, -1);
    ASSERT_TRUE(h.IsValid());
    a.Shutdown();
    EXPECT_FALSE(AudioManager::IsReady());
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(h.IsPlaying());
    h.Stop(); // touches nothing (the sanitizer run checks)
    EXPECT_FALSE(a.PlaySound(AudioGroup::Music, 0, 1.0f, 0).IsValid());
    a.SetGroupVolume(AudioGroup::Music, 0.5f);
    EXPECT_FALSE(a.GetGroupVolume(AudioGroup::Music).second);

    Start(); // a later run does not revive handles of the earlier one
    EXPECT_FALSE(h.IsValid());
    h.Release();
}

TEST_F(AudioManagerTest, SoundsPastTheEightBitIdsAreRefused)
{
    // 2 from the fixture + 255 more: one too many for 8-bit ids.
    for (int i = 0; i < 255; ++i)
        WriteTestWav((folder / ("x" + std::to_string(1000 + i) + ".wav")).string(), 5);
    const std::size_t before = ErrorLog::Instance().m_records.size();
    Start();
    AudioManager& a = AudioManager::Instance();
    EXPECT_EQ(a.soundNames.size(), 256u);
    EXPECT_EQ(a.GetSoundIndex("x1254.wav"), 256); // the last in listing order is not loaded
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1);
}
