#pragma once
#include <string>

#include "tests/support/GLContext.h"
#include "tests/support/TestEntity.h"

// A one-bone model file: a unit cube (already centred, so the fit into the unit
// cube changes nothing) skinned to bone "B" under node "Root", with the given
// animation section text (empty: none).
std::string OneBoneModel(const std::string& animations);
