#include "Engine/Audio/AudioManager.h"

#include <algorithm>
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

// The decoding of one load: a result and a job per sound name.
struct AudioManager::PendingSounds
{
    std::vector<Platform::DecodedSound> decoded;
    std::vector<Dispatcher::JobHandle> jobs;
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
    // Each file decodes as a job of its own; none of them logs or draws.
    pending = std::make_unique<PendingSounds>();
    pending->decoded.resize(soundNames.size());
    pending->jobs.resize(soundNames.size());
    for (std::size_t i = 0; i < soundNames.size(); ++i)
    {
        if (!system)
            break;
        pending->jobs[i].Create([decoder = system, into = &pending->decoded[i], path = soundFolder + soundNames[i]] {
            *into = decoder->DecodeSound(path.c_str());
        });
        Dispatcher::Instance().Submit(pending->jobs[i]);
    }
}

void AudioManager::FinishLoadingSounds()
{
    if (!pending)
        return;
    for (std::size_t i = 0; i < soundNames.size(); ++i)
    {
        Dispatcher::WaitHelping(pending->jobs[i]);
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
    // The decodes ran on the workers, each thread's allocator keeping the
    // freed conversion buffers: give those pages back (tens of MB).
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
