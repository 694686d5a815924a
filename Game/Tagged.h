#pragma once
// Entities of the current level found by tag name. A tag that is not in the
// tag table, or that no live entity carries, gives null or an empty list.
//
//   if (Entity* clock = FirstTagged("Clock")) ...
//
// Main thread only (the tag index changes with every level change).
#include <cstddef>
#include <string>
#include <vector>

class Entity;

// The first live entity registered under the tag.
Entity* FirstTagged(const std::string& tag);
// Every live entity registered under the tag, in registration order.
std::vector<Entity*> AllTagged(const std::string& tag);
// Child i of the entity's hierarchy, or null when it has no such child.
Entity* ChildAt(Entity* parent, std::size_t i);
