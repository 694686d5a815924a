#pragma once
// Sound playback: a system, sounds loaded whole into memory, channels and
// nested channel groups, over SDL2_mixer. Channels are small value handles
// with a generation, so a handle to a channel that has ended (or to a system
// that was closed) fails harmlessly instead of touching a newer sound.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Platform
{

enum AudioResult : int
{
    AUDIO_OK = 0,
    AUDIO_ERR_INVALID_HANDLE = 1, // stale or empty channel, no system
    AUDIO_ERR_INVALID_PARAM = 2,
    AUDIO_ERR_FILE_NOT_FOUND = 3,
    AUDIO_ERR_FORMAT = 4,         // the file could not be decoded
    AUDIO_ERR_INITIALIZATION = 5, // no audio device, not even the dummy one
    AUDIO_ERR_UNINITIALIZED = 6,  // Init was not called or Close was
    AUDIO_ERR_CHANNEL_ALLOC = 7,  // every channel is busy
    AUDIO_ERR_ALREADY_OPEN = 8,   // another system holds the device
    AUDIO_ERR_UNSUPPORTED = 9,    // e.g. changing the loop count of a started channel
    AUDIO_ERR_FILE_SIZES = 10,    // the file declares more data than it holds: never decoded
};

// Sound and channel modes
constexpr unsigned AUDIO_DEFAULT = 0x0;
constexpr unsigned AUDIO_LOOP_OFF = 0x1;
constexpr unsigned AUDIO_LOOP_NORMAL = 0x2;

// Layer version as 0xMMmmpp.
constexpr unsigned AUDIO_VERSION = 0x00020602;

class AudioSystem;
class ChannelGroup;

class Sound
{
public:
    const std::string& GetName() const { return path_; }
    // Length in milliseconds.
    unsigned GetLength() const;

private:
    friend class AudioSystem;
    std::string path_;
    Mix_Chunk* chunk_ = nullptr;
    unsigned mode_ = AUDIO_DEFAULT;
};

// A sound file read, checked and decoded, but not yet one of a system's
// sounds. Decoding touches nothing of the system but its device format, so
// files may decode on any threads at once, beside the system's own work, as
// long as the system stays open; AdoptSound then makes one playable. A
// result never adopted frees its samples.
class DecodedSound
{
public:
    DecodedSound() = default;
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;
    DecodedSound(DecodedSound&& other) noexcept;
    DecodedSound& operator=(DecodedSound&& other) noexcept;
    ~DecodedSound();

    AudioResult Result() const { return result_; }
    // The decoder's own words when it refused the file; empty otherwise.
    const std::string& Error() const { return error_; }

private:
    friend class AudioSystem;
    std::string path_;
    std::string error_;
    Mix_Chunk* chunk_ = nullptr;
    AudioResult result_ = AUDIO_ERR_UNINITIALIZED;
};

// A reference to a playing channel. Copyable; valid until the channel ends
// or is stopped, then every call returns AUDIO_ERR_INVALID_HANDLE.
class Channel
{
public:
    Channel() = default;
    AudioResult IsPlaying(bool* playing) const; // paused channels are playing
    AudioResult Stop();
    AudioResult SetVolume(float volume); // 0 silent, 1 full
    AudioResult GetVolume(float* volume) const;
    AudioResult SetPaused(bool paused);
    AudioResult GetPaused(bool* paused) const; // own flag, not the groups'
    AudioResult SetMode(unsigned mode);        // AUDIO_LOOP_OFF / AUDIO_LOOP_NORMAL
    AudioResult GetMode(unsigned* mode) const;
    // -1 loops forever, 0 plays once, n plays n + 1 times; applies when the
    // loop mode is AUDIO_LOOP_NORMAL. Set before the channel first unpauses.
    AudioResult SetLoopCount(int count);
    AudioResult GetLoopCount(int* count) const;
    AudioResult GetChannelGroup(ChannelGroup** group) const;
    // Effective state after the groups' pause and volume (tests, debugging).
    AudioResult GetAudibility(float* volume) const;
    bool IsEmpty() const { return system_ == 0; }
    bool operator==(const Channel& o) const
    {
        return system_ == o.system_ && index_ == o.index_ && generation_ == o.generation_;
    }

private:
    friend class AudioSystem;
    std::uint32_t system_ = 0; // serial of the system that made it
    std::int32_t index_ = -1;
    std::uint32_t generation_ = 0;
};

class ChannelGroup
{
public:
    const std::string& GetName() const { return name_; }
    AudioResult SetPaused(bool paused);
    AudioResult GetPaused(bool* paused) const; // own flag
    AudioResult SetVolume(float volume);
    AudioResult GetVolume(float* volume) const; // own volume
    // Stops every channel of this group and of the groups under it.
    AudioResult Stop();
    // Moves child under this group (from wherever it was). A group cannot be
    // put under itself or under one of its own children.
    AudioResult AddGroup(ChannelGroup* child, bool propagateClock = true, void* connection = nullptr);
    AudioResult GetParentGroup(ChannelGroup** parent) const;
    // Channels of this group only that have not ended.
    AudioResult GetNumChannels(int* count) const;
    AudioResult IsPlaying(bool* playing) const;
    // Paused when this group or any group above it is; volume is the product.
    bool EffectivePaused() const;
    float EffectiveVolume() const;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    ChannelGroup* parent_ = nullptr;
    std::string name_;
    float volume_ = 1.0f;
    bool paused_ = false;
};

class AudioSystem
{
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Allocates a system; never fails here.
    static AudioResult Create(AudioSystem** system);
    // Closes and deletes the system.
    AudioResult Release();

    AudioResult GetVersion(unsigned* version) const;
    // Opens the audio device with maxChannels channels (1024 when <= 0). With
    // no usable device the dummy driver is used, with the same channel rules.
    AudioResult Init(int maxChannels = 1024, unsigned flags = 0, void* extra = nullptr);
    bool IsOpen() const { return open_; }
    // Stops everything and releases sounds, groups and the device.
    AudioResult Close();
    // Frees the state of channels that have ended. Call once per frame.
    AudioResult Update();

    // Loads the whole file (WAV or OGG) into memory. On failure *sound is null.
    AudioResult CreateSound(const char* path, unsigned mode, void* extra, Sound** sound);
    // CreateSound in two steps: the file decoded (any thread, see
    // DecodedSound), then the result adopted as one of the system's sounds.
    DecodedSound DecodeSound(const char* path) const;
    AudioResult AdoptSound(DecodedSound& decoded, unsigned mode, Sound** sound);
    AudioResult ReleaseSound(Sound* sound);
    // New groups hang under the master group.
    AudioResult CreateChannelGroup(const char* name, ChannelGroup** group);
    AudioResult GetMasterChannelGroup(ChannelGroup** group);
    // Plays sound on a channel of group (master when null). Started paused,
    // it stays silent until unpaused; it is also silent while any group above
    // it is paused.
    AudioResult PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel* channel);

    // Channels not yet ended (tests, debugging).
    int GetChannelsPlaying() const;
    // The name of the SDL audio driver in use ("dummy" in CI).
    const char* GetDriverName() const;

private:
    friend class Channel;
    friend class ChannelGroup;
    struct Slot
    {
        std::uint32_t generation = 1;
        int state = 0; // 0 free, 1 waiting for its first unpause, 2 on the mixer
        int mixer = -1;
        Sound* sound = nullptr;
        ChannelGroup* group = nullptr;
        float volume = 1.0f;
        bool paused = false;
        unsigned mode = AUDIO_DEFAULT;
        int loopCount = -1;
        std::uint32_t doneMark = 0; // mixer channel's end count when it started
    };
    template <class F>
    static AudioResult WithChannel(const Channel& c, F&& f);
    Slot* Lookup(const Channel& c) const;
    void Apply(Slot& slot);
    void ApplyGroupTree(ChannelGroup* group);
    bool Start(Slot& slot);
    void Free(Slot& slot);
    bool Ended(const Slot& slot) const;
    void Halt(Slot& slot);
    float EffectiveVolume(const Slot& slot) const;
    bool EffectivePaused(const Slot& slot) const;
    bool OwnsGroup(const ChannelGroup* group) const;
    bool InTree(const ChannelGroup* group, const ChannelGroup* root) const;
    static AudioSystem* Find(std::uint32_t serial);

    mutable std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<int> mixerOwner_; // slot index per mixer channel, -1 free
    std::vector<std::unique_ptr<Sound>> sounds_;
    std::vector<std::unique_ptr<ChannelGroup>> groups_;
    ChannelGroup* master_ = nullptr;
    std::uint32_t serial_ = 0;
    bool open_ = false;
    bool startedSubsystem_ = false;
};

} // namespace Platform
