#include "Engine/Audio/AudioManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <malloc.h>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/FileSystem.h"

namespace
{
// Sound ids are 8 bits; files past this many would alias earlier ones.
constexpr std::size_t kMaxSounds = 256;
// Workers that decode a load's sound files (see StartLoadingSounds).
constexpr std::size_t kDecoders = 1;

float Clamp01(float v)
{
    if (!(v > 0.0f))
        return 0.0f; // also NaN
    return v > 1.0f ? 1.0f : v;
}
} // namespace

std::atomic<bool> AudioManager::audioReady{false};
std::atomic<std::uint32_t> AudioManager::session{0};

// ---------------------------------------------------------------------------
// SoundHandle

SoundHandle::SoundHandle(ChannelRecord* r)
{
    if (!r)
        return;
    record = r;
    valid = true;
    session = AudioManager::Session();
    record->refCount.fetch_add(1, std::memory_order_acq_rel);
}

SoundHandle::SoundHandle(const SoundHandle& other)
{
    if (other.IsValid())
    {
        record = other.record;
        valid = true;
        session = other.session;
        record->refCount.fetch_add(1, std::memory_order_acq_rel);
    }
}

SoundHandle::SoundHandle(SoundHandle&& other) noexcept
{
    swap(*this, other);
}

SoundHandle& SoundHandle::operator=(SoundHandle other) noexcept
{
    swap(*this, other);
    return *this;
}

bool SoundHandle::IsValid() const
{
    return valid && record && AudioManager::IsReady() && session == AudioManager::Session();
}

void SoundHandle::Release()
{
    if (IsValid())
    {
        std::int32_t c = record->refCount.load(std::memory_order_acquire);
        while (c > 0 && !record->refCount.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel))
        {}
    }
    valid = false;
    record = nullptr;
}

Platform::Channel* SoundHandle::GetChannel() const
{
    return IsValid() ? &record->channel : nullptr;
}

bool SoundHandle::IsPlaying() const
{
    bool playing = false;
    if (Platform::Channel* c = GetChannel())
        if (c->IsPlaying(&playing) != Platform::AUDIO_OK)
            playing = false;
    return playing;
}

void SoundHandle::Stop()
{
    if (Platform::Channel* c = GetChannel())
        c->Stop();
}

void SoundHandle::SetVolume(float volume)
{
    if (Platform::Channel* c = GetChannel())
        c->SetVolume(volume);
}

void SoundHandle::SetPaused(bool paused)
{
    if (Platform::Channel* c = GetChannel())
        c->SetPaused(paused);
}

// ---------------------------------------------------------------------------
// AudioManager

AudioManager& AudioManager::Instance()
{
    static AudioManager instance;
    return instance;
}

// The decoding of one load: a path and a result per sound name, the next
// name to decode, and the decoders' jobs.
struct AudioManager::PendingSounds
{
    std::vector<Platform::DecodedSound> decoded;
    std::vector<std::string> paths;
    std::atomic<std::size_t> next{0}; // the next file a decoder takes
    std::vector<Dispatcher::JobHandle> jobs;

    // Decodes the files no decoder has taken yet, one at a time, and gives
    // each one's freed conversion buffer back at once.
    void DecodeRest(const Platform::AudioSystem& decoder)
    {
        for (std::size_t i = next.fetch_add(1); i < paths.size(); i = next.fetch_add(1))
        {
            decoded[i] = decoder.DecodeSound(paths[i].c_str());
            malloc_trim(0);
        }
    }
};

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::Init()
{
    BeginInit();
    FinishInit();
}

void AudioManager::BeginInit()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (system)
        return;
    Platform::AudioSystem* created = nullptr;
    if (Platform::AudioSystem::Create(&created) != Platform::AUDIO_OK || !created)
        return;
    unsigned version = 0;
    if (created->GetVersion(&version) != Platform::AUDIO_OK || version < Platform::AUDIO_VERSION)
    {
        created->Release();
        return;
    }
    if (created->Init(1024, 0, nullptr) != Platform::AUDIO_OK)
    {
        // No device at all: the game runs silent.
        created->Release();
        return;
    }
    system = created;

    for (std::uint8_t id = 0; id <= AudioGroup::GameAudio; ++id)
    {
        Platform::ChannelGroup* g = nullptr;
        if (system->CreateChannelGroup(nullptr, &g) == Platform::AUDIO_OK && g)
            channelGroups[id].group = g;
    }
    auto parent = channelGroups.find(AudioGroup::GameAudio);
    if (parent != channelGroups.end())
        for (std::uint8_t id = 0; id <= AudioGroup::Voice; ++id)
        {
            auto child = channelGroups.find(id);
            if (child != channelGroups.end())
                parent->second.group->AddGroup(child->second.group, true, nullptr);
        }

    StartLoadingSounds();
}

void AudioManager::FinishInit()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!pending)
        return; // no system, or already finished
    FinishLoadingSounds();
    session.fetch_add(1, std::memory_order_acq_rel);
    audioReady.store(true, std::memory_order_release);
}

void AudioManager::LoadSounds()
{
    StartLoadingSounds();
    FinishLoadingSounds();
}

void AudioManager::StartLoadingSounds()
{
    std::vector<std::string> names;
    for (const Platform::FindData& entry : Platform::FindFiles(soundFolder + "*.*"))
    {
        const std::string& name = entry.name;
        if (entry.directory || name.empty() || name[0] == '.' || name.find('.') == std::string::npos)
            continue;
        if (name.find(".wav") != std::string::npos || name.find(".ogg") != std::string::npos)
            names.push_back(name);
    }
    if (names.size() > kMaxSounds)
    {
        HW_LOG("Too many sounds in " + soundFolder + ": only the first 256 are loaded");
        names.resize(kMaxSounds);
    }

    sounds.clear();
    soundNames = names;
    // One worker decodes the files one at a time while the main thread goes
    // on (the main thread takes up the rest once it finishes the load);
    // none of them logs or draws. The mixer converts each file in a buffer
    // eight to sixteen times its samples, and the thread that frees it keeps
    // those pages until they are given back: a decode per core at once, the
    // freed buffers kept until the end, made the start's memory peak 10-30 MB
    // higher than what the sounds keep.
    pending = std::make_unique<PendingSounds>();
    pending->decoded.resize(soundNames.size());
    for (const std::string& name : soundNames)
        pending->paths.push_back(soundFolder + name);
    if (!system)
        return;
    pending->jobs.resize(std::min(kDecoders, soundNames.size()));
    for (Dispatcher::JobHandle& job : pending->jobs)
    {
        job.Create([decoder = system, files = pending.get()] { files->DecodeRest(*decoder); });
        Dispatcher::Instance().Submit(job);
    }
}

void AudioManager::FinishLoadingSounds()
{
    if (!pending)
        return;
    if (system)
        pending->DecodeRest(*system);
    for (Dispatcher::JobHandle& job : pending->jobs)
        Dispatcher::WaitHelping(job);
    for (std::size_t i = 0; i < soundNames.size(); ++i)
    {
        Platform::Sound* s = nullptr;
        Platform::AudioResult r = system ? system->AdoptSound(pending->decoded[i], Platform::AUDIO_DEFAULT, &s)
                                         : Platform::AUDIO_ERR_UNINITIALIZED;
        if (system && r != Platform::AUDIO_OK && r != Platform::AUDIO_ERR_FILE_SIZES)
        {
            // The mixer is not made to decode on several threads at once (a
            // worker's decode has failed for files that load, on SDL state
            // set up lazily): a file counts as broken only once it fails here
            // too, alone on this thread.
            std::fprintf(stderr, "Sound %s: decoded again on the main thread (on a worker: %d %s)\n",
                         soundNames[i].c_str(), int(r), pending->decoded[i].Error().c_str());
            Platform::DecodedSound again = system->DecodeSound((soundFolder + soundNames[i]).c_str());
            r = system->AdoptSound(again, Platform::AUDIO_DEFAULT, &s);
        }
        if (r == Platform::AUDIO_OK && s)
            sounds[static_cast<std::uint8_t>(i)] = s;
        else if (r == Platform::AUDIO_ERR_FILE_SIZES)
            HW_LOG("Sound " + soundNames[i] + " refused: it declares more data than the file holds");
        else
            // The name keeps its index, so later sounds keep theirs; it plays nothing.
            HW_LOG("Sound " + soundNames[i] + " could not be loaded");
        GraphicsSystem::Instance().DrawLoadingScreen();
    }
    pending.reset();
    // What the load freed last goes back too.
    malloc_trim(0);

    soundNameList.clear();
    for (const std::string& n : soundNames)
    {
        soundNameList += n;
        soundNameList.push_back('\0');
    }
}

int AudioManager::GetSoundIndex(const std::string& fileName) const
{
    auto it = std::find(soundNames.begin(), soundNames.end(), fileName);
    return static_cast<int>(it - soundNames.begin());
}

SoundHandle AudioManager::Play(std::uint8_t group, std::uint8_t sound, float volume, int loopCount)
{
    auto s = sounds.find(sound);
    auto g = channelGroups.find(group);
    if (!system || s == sounds.end() || g == channelGroups.end())
        return SoundHandle();
    volume = Clamp01(volume);

    Platform::Channel channel;
    if (system->PlaySound(s->second, g->second.group, true, &channel) != Platform::AUDIO_OK)
        return SoundHandle();
    if (loopCount != 0)
    {
        channel.SetMode(Platform::AUDIO_LOOP_NORMAL);
        channel.SetLoopCount(loopCount);
    }
    channel.SetVolume(volume);
    channel.SetPaused(false);

    ChannelRecord& record = g->second.channels.emplace_back();
    record.channel = channel;
    return SoundHandle(&record);
}

SoundHandle AudioManager::PlaySound(std::uint8_t group, std::uint8_t sound, float volume, int loopCount)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return Play(group, sound, volume, loopCount);
}

SoundHandle AudioManager::PlayMusic(std::uint8_t sound, float volume)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return Play(AudioGroup::Music, sound, volume, -1);
}

void AudioManager::SetGroupVolume(std::uint8_t group, float volume)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    volume = Clamp01(volume);
    auto set = [&](std::uint8_t id) {
        auto g = channelGroups.find(id);
        if (g == channelGroups.end())
            return;
        g->second.volume = volume;
        g->second.group->SetVolume(volume);
    };
    set(group);
    // The effects setting also sets the interface sounds.
    if (group == AudioGroup::Effects)
        set(AudioGroup::Interface);
}

std::pair<float, bool> AudioManager::GetGroupVolume(std::uint8_t group) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto g = channelGroups.find(group);
    if (g == channelGroups.end())
        return {0.0f, false};
    return {g->second.volume, true};
}

void AudioManager::SetGroupPaused(std::uint8_t group, bool paused)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto g = channelGroups.find(group);
    if (g != channelGroups.end())
        g->second.group->SetPaused(paused);
}

void AudioManager::StopGroup(std::uint8_t group)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto g = channelGroups.find(group);
    if (g != channelGroups.end())
        g->second.group->Stop();
}

ChannelGroupRecord* AudioManager::GetGroup(std::uint8_t group)
{
    auto g = channelGroups.find(group);
    return g == channelGroups.end() ? nullptr : &g->second;
}

void AudioManager::Update()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!system)
        return;
    system->Update();
    for (auto& [id, record] : channelGroups)
    {
        for (auto it = record.channels.begin(); it != record.channels.end();)
        {
            bool playing = false;
            if (it->refCount.load(std::memory_order_acquire) == 0 &&
                (it->channel.IsPlaying(&playing) != Platform::AUDIO_OK || !playing))
                it = record.channels.erase(it);
            else
                ++it;
        }
    }
}

void AudioManager::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // A load still decoding ends first: its jobs use the system.
    if (pending)
        for (Dispatcher::JobHandle& job : pending->jobs)
            Dispatcher::WaitHelping(job);
    pending.reset();
    audioReady.store(false, std::memory_order_release);
    sounds.clear();
    soundNames.clear();
    soundNameList.clear();
    channelGroups.clear();
    if (system)
    {
        system->Close();
        system->Release();
        system = nullptr;
    }
}
