#pragma once
// What a level load needs of the engine's tables, read from the working
// directory's Data/: the script classes (registered once per process), the
// component types, the archetypes and the tag table (its entity index emptied).
void LoadEngineTables();
