/*
 * Keeps the sounds of an entity playing, louder or softer, by its distance to the listeners of its
 * scene. Start enters a listening component in a static multimap keyed by scene; Update looks up
 * its own scene there and, under the audio lock, starts, adjusts or stops the channel of each
 * entry. RemoveListener, reached from the stop hook and the destructor, takes the component out
 * again. Saved entries are XML elements named after their sound file, so the audio manager must
 * have its names before entries are loaded or added.
 */
#include "Engine/Audio/SoundComponent.h"

#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"

HW_REGISTER_VARIABLES(SoundEntry, HW_VARIABLE(innerdist, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(outerdist, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(minvolume, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(maxvolume, TypeCode::Float, VariableFlags::Shown));

HW_REGISTER_VARIABLES(SoundComponent, HW_VARIABLE(listener, TypeCode::Bool, VariableFlags::Shown));

float SoundEntry::VolumeAt(float d) const
{
    // Written as a negation because a comparison with NaN is false: a NaN distance ends up here
    // too.
    if (!(d <= outerdist))
        return -1.0f;
    if (d <= innerdist)
        return maxvolume;
    // Here d lies above innerdist and at most at outerdist, so the divisor is positive. Distances
    // 10 and 20 with volumes 0.2 and 1.0 give 1.0 - 0.8 * 5 / 10 = 0.6 at d = 15.
    return maxvolume - (maxvolume - minvolume) * (d - innerdist) / (outerdist - innerdist);
}

std::multimap<Scene*, SoundComponent*>& SoundComponent::Listeners()
{
    static std::multimap<Scene*, SoundComponent*> listeners;
    return listeners;
}

SoundComponent::SoundComponent(Entity* o) : Component(o), owner(o)
{}

SoundComponent::~SoundComponent()
{
    // Freed without its stop hook (entity destroyed unstarted): never leave
    // a dangling listener behind.
    RemoveListener();
}

void SoundComponent::Start()
{
    if (!listener || registered)
        return;
    registeredScene = owner ? owner->scene : nullptr;
    Listeners().emplace(registeredScene, this);
    registered = true;
}

void SoundComponent::RemoveListener()
{
    if (!registered)
        return;
    // Searches under the scene stored by Start, not the owner's present one, so the entry is found
    // even if the owner has changed scene since.
    auto range = Listeners().equal_range(registeredScene);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == this)
        {
            Listeners().erase(it);
            break;
        }
    registered = false;
    registeredScene = nullptr;
}

void SoundComponent::Update(double)
{
    if (!enabled || !owner)
        return;
    auto range = Listeners().equal_range(owner->scene);
    if (range.first == range.second)
        return;
    AudioManager& audio = AudioManager::Instance();
    auto lock = audio.Lock();
    const Vec3 here = transform->trans_;
    for (auto it = range.first; it != range.second; ++it)
    {
        const Vec3 there = it->second->transform->trans_;
        const float d = (there - here).Length();
        for (SoundEntry& entry : sounds)
        {
            if (entry.missing)
                continue;
            const float volume = entry.VolumeAt(d);
            const bool playing = entry.handle.IsPlaying();
            if (volume >= 0.0f)
            {
                // A loop count of 0 plays once, so a sound that has ended is started afresh by the
                // next pass in range. The assignment gives back the reference to the ended
                // channel.
                if (playing)
                    entry.handle.SetVolume(volume);
                else
                    entry.handle = audio.PlaySound(AudioGroup::Effects, entry.soundIndex, volume, 0);
            }
            else if (playing)
                entry.handle.Stop();
        }
    }
}

std::string SoundComponent::EntryName(const SoundEntry& entry) const
{
    const std::vector<std::string>& names = AudioManager::Instance().soundNames;
    // A sound missing from this run's folder has no name there; it keeps the
    // name it was loaded with.
    if (!entry.missing && entry.soundIndex < names.size())
        return names[entry.soundIndex];
    return entry.soundName;
}

SoundEntry& SoundComponent::AddSound(const std::string& fileName)
{
    SoundEntry& e = sounds.emplace_back();
    const int index = AudioManager::Instance().GetSoundIndex(fileName);
    // An unknown name yields the number of names, so missing is judged on the full int: with 256
    // names the narrowed index would be 0, a real sound.
    e.soundIndex = static_cast<std::uint8_t>(index);
    e.soundName = fileName;
    e.missing = index >= static_cast<int>(AudioManager::Instance().soundNames.size());
    // Points into the vector: adding another entry may move the storage and invalidate it.
    return e;
}

void SoundComponent::Save(XMLHandle& element)
{
    if (element.IsNull())
        return;
    element.SetByteAttribute("listener", listener ? 1 : 0);
    for (SoundEntry& entry : sounds)
    {
        const std::string name = EntryName(entry);
        if (name.empty())
            continue;
        // Entries of the same sound share their element, the later one's values last.
        XMLHandle child = element.GetOrAddChild(name, 1);
        entry.SerializeVariables(child);
    }
}

void SoundComponent::Load(XMLHandle& element)
{
    if (element.IsNull())
        return;
    pugi::xml_attribute a = element.Attribute("listener");
    if (a)
        listener = a.as_bool(); // true on 1, t, T, y, Y
    for (XMLHandle child : element.Children())
    {
        if (child.IsNull() || child.node.type() != pugi::node_element)
            continue;
        SoundEntry entry;
        entry.soundName = child.Name();
        const int index = AudioManager::Instance().GetSoundIndex(entry.soundName);
        entry.soundIndex = static_cast<std::uint8_t>(index);
        entry.missing = index >= static_cast<int>(AudioManager::Instance().soundNames.size());
        entry.DeserializeVariables(child);
        // Appends to the entries already present; nothing is cleared first.
        sounds.push_back(entry);
    }
}
