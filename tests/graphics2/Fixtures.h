#pragma once
#include "Engine/Entity/Entity.h"

#include <string>

// An entity of its own pool slot, freed at the end of the test.
struct OwnedEntity
{
    OwnedEntity();
    ~OwnedEntity();
    Handle handle;
    Entity* entity;
};

// A one-bone model file: a unit cube (already centred, so the fit into the unit
// cube changes nothing) skinned to bone "B" under node "Root", with the given
// animation section text (empty: none).
std::string OneBoneModel(const std::string& animations);

namespace GL2
{
// An 800 x 600 window and a started graphics system (models, fonts, sheets).
bool EnsureGraphics();
} // namespace GL2
