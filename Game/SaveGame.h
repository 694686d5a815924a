#pragma once
// The save game file, Data/GameData/GameLocalData.xml, and how it is replaced.
//
// A save is built completely in memory, written beside the old file and then
// renamed over it, and the folder synced, so a crash, a power cut or a full
// disc mid-save leaves the previous save whole. Only a file that does not
// exist is missing: one that cannot be read (permissions, a folder or FIFO
// of that name) or does not parse is never written over; it is moved aside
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

// Flushes a folder's entries to the disc (after the rename, so that the new
// name survives a power cut); false when it could not. Tests swap it to see
// that it runs.
using SyncFunction = bool (*)(const std::string& folder);
SyncFunction& SyncFolder();

// Moves an unreadable file to the first free "<name>.unreadable-N.xml"
// beside it and gives that path (empty when the move failed). Never
// overwrites a file.
std::string KeepAside(const std::string& path);
} // namespace SaveFile
