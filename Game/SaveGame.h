#pragma once
// The save game file, Data/GameData/GameLocalData.xml, and how it is replaced.
//
// A save is built completely in memory, written beside the old file and then
// renamed over it, so a crash or a full disc mid-save leaves the previous save
// whole. A file that does not parse is never written over: it is moved aside
// under a name of its own before anything replaces it.
//
//   GameController::Instance().SaveGame();   // end of day, waking
//   if (GameController::Instance().HasSaveGame()) ...
//
// Main thread only.
#include <string>

namespace SaveFile
{
// Folder and file, relative to the working directory.
extern const std::string Folder; // "Data/GameData/"
extern const std::string Path;   // Folder + "GameLocalData.xml"
extern const char* const Root;   // "GameLocalData"

// Replaces `to` with `from` in one step; false when it could not. Tests
// swap it to play a save that dies between writing and renaming.
using RenameFunction = bool (*)(const std::string& from, const std::string& to);
RenameFunction& Rename();

// Moves an unreadable file to the first free "<name>.unreadable-N.xml"
// beside it and gives that path (empty when the move failed). Never
// overwrites a file.
std::string KeepAside(const std::string& path);
} // namespace SaveFile
