#pragma once
// Positional sounds of an entity: each entry keeps its sound playing while the
// scene's listener is within its outer distance, with a volume falling off
// linearly from the inner to the outer distance. A component marked listener
// is the point the others are measured from.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;
class Scene;
class Transform;

struct SoundEntry
{
    HW_REFLECTED_CLASS(SoundEntry)

public:
    std::uint8_t soundIndex = 0;
    SoundHandle handle;
    // A new entry starts at 0, as the editor adds it; loading reads what the
    // file holds over these.
    float innerdist = 0.0f;
    float outerdist = 0.0f;
    float minvolume = 0.0f;
    float maxvolume = 0.0f;
    // The file name the entry was loaded with, so that a sound whose file is
    // missing in this run is still saved under its name.
    std::string soundName;
    // The name is not among this run's sounds: the entry plays nothing (its
    // index would alias another sound once there are 256).
    bool missing = false;

    // Volume at distance d, or a negative value beyond the outer distance
    // (also for a distance that is not a number).
    float VolumeAt(float d) const;

    // Entries are the same sound when their indices are equal (the editor
    // removes every entry equal to the one it removes).
    bool operator==(const SoundEntry& other) const { return soundIndex == other.soundIndex; }
};

class SoundComponent : public Component<SoundComponent, Transform>
{
    HW_REFLECTED_VARIABLES(SoundComponent)

public:
    explicit SoundComponent(Entity* owner);
    ~SoundComponent();

    // The per-frame pass for this component (one background job runs it for
    // every sound component).
    void Update(double dt = 0.0);

    // Start hook: a listener enters its scene's listener registration.
    void Start();
    // Stop hook.
    void Stop() { RemoveListener(); }
    void RemoveListener();

    void Save(XMLHandle& element);
    void Load(XMLHandle& element);
    void Serialize(XMLHandle& element) { Save(element); }
    void Deserialize(XMLHandle& element) { Load(element); }

    // Appends an entry for a sound file name (the inspector's add).
    SoundEntry& AddSound(const std::string& fileName);
    // The name an entry is saved under.
    std::string EntryName(const SoundEntry& entry) const;

    // Scene to listening component; several listeners per scene are allowed.
    static std::multimap<Scene*, SoundComponent*>& Listeners();

    Entity* owner;
    std::vector<SoundEntry> sounds;
    bool listener = false;
    bool enabled = true;

private:
    Scene* registeredScene = nullptr; // where the start hook entered it
    bool registered = false;
};
