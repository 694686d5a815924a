#pragma once
// What the menu and screen scripts share: their own entity, the pad's
// presses, button pictures by selection, the parent canvas, the volume
// steps of the options screens and the volume bars. Main thread.

#include <string>

class Entity;
class MenuCanvasBehaviour;
class Script;
class UIRenderer;

namespace MenuControls
{
// The entity holding the script, or null.
Entity* OwnEntity(const Script& script);
// The pad button was pressed this frame (state 2).
bool Pressed(int button);
// A menu direction was pressed this frame: the stick's (Yp, Yn, Xp or Xn)
// or the D-pad's that points the same way (the arrow keys).
bool PressedDirection(int stickButton);

// The coloured or the grey picture of a button, by its selection. Unknown
// names leave the picture as it was.
void ShowSelection(UIRenderer* renderer, bool selected, const char* coloured, const char* grey);

// The canvas script of the entity's parent, or null.
MenuCanvasBehaviour* ParentCanvas(Entity* entity);
// Hides the canvas at once, then closes its menu; null does nothing.
void HideAndClose(MenuCanvasBehaviour* canvas);

// The options volume steps: 0.11 up to 1.0 (from 0.85 on at once), down to
// 0 (from 0.15 on at once).
float RaisedVolume(float volume);
float LoweredVolume(float volume);
// A channel group's stored volume; 0 for a group the audio manager lacks.
float StoredVolume(int group);
// Puts the bar's sprite sheet on a frame, clamped into its frames; a bar
// without an animation is left alone.
void SetBarFrame(Entity* bar, int frame);
// "Options_Tick.dds" in full screen, else its grey twin.
void ShowFullscreenTick(Entity* tick);
// Plays a sound once on a group and gives the handle back.
void PlayOnce(const std::string& sound, float volume, int group);
} // namespace MenuControls
