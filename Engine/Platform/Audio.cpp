/*
 * Plays sounds through SDL_mixer behind handles that go stale when their sound ends. A file is
 * decoded into a DecodedSound, adopted by the open system as a Sound, then played in a slot: state
 * 1 waits without a mixer channel, state 2 has been started on one, and 0 is free. Channel calls
 * pass through WithChannel, which finds the system by serial and the slot by index and generation.
 * Slots, sounds and groups are guarded by the system's recursive mutex; the registry mutex guards
 * which system is active.
 */
#include "Engine/Platform/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/SoundFile.h"

namespace Platform
{

namespace
{

// Guards g_active and g_nextSerial. Where both locks are needed this one is taken before the
// system's mutex_; the opposite order could deadlock against Init, Close or WithChannel.
std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}
AudioSystem* g_active = nullptr; // the system holding the device (one at a time)
// Starts at 1 because 0 marks a closed system, and Find refuses it.
std::uint32_t g_nextSerial = 1;

// Per mixer channel: how many times it finished. Written on the audio thread
// (or inside a halt), read by the owner to tell that a channel has ended.
std::atomic<std::atomic<std::uint32_t>*> g_done{nullptr};
std::atomic<int> g_doneSize{0};

// SDL_mixer forbids calls into the mixer from this callback, so it only counts. The slot is given
// back later by Update, Lookup or Start, when they see that the count has moved.
void SDLCALL OnChannelFinished(int channel)
{
    std::atomic<std::uint32_t>* done = g_done.load();
    if (done && channel >= 0 && channel < g_doneSize.load())
        done[channel].fetch_add(1);
}

int MixerVolume(float v)
{
    // This form also turns NaN into silence.
    if (!(v > 0.0f))
        return 0;
    // 0.5 gives 64, while 2.0 gives 256 and is cut to MIX_MAX_VOLUME, 128.
    long m = std::lround(double(v) * MIX_MAX_VOLUME);
    return int(std::min<long>(m, MIX_MAX_VOLUME));
}

} // namespace

// ---- Sound ----------------------------------------------------------------

unsigned Sound::GetLength() const
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The mixer converts samples to the device's format on loading, so the length is worked out
    // from the opened device and not from the file.
    if (!chunk_ || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0)
        return 0;
    unsigned bytesPerFrame = unsigned(SDL_AUDIO_BITSIZE(format) / 8) * unsigned(channels);
    if (bytesPerFrame == 0)
        return 0;
    // At 44100 Hz in 16-bit stereo a frame is 4 bytes, so 176400 bytes are 44100 frames, or 1000
    // ms. The 64-bit product matters: in 32 bits, frames * 1000 would overflow after about 97
    // seconds at that rate.
    return unsigned((std::uint64_t(chunk_->alen) / bytesPerFrame) * 1000 / unsigned(freq));
}

// ---- AudioSystem ----------------------------------------------------------

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem()
{
    Close();
}

AudioResult AudioSystem::Create(AudioSystem** system)
{
    if (!system)
        return AUDIO_ERR_INVALID_PARAM;
    *system = new AudioSystem();
    return AUDIO_OK;
}

// Deletes the object through its destructor, which runs Close, so the system and the Sound and
// ChannelGroup pointers it gave out are dead afterwards.
AudioResult AudioSystem::Release()
{
    delete this;
    return AUDIO_OK;
}

AudioResult AudioSystem::GetVersion(unsigned* version) const
{
    if (!version)
        return AUDIO_ERR_INVALID_PARAM;
    *version = AUDIO_VERSION;
    return AUDIO_OK;
}

// The caller holds RegistryMutex. That is enough to read open_ and serial_ here, because Init and
// Close change them under the same lock.
AudioSystem* AudioSystem::Find(std::uint32_t serial)
{
    return g_active && serial != 0 && g_active->serial_ == serial && g_active->open_ ? g_active : nullptr;
}

// A second call on an open system changes nothing and succeeds; a call while another system is
// open is refused. A maxChannels of zero or less gives 1024.
AudioResult AudioSystem::Init(int maxChannels, unsigned, void*)
{
    std::lock_guard<std::mutex> reg(RegistryMutex());
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (open_)
        return AUDIO_OK;
    if (g_active)
        return AUDIO_ERR_ALREADY_OPEN;
    int n = maxChannels > 0 ? maxChannels : 1024;

    auto* done = new std::atomic<std::uint32_t>[n];
    for (int i = 0; i < n; ++i)
        done[i].store(0);
    // The counters are in place before the callback that writes to them is installed further down.
    g_done.store(done);
    g_doneSize.store(n);

    // Tried twice, first with the normal driver and then with the dummy one. startedSubsystem_
    // records whether SDL audio was started here, so that Close leaves it running if something
    // else had started it.
    auto open = [&]() {
        if (!SDL_WasInit(SDL_INIT_AUDIO))
        {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return false;
            startedSubsystem_ = true;
        }
        return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    };
    bool ok = open();
    if (!ok)
    {
        // No usable device: the dummy driver keeps the same channel behaviour.
        std::printf("Platform::AudioSystem: no audio device (%s); using the dummy driver\n", SDL_GetError());
        // SDL chooses its driver when the subsystem starts, so the subsystem is shut down here for
        // the second attempt to start it with the hint in force.
        if (startedSubsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = open();
    }
    if (!ok)
    {
        std::printf("Platform::AudioSystem: audio could not start: %s\n", SDL_GetError());
        if (startedSubsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
        // The callback is not installed yet, so the counters can be deleted at once.
        g_doneSize.store(0);
        g_done.store(nullptr);
        delete[] done;
        return AUDIO_ERR_INITIALIZATION;
    }
    Mix_Init(MIX_INIT_OGG);
    // SDL picks its sample converters the first time a conversion is built,
    // without a lock: a decode on a worker that raced another there found
    // none ("No conversion from source format to float available"). One
    // conversion built here, before any decode runs, makes the choice.
    SDL_AudioCVT primer;
    SDL_BuildAudioCVT(&primer, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
    Mix_AllocateChannels(n);
    Mix_ChannelFinished(OnChannelFinished);

    // There are as many slots as mixer channels, but their numbers are independent: a slot may
    // land on any mixer channel. mixerOwner_ maps a mixer channel to its slot index, or -1 when it
    // has none.
    slots_.assign(std::size_t(n), Slot());
    mixerOwner_.assign(std::size_t(n), -1);
    // Later groups are created under the master, so its volume and pause reach them through the
    // parent walk.
    auto master = std::make_unique<ChannelGroup>();
    master->system_ = this;
    master->name_ = "master";
    master_ = master.get();
    groups_.push_back(std::move(master));
    // Each successful Init takes a new serial, so a handle from before a Close does not match the
    // reopened system.
    serial_ = g_nextSerial++;
    open_ = true;
    g_active = this;
    return AUDIO_OK;
}

// Order matters here: the system is withdrawn from Find first, the channels are halted before
// their samples are freed, and the callback is removed before its counters are deleted. Sound and
// group pointers given out earlier are dead afterwards.
AudioResult AudioSystem::Close()
{
    std::lock_guard<std::mutex> reg(RegistryMutex());
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!open_)
        return AUDIO_OK;
    open_ = false;
    if (g_active == this)
        g_active = nullptr;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& s : sounds_)
        if (s->chunk_)
            Mix_FreeChunk(s->chunk_);
    sounds_.clear();
    groups_.clear();
    master_ = nullptr;
    slots_.clear();
    mixerOwner_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (startedSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedSubsystem_ = false;
    auto* done = g_done.exchange(nullptr);
    g_doneSize.store(0);
    delete[] done;
    serial_ = 0;
    return AUDIO_OK;
}

const char* AudioSystem::GetDriverName() const
{
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

// Gives ended slots back. PlaySound also calls it when no slot is free, while already holding the
// lock, which is one reason the mutex is recursive.
AudioResult AudioSystem::Update()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!open_)
        return AUDIO_ERR_UNINITIALIZED;
    for (auto& s : slots_)
        if (s.state == 2 && Ended(s))
            Free(s);
    return AUDIO_OK;
}

int AudioSystem::GetChannelsPlaying() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int n = 0;
    // Waiting and paused channels count as playing; a slot whose sound has ended does not, even
    // before Update has freed it.
    for (const auto& s : slots_)
        if (s.state == 1 || (s.state == 2 && !Ended(s)))
            ++n;
    return n;
}

DecodedSound::DecodedSound(DecodedSound&& other) noexcept
    : path_(std::move(other.path_)), error_(std::move(other.error_)), chunk_(other.chunk_), result_(other.result_)
{
    // Only one object may own the chunk, or both destructors would free it. The source keeps its
    // old result_, so AdoptSound tests the chunk as well as the result.
    other.chunk_ = nullptr;
}

DecodedSound& DecodedSound::operator=(DecodedSound&& other) noexcept
{
    // Without this test a self-move would free the chunk and then keep the dangling pointer.
    if (this != &other)
    {
        if (chunk_)
            Mix_FreeChunk(chunk_);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        chunk_ = other.chunk_;
        result_ = other.result_;
        other.chunk_ = nullptr;
    }
    return *this;
}

DecodedSound::~DecodedSound()
{
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

// Decodes and adopts in one call on the calling thread; the two halves can also be used apart,
// with the decoding on a worker.
AudioResult AudioSystem::CreateSound(const char* path, unsigned mode, void*, Sound** sound)
{
    if (!sound)
        return AUDIO_ERR_INVALID_PARAM;
    *sound = nullptr;
    DecodedSound decoded = DecodeSound(path);
    return AdoptSound(decoded, mode, sound);
}

// Takes no lock, so a long decode does not hold up playback calls. The system must stay open until
// it returns, because the mixer converts to the open device's format. Failures travel in result_
// and come out of AdoptSound.
DecodedSound AudioSystem::DecodeSound(const char* path) const
{
    DecodedSound out;
    if (!path)
    {
        out.result_ = AUDIO_ERR_INVALID_PARAM;
        return out;
    }
    out.path_ = path;
    if (!open_)
    {
        out.result_ = AUDIO_ERR_UNINITIALIZED;
        return out;
    }
    const std::string p = NormalisePath(path);
    // Read once, check the declared sizes, then decode from memory.
    std::vector<unsigned char> bytes;
    // SDL_RWFromConstMem takes its size as an int, hence the upper limit. A missing, unreadable or
    // oversized file gives the same result.
    if (!FileExists(p) || !ReadWholeFile(p, bytes) || bytes.size() > std::size_t(INT32_MAX))
    {
        out.result_ = AUDIO_ERR_FILE_NOT_FOUND;
        return out;
    }
    if (!CheckSoundFileSizes(bytes.data(), bytes.size()).empty())
    {
        out.result_ = AUDIO_ERR_FILE_SIZES;
        return out;
    }
    // Only the game's two formats are decoded: the mixer would hand any other
    // to a decoder that trusts its file's declared sizes.
    if (!IsWavOrOgg(bytes.data(), bytes.size()))
    {
        out.result_ = AUDIO_ERR_FORMAT;
        return out;
    }
    // The stream reads straight from bytes, which lives until the function returns. The 1 passed
    // to Mix_LoadWAV_RW makes the mixer close the stream, whether or not the load succeeds.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    out.chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    // The allocated flag says that the chunk owns its buffer, so the buffer may be swapped. The
    // copy comes from SDL_malloc because Mix_FreeChunk releases it with SDL's own free. If that
    // allocation fails, the larger buffer simply stays.
    if (out.chunk_ && out.chunk_->allocated && out.chunk_->alen > 0)
    {
        // The mixer converts in a buffer sized for its widest step (eight to
        // sixteen times the file's samples here) and keeps it: a copy of the
        // samples alone holds a quarter to a half of that.
        if (auto* exact = static_cast<Uint8*>(SDL_malloc(out.chunk_->alen)))
        {
            std::memcpy(exact, out.chunk_->abuf, out.chunk_->alen);
            SDL_free(out.chunk_->abuf);
            out.chunk_->abuf = exact;
        }
    }
    out.result_ = out.chunk_ ? AUDIO_OK : AUDIO_ERR_FORMAT;
    // SDL keeps its error text per thread, so it is copied here on the decoding thread; a later
    // reader on another thread would not find it.
    if (!out.chunk_)
        out.error_ = Mix_GetError();
    return out;
}

// Moves the chunk into a Sound that the system owns, until ReleaseSound or Close. If the system is
// closed, decoded keeps its chunk and can still free it. Adopting the same object twice fails the
// second time.
AudioResult AudioSystem::AdoptSound(DecodedSound& decoded, unsigned mode, Sound** sound)
{
    if (!sound)
        return AUDIO_ERR_INVALID_PARAM;
    *sound = nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!open_)
        return AUDIO_ERR_UNINITIALIZED;
    // A moved-from object can still say AUDIO_OK without a chunk, and that case is reported as a
    // format error.
    if (decoded.result_ != AUDIO_OK || !decoded.chunk_)
        return decoded.result_ == AUDIO_OK ? AUDIO_ERR_FORMAT : decoded.result_;
    auto s = std::make_unique<Sound>();
    s->path_ = decoded.path_;
    s->chunk_ = decoded.chunk_;
    s->mode_ = mode;
    decoded.chunk_ = nullptr;
    decoded.result_ = AUDIO_ERR_INVALID_PARAM; // adopted: nothing left to adopt
    *sound = s.get();
    sounds_.push_back(std::move(s));
    return AUDIO_OK;
}

AudioResult AudioSystem::ReleaseSound(Sound* sound)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The pointer is only compared until it is found in the list, so an unknown or already
    // released sound gives an error without being read.
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](auto& s) { return s.get() == sound; });
    if (it == sounds_.end())
        return AUDIO_ERR_INVALID_PARAM;
    // Slots still using the sound are stopped and freed first, as they point to it; their handles
    // go stale.
    for (auto& s : slots_)
        if (s.state != 0 && s.sound == sound)
        {
            Halt(s);
            Free(s);
        }
    if (sound->chunk_)
        Mix_FreeChunk(sound->chunk_);
    sounds_.erase(it);
    return AUDIO_OK;
}

AudioResult AudioSystem::CreateChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return AUDIO_ERR_INVALID_PARAM;
    *group = nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!open_)
        return AUDIO_ERR_UNINITIALIZED;
    auto g = std::make_unique<ChannelGroup>();
    g->system_ = this;
    g->name_ = name ? name : "";
    // A new group starts directly under the master; AddGroup can move it later.
    g->parent_ = master_;
    *group = g.get();
    groups_.push_back(std::move(g));
    return AUDIO_OK;
}

AudioResult AudioSystem::GetMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    *group = master_;
    return open_ ? AUDIO_OK : AUDIO_ERR_UNINITIALIZED;
}

bool AudioSystem::OwnsGroup(const ChannelGroup* group) const
{
    return std::any_of(groups_.begin(), groups_.end(), [&](auto& g) { return g.get() == group; });
}

// Claims a slot and, unless it or a group above it is paused, starts it at once. A paused slot
// stays in state 1 without a mixer channel, which leaves time to set its mode and loop count. On
// failure the caller's handle is left as a default Channel.
AudioResult AudioSystem::PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel* channel)
{
    if (!channel)
        return AUDIO_ERR_INVALID_PARAM;
    *channel = Channel();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!open_)
        return AUDIO_ERR_UNINITIALIZED;
    bool known = std::any_of(sounds_.begin(), sounds_.end(), [&](auto& s) { return s.get() == sound; });
    if (!known || !sound->chunk_)
        return AUDIO_ERR_INVALID_PARAM;
    if (!group)
        group = master_;
    if (!OwnsGroup(group))
        return AUDIO_ERR_INVALID_PARAM;

    auto freeSlot = [&]() -> int {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].state == 0)
                return int(i);
        return -1;
    };
    int index = freeSlot();
    // Ended sounds keep their slots until somebody looks, so they are collected before giving up.
    if (index < 0)
    {
        Update();
        index = freeSlot();
    }
    if (index < 0)
        return AUDIO_ERR_CHANNEL_ALLOC;
    Slot& s = slots_[std::size_t(index)];
    // The generation survives the reset, since restarting it could make an old handle to this slot
    // match again.
    std::uint32_t generation = s.generation;
    s = Slot();
    s.generation = generation;
    s.state = 1;
    s.sound = sound;
    s.group = group;
    s.paused = paused;
    s.mode = sound->mode_;
    if (!EffectivePaused(s) && !Start(s))
    {
        Free(s);
        return AUDIO_ERR_CHANNEL_ALLOC;
    }
    channel->system_ = serial_;
    channel->index_ = index;
    channel->generation_ = s.generation;
    return AUDIO_OK;
}

bool AudioSystem::Ended(const Slot& s) const
{
    if (s.state != 2)
        return false;
    // If the counter stood at 7 when the sound started, doneMark is 7, and the finish callback's
    // step to 8 marks the end. Without counters the sound counts as ended.
    std::atomic<std::uint32_t>* done = g_done.load();
    return !done || done[s.mixer].load() != s.doneMark;
}

// Puts a waiting channel on the mixer. The loop count and mode are taken now,
// which is why they must be set before the first unpause.
bool AudioSystem::Start(Slot& s)
{
    std::atomic<std::uint32_t>* done = g_done.load();
    if (!done)
        return false;
    // Takes the first mixer channel that has no owner or whose owner's sound has ended, so playing
    // does not depend on Update having run.
    int m = -1;
    for (std::size_t i = 0; i < mixerOwner_.size(); ++i)
    {
        int owner = mixerOwner_[i];
        if (owner < 0 || Ended(slots_[std::size_t(owner)]))
        {
            m = int(i);
            break;
        }
    }
    if (m < 0)
        return false;
    int prev = mixerOwner_[std::size_t(m)];
    if (prev >= 0)
    {
        // Its sound has ended; the slot's handle goes stale now.
        Slot& old = slots_[std::size_t(prev)];
        old.state = 0;
        old.mixer = -1;
        old.sound = nullptr;
        // Generation 0 is skipped on wrap-around, as in Free.
        if (++old.generation == 0)
            old.generation = 1;
        mixerOwner_[std::size_t(m)] = -1;
    }
    // SDL_mixer counts repeats after the first pass: a loopCount of 2 plays three times, and -1
    // repeats without end. Without the loop bit the sound plays once, whatever the count.
    int loops = (s.mode & AUDIO_LOOP_NORMAL) ? s.loopCount : 0;
    // Set before playback begins, so that the first samples do not use the volume left by the
    // channel's previous sound.
    Mix_Volume(m, MixerVolume(EffectiveVolume(s)));
    // Read before Mix_PlayChannel: a very short sound could finish on the audio thread before that
    // call returns, and a mark taken afterwards would miss its end.
    s.doneMark = done[m].load();
    if (Mix_PlayChannel(m, s.sound->chunk_, loops) < 0)
        return false;
    s.mixer = m;
    s.state = 2;
    // The index comes from the slot's address, so s must be an element of slots_. The vector keeps
    // its size from Init to Close, which also keeps such references valid.
    mixerOwner_[std::size_t(m)] = int(&s - slots_.data());
    return true;
}

// Stops the mixer but leaves the slot as it is; callers go on to Free it.
void AudioSystem::Halt(Slot& s)
{
    if (s.state == 2 && !Ended(s))
        Mix_HaltChannel(s.mixer);
}

// Does not stop the sound. The mixer channel is released only if it still belongs to this slot,
// and the new generation makes handles already given out fail in Lookup.
void AudioSystem::Free(Slot& s)
{
    if (s.state == 2 && s.mixer >= 0 && mixerOwner_[std::size_t(s.mixer)] == int(&s - slots_.data()))
        mixerOwner_[std::size_t(s.mixer)] = -1;
    s.state = 0;
    s.mixer = -1;
    s.sound = nullptr;
    s.group = nullptr;
    if (++s.generation == 0)
        s.generation = 1;
}

// Turns a handle into its slot, or null when the slot was freed or reused. A sound found to have
// ended is freed on the spot, so querying a handle can be what retires it. The caller holds mutex_
// for as long as it uses the result.
AudioSystem::Slot* AudioSystem::Lookup(const Channel& c) const
{
    if (c.index_ < 0 || std::size_t(c.index_) >= slots_.size())
        return nullptr;
    Slot& s = const_cast<Slot&>(slots_[std::size_t(c.index_)]);
    if (s.state == 0 || s.generation != c.generation_)
        return nullptr;
    if (Ended(s))
    {
        const_cast<AudioSystem*>(this)->Free(s);
        return nullptr;
    }
    return &s;
}

bool AudioSystem::EffectivePaused(const Slot& s) const
{
    return s.paused || (s.group && s.group->EffectivePaused());
}

float AudioSystem::EffectiveVolume(const Slot& s) const
{
    // The product is cut to the mixer's range only in MixerVolume. A slot at 0.5 in a group at 0.5
    // under a master at 0.8 gives 0.2, which is mixer volume 26.
    return s.volume * (s.group ? s.group->EffectiveVolume() : 1.0f);
}

// Carries a changed volume or pause to the mixer. For a waiting slot the first effective unpause
// is what starts it, and the slot may be free again on return.
void AudioSystem::Apply(Slot& s)
{
    if (s.state == 1)
    {
        if (!EffectivePaused(s) && !Start(s))
            Free(s); // no mixer channel left: the sound is dropped
        return;
    }
    if (s.state != 2 || Ended(s))
        return;
    Mix_Volume(s.mixer, MixerVolume(EffectiveVolume(s)));
    if (EffectivePaused(s))
        Mix_Pause(s.mixer);
    else
        Mix_Resume(s.mixer);
}

bool AudioSystem::InTree(const ChannelGroup* group, const ChannelGroup* root) const
{
    // A group counts as inside its own tree. The walk ends because AddGroup refuses loops.
    for (const ChannelGroup* g = group; g; g = g->parent_)
        if (g == root)
            return true;
    return false;
}

void AudioSystem::ApplyGroupTree(ChannelGroup* group)
{
    // Apply may free a slot during the loop, but slots_ does not change size, so the iteration
    // holds.
    for (auto& s : slots_)
        if (s.state != 0 && InTree(s.group, group))
            Apply(s);
}

template <class F>
AudioResult AudioSystem::WithChannel(const Channel& c, F&& f)
{
    // The registry lock is held until the system's own mutex is taken, so the system cannot be
    // closed or deleted in between. It is then dropped, so that f runs under the system's lock
    // alone.
    std::unique_lock<std::mutex> reg(RegistryMutex());
    AudioSystem* sys = Find(c.system_);
    if (!sys)
        return AUDIO_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(sys->mutex_);
    reg.unlock();
    Slot* s = sys->Lookup(c);
    if (!s)
        return AUDIO_ERR_INVALID_HANDLE;
    return f(*sys, *s);
}

// ---- Channel ----------------------------------------------------------------

AudioResult Channel::IsPlaying(bool* playing) const
{
    if (playing)
        *playing = false;
    // Reaching the lambda is the whole test: Lookup has already turned ended and stopped sounds
    // away. A waiting or paused channel therefore reports true, and a finished one gives false
    // together with AUDIO_ERR_INVALID_HANDLE.
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot&) {
        if (playing)
            *playing = true;
        return AUDIO_OK;
    });
}

AudioResult Channel::Stop()
{
    return AudioSystem::WithChannel(*this, [&](AudioSystem& sys, AudioSystem::Slot& s) {
        sys.Halt(s);
        sys.Free(s);
        return AUDIO_OK;
    });
}

AudioResult Channel::SetVolume(float volume)
{
    if (std::isnan(volume))
        return AUDIO_ERR_INVALID_PARAM;
    return AudioSystem::WithChannel(*this, [&](AudioSystem& sys, AudioSystem::Slot& s) {
        // Values above 1 are kept, since a quieter group can bring the product back into range.
        s.volume = volume < 0.0f ? 0.0f : volume;
        sys.Apply(s);
        return AUDIO_OK;
    });
}

AudioResult Channel::GetVolume(float* volume) const
{
    if (!volume)
        return AUDIO_ERR_INVALID_PARAM;
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        *volume = s.volume;
        return AUDIO_OK;
    });
}

AudioResult Channel::SetPaused(bool paused)
{
    return AudioSystem::WithChannel(*this, [&](AudioSystem& sys, AudioSystem::Slot& s) {
        s.paused = paused;
        sys.Apply(s);
        // Unpausing a waiting channel may find no mixer channel; Apply then frees the slot, which
        // shows here as state 0.
        return s.state == 0 ? AUDIO_ERR_CHANNEL_ALLOC : AUDIO_OK;
    });
}

AudioResult Channel::GetPaused(bool* paused) const
{
    if (!paused)
        return AUDIO_ERR_INVALID_PARAM;
    // Reports the channel's own flag; a channel silenced by a paused group still gives false.
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        *paused = s.paused;
        return AUDIO_OK;
    });
}

AudioResult Channel::SetMode(unsigned mode)
{
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        // Start has already handed the loop setting to the mixer, so a change after that would
        // have no effect.
        if (s.state == 2)
            return AUDIO_ERR_UNSUPPORTED;
        s.mode = mode;
        return AUDIO_OK;
    });
}

AudioResult Channel::GetMode(unsigned* mode) const
{
    if (!mode)
        return AUDIO_ERR_INVALID_PARAM;
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        *mode = s.mode;
        return AUDIO_OK;
    });
}

AudioResult Channel::SetLoopCount(int count)
{
    // -1 means repeat without end. The count is stored even if the mode lacks the loop bit, and
    // Start ignores it in that case.
    if (count < -1)
        return AUDIO_ERR_INVALID_PARAM;
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        if (s.state == 2)
            return AUDIO_ERR_UNSUPPORTED;
        s.loopCount = count;
        return AUDIO_OK;
    });
}

AudioResult Channel::GetLoopCount(int* count) const
{
    if (!count)
        return AUDIO_ERR_INVALID_PARAM;
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        *count = s.loopCount;
        return AUDIO_OK;
    });
}

AudioResult Channel::GetChannelGroup(ChannelGroup** group) const
{
    if (!group)
        return AUDIO_ERR_INVALID_PARAM;
    *group = nullptr;
    return AudioSystem::WithChannel(*this, [&](AudioSystem&, AudioSystem::Slot& s) {
        *group = s.group;
        return AUDIO_OK;
    });
}

AudioResult Channel::GetAudibility(float* volume) const
{
    if (!volume)
        return AUDIO_ERR_INVALID_PARAM;
    *volume = 0.0f;
    // Unlike GetVolume, this includes the groups' volumes and pauses. The result may exceed 1, as
    // the cut happens only on the way to the mixer.
    return AudioSystem::WithChannel(*this, [&](AudioSystem& sys, AudioSystem::Slot& s) {
        *volume = sys.EffectivePaused(s) ? 0.0f : sys.EffectiveVolume(s);
        return AUDIO_OK;
    });
}

// ---- ChannelGroup -------------------------------------------------------------

bool ChannelGroup::EffectivePaused() const
{
    // Pauses are inherited by walking up and are not copied down, so resuming a parent leaves a
    // child's own pause in force.
    for (const ChannelGroup* g = this; g; g = g->parent_)
        if (g->paused_)
            return true;
    return false;
}

float ChannelGroup::EffectiveVolume() const
{
    float v = 1.0f;
    for (const ChannelGroup* g = this; g; g = g->parent_)
        v *= g->volume_;
    return v;
}

AudioResult ChannelGroup::SetPaused(bool paused)
{
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    if (!system_->open_)
        return AUDIO_ERR_UNINITIALIZED;
    paused_ = paused;
    // Resuming a group can be the first unpause for waiting slots. One that finds no mixer channel
    // is dropped, and the call still returns AUDIO_OK.
    system_->ApplyGroupTree(this);
    return AUDIO_OK;
}

AudioResult ChannelGroup::GetPaused(bool* paused) const
{
    if (!paused)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    *paused = paused_;
    return AUDIO_OK;
}

AudioResult ChannelGroup::SetVolume(float volume)
{
    if (std::isnan(volume))
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    if (!system_->open_)
        return AUDIO_ERR_UNINITIALIZED;
    volume_ = volume < 0.0f ? 0.0f : volume;
    system_->ApplyGroupTree(this);
    return AUDIO_OK;
}

AudioResult ChannelGroup::GetVolume(float* volume) const
{
    if (!volume)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    *volume = volume_;
    return AUDIO_OK;
}

AudioResult ChannelGroup::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    if (!system_->open_)
        return AUDIO_ERR_UNINITIALIZED;
    // Waiting slots and those in nested groups are freed as well, so their handles go stale.
    for (auto& s : system_->slots_)
        if (s.state != 0 && system_->InTree(s.group, this))
        {
            system_->Halt(s);
            system_->Free(s);
        }
    return AUDIO_OK;
}

AudioResult ChannelGroup::AddGroup(ChannelGroup* child, bool, void*)
{
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    if (!system_->open_)
        return AUDIO_ERR_UNINITIALIZED;
    if (!child || child == this || !system_->OwnsGroup(child))
        return AUDIO_ERR_INVALID_PARAM;
    // If this group already lies under child, the link would close a ring and the parent walks
    // would not end. The test also keeps the master on top, since the other groups descend from
    // it.
    if (system_->InTree(this, child))
        return AUDIO_ERR_INVALID_PARAM; // would make a loop
    child->parent_ = this;
    // The child's slots now inherit another chain of volumes and pauses, so they are applied
    // again.
    system_->ApplyGroupTree(child);
    return AUDIO_OK;
}

AudioResult ChannelGroup::GetParentGroup(ChannelGroup** parent) const
{
    if (!parent)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    *parent = parent_;
    return AUDIO_OK;
}

AudioResult ChannelGroup::GetNumChannels(int* count) const
{
    if (!count)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    int n = 0;
    // Counts only slots placed directly in this group, while IsPlaying below also looks through
    // nested groups.
    for (const auto& s : system_->slots_)
        if (s.group == this && (s.state == 1 || (s.state == 2 && !system_->Ended(s))))
            ++n;
    *count = n;
    return AUDIO_OK;
}

AudioResult ChannelGroup::IsPlaying(bool* playing) const
{
    if (!playing)
        return AUDIO_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(system_->mutex_);
    *playing = false;
    // Waiting and paused slots count here too, in line with Channel::IsPlaying.
    for (const auto& s : system_->slots_)
        if ((s.state == 1 || (s.state == 2 && !system_->Ended(s))) && system_->InTree(s.group, this))
        {
            *playing = true;
            break;
        }
    return AUDIO_OK;
}

} // namespace Platform
