#pragma once
// A folder to run the whole program in, made from the repository's game
// folder: Config/ and what the program writes (the tag table, the save-game
// folder, the editor's style folder) are copied; the rest of Data/ and Assets/ are links to the
// repository's, so a test never changes the shipped files. It is the working
// directory while the helper lives.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

class GameFolder
{
public:
    explicit GameFolder(const std::string& tag);

    const std::filesystem::path& Path() const { return folder.Path(); }
    // Sets the copied Config/Config.xml's start level and window size.
    void Configure(const std::string& startLevel, int width, int height) const;
    // Turns the developer keys on in the copied Config/Config.xml (the
    // shipped file has them off).
    void EnableDeveloperKeys() const;

    // The level names of the repository's Data/Levels, sorted.
    static std::vector<std::string> ShippedLevels();

private:
    TempFolder folder;
};
