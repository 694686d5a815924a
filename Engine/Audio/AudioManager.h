#pragma once
// Every sound of Assets/Audio/ loaded into memory at start-up, played by an
// 8-bit index on one of six channel groups. Playing returns a SoundHandle, a
// counted reference to the channel; the per-frame update frees channels that
// ended and that no handle holds.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Platform/Audio.h"

// One playing (or ended but still held) channel.
struct ChannelRecord
{
    std::atomic<std::int32_t> refCount{0};
    Platform::Channel channel;
};

// A counted reference to a channel record. Inert (touches nothing) once the
// audio manager has shut down, also if it is started again later.
class SoundHandle
{
public:
    SoundHandle() = default;
    explicit SoundHandle(ChannelRecord* record);
    SoundHandle(const SoundHandle& other);
    SoundHandle(SoundHandle&& other) noexcept;
    SoundHandle& operator=(SoundHandle other) noexcept;
    ~SoundHandle() { Release(); }

    // Gives the reference back; the sound plays on.
    void Release();

    // False for an empty handle or after shutdown.
    bool IsValid() const;
    // False when empty, inert or the channel ended.
    bool IsPlaying() const;
    void Stop();
    void SetVolume(float volume);
    void SetPaused(bool paused);

    // The channel, or null when the handle is empty or inert.
    Platform::Channel* GetChannel() const;
    ChannelRecord* GetRecord() const { return record; }

    friend void swap(SoundHandle& a, SoundHandle& b) noexcept
    {
        std::swap(a.valid, b.valid);
        std::swap(a.record, b.record);
        std::swap(a.session, b.session);
    }

private:
    bool valid = false;
    ChannelRecord* record = nullptr;
    std::uint32_t session = 0;
};

struct ChannelGroupRecord
{
    Platform::ChannelGroup* group = nullptr;
    std::list<ChannelRecord> channels; // stable addresses for the handles
    float volume = 1.0f;
};

// Channel group ids.
namespace AudioGroup
{
inline constexpr std::uint8_t Ambience = 0;
inline constexpr std::uint8_t Music = 1;
inline constexpr std::uint8_t Effects = 2;
inline constexpr std::uint8_t Voice = 3;
inline constexpr std::uint8_t Interface = 4;
inline constexpr std::uint8_t GameAudio = 5;
} // namespace AudioGroup

class AudioManager
{
public:
    static AudioManager& Instance();

    // Creates the system and the six groups and loads the sound folder. With
    // no usable audio the game runs silent.
    void Init();
    // Init in two halves, so that the sounds decode on the dispatcher's
    // workers while the main thread does other start-up work: BeginInit
    // starts the system and queues the decoding, FinishInit waits for it and
    // makes the sounds playable, in name order. Both on the main thread;
    // nothing may use the audio manager in between.
    void BeginInit();
    void FinishInit();
    // Loads the sound folder: StartLoadingSounds then FinishLoadingSounds.
    void LoadSounds();
    void StartLoadingSounds();
    void FinishLoadingSounds();
    void Update();
    void Shutdown();

    // Position of the exact name in the sound names, or their number.
    int GetSoundIndex(const std::string& fileName) const;
    // loopCount 0 plays once, -1 loops until stopped, n plays n more times.
    SoundHandle PlaySound(std::uint8_t group, std::uint8_t sound, float volume, int loopCount);
    SoundHandle PlayMusic(std::uint8_t sound, float volume);
    void SetGroupVolume(std::uint8_t group, float volume);
    // The stored volume and whether the group exists.
    std::pair<float, bool> GetGroupVolume(std::uint8_t group) const;

    // Whole-group control (the pause handler pauses 5, the dialogue stops
    // and resumes 3, the level hooks stop 0 and 1). Missing groups: nothing.
    void SetGroupPaused(std::uint8_t group, bool paused);
    void StopGroup(std::uint8_t group);
    ChannelGroupRecord* GetGroup(std::uint8_t group);

    // The one audio lock. Re-entrant, so the sound-component pass can hold it
    // across its tests and still restart a sound through PlaySound.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(mutex); }

    // Set from the end of a successful Init to the start of Shutdown.
    static bool IsReady() { return audioReady.load(std::memory_order_acquire); }
    // Changes with every Init, so handles of an earlier run stay inert.
    static std::uint32_t Session() { return session.load(std::memory_order_acquire); }

    // The folder the sounds are loaded from (tests point it elsewhere).
    std::string soundFolder = "Assets/Audio/";

    std::map<std::uint8_t, Platform::Sound*> sounds;
    std::vector<std::string> soundNames;
    std::map<std::uint8_t, ChannelGroupRecord> channelGroups;
    Platform::AudioSystem* system = nullptr;
    std::string soundNameList;

    ~AudioManager();

private:
    struct PendingSounds;

    AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    SoundHandle Play(std::uint8_t group, std::uint8_t sound, float volume, int loopCount);

    mutable std::recursive_mutex mutex;
    std::unique_ptr<PendingSounds> pending; // decoding between the two halves of a load
    static std::atomic<bool> audioReady;
    static std::atomic<std::uint32_t> session;
};
