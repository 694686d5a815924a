#pragma once
// What a level load needs of the engine's tables, read from the working
// directory's Data/: the script classes (registered once per process), the
// component types, the archetypes and the tag table (its entity index emptied).
void LoadEngineTables();

// The archetypes the game ships, read once per process from the repository
// (whatever the working directory), beside those a test registers itself.
void LoadShippedArchetypesOnce();
