#pragma once
// The archetype catalogue as an entity sees it: the name of the archetype it
// was made from, by index and back. The factory keeps the catalogue.
#include <string>

// The name of archetype index; empty when there is no such archetype.
std::string ArchetypeName(int index);
// The index of the named archetype, or -1.
int ArchetypeIndex(const std::string& name);
