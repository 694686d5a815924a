#pragma once
// What the station hands' files share: HandBehaviour.cpp holds the common
// state, the per-frame dispatch and the collisions; HandBehaviourChopping,
// HandBehaviourStove and HandBehaviourBarbecue each hold one station. Main
// thread only, like the hands themselves.

#include <string>

#include "Game/GameControllerDetail.h"

class Entity;
class UIRenderer;

namespace HandDetail
{
// How a food base is cut at the chopping table: the slice and cube spacing
// along the board and the chop particles' colour.
struct BaseCut
{
    const char* base;
    float slice;
    float chop;
    float red, green, blue; // chop particle colour
};

// The cut row of a food base index, or null for a base outside the seven.
const BaseCut* CutOf(int foodBase);
int PrepIndex(const char* name);

UIRenderer* UIOf(const GameDetail::Tag& tag);
void SetShown(const GameDetail::Tag& tag, bool shown);
void SetModelShown(Entity* e, bool shown);
void SetColliderActive(Entity* e, bool on);
void SetBillboardShown(Entity* e, bool shown);
void PlaySound(const std::string& name, float volume);

// Collider, model and billboard of each child of the barbecue left hand
// beyond its prompt.
void SetLeftHandChildren(Entity* leftHand, bool shown);
// The highlight of a skewer and its pieces.
void HighlightSkewer(Entity* skewer, bool on);
bool IsSkewer(const Entity* e);
} // namespace HandDetail
