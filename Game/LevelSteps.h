#pragma once
// Steps shared by the level functions of the five levels: music and
// ambience, the fade overlay and cutscene set-up, level blocks, markers and
// the intro slideshow. Main thread only, like every level hook.
#include <cstdint>
#include <string>

#include "Engine/Core/Math.h"

class BillboardComponent;
class Entity;
class FadeInOutBehaviour;
class Level;
class Scene;
class UIRenderer;

namespace LevelSteps
{
// Where the guide waits on days after the first: below the world.
inline constexpr Vec3 GuideAway{-1680.0f, -9000.0f, 530.0f};

// Where the guide stands in the town at a step of the first day's tutorial,
// or on a later day with news of the town's stage: each place is where her
// words there say she is, beside the walkways (customers pass, she does not
// move aside). `shown` is false where she keeps away from the town.
struct GuidePlace
{
    bool shown = false;
    float x = 0.0f, z = 0.0f, yaw = 0.0f;
};
GuidePlace TownGuidePlace(int day, unsigned step, bool news);

// The first entity of that name in the scene, or null.
Entity* Find(Scene& scene, const char* name);
// The first live entity carrying the tag (looked up by index once per run
// at each call site), or null.
Entity* FirstTagged(std::int32_t tag);
// The entity of that name in the scene of that name, or null.
Entity* FindInScene(Level& level, const std::string& scene, const std::string& name);
FadeInOutBehaviour* FadeScript(Entity* entity);

// The very first start of a new game: day 1, tutorial step 0.
bool Intro();
// Shows the "FadeInOut" overlay of the scene.
void ShowFadeOverlay(Level& level, const std::string& scene);
// The fade script of that overlay and the "DialogueUI" cutscene: shown
// during the intro, hidden otherwise; the HUD shows outside the intro.
void SetUpCutscene(Level& level, const std::string& scene);
// Morning or evening ambience by the game clock, looping on group 0.
void PlayAmbience();
// "LevelBlock" colliders block only on the first day.
void ApplyLevelBlocks();

void StopLevelMusic();
void StopChannelGroup(std::uint8_t group);
// Replaces the level music by this sound on the music group.
void StartLevelMusic(const std::string& fileName, float volume);
// Plays a sound once on a group (an unknown name plays nothing).
void PlayOnce(const std::string& fileName, std::uint8_t group, float volume);
// The sound's index, or -1 for a name the audio manager does not hold.
int SoundIndex(const std::string& fileName);

// A marker billboard shows on day 1 while the tutorial is at its step.
void ApplyMarker(BillboardComponent*& field, Entity* marker, unsigned step);

// Whether the A button went down this frame.
bool APressed();
// The slideshow image: the UIRenderer of the first "Cutscene" entity.
UIRenderer* CutsceneImage();
// Shows the image, holds the player during the story images and arms the
// advance at full opacity (A, or the objective image on its own).
void ShowSlide(UIRenderer& image);
// The fade of the slideshow. Returns the texture of an image that has
// just faded out without a successor among the first three, or empty.
std::string FadeSlide(UIRenderer& image, float dt);
// Back to play: HUD shown, overlay fading at its own pace again.
void EndCutscene(UIRenderer& image);
} // namespace LevelSteps
