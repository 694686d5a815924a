/*
 * Builds a temporary game folder that the whole program can run in, then edits its configuration
 * on request. The constructor fills the folder with copies and links, and the later edits go
 * through EditConfig, which loads the copied XML, changes it and writes it back. An edit therefore
 * reaches only what reads the file afterwards, so it has to come before the program starts.
 */
#include "tests/support/GameFolder.h"

#include <algorithm>
#include <pugixml.hpp>

#include "Game/GameSystems.h"

namespace fs = std::filesystem;

GameFolder::GameFolder(const std::string& tag) : folder(tag, TempFolder::Enter)
{
    // The program as it ships: the application runs the game's systems.
    GameSystems::Install();
    const fs::path source = HW_SOURCE_DIR;
    const fs::path& dir = folder.Path();
    fs::create_directories(dir / "Data");
    fs::copy(source / "Config", dir / "Config", fs::copy_options::recursive);
    // Anything without a branch of its own becomes a link, and writing through a link changes the
    // repository. A new folder that the program writes to therefore needs a branch here.
    for (const auto& entry : fs::directory_iterator(source / "Data"))
    {
        const fs::path name = entry.path().filename();
        if (name == "EntityTags")
            fs::copy(entry.path(), dir / "Data" / name, fs::copy_options::recursive); // written at exit
        else if (name == "GameData")
            fs::create_directory(dir / "Data" / name); // the save game is written here
        else if (name == "EditorData")
            fs::copy(entry.path(), dir / "Data" / name, fs::copy_options::recursive); // the editor's style file
        else
            fs::create_directory_symlink(entry.path(), dir / "Data" / name);
    }
    if (fs::exists(source / "Assets"))
        fs::create_directory_symlink(source / "Assets", dir / "Assets");
}

namespace
{
// Reuses the first child of that name, so repeated edits change one element instead of adding
// duplicates.
pugi::xml_node ChildOf(pugi::xml_node parent, const char* name)
{
    pugi::xml_node n = parent.child(name);
    return n ? n : parent.append_child(name);
}

void SetAttribute(pugi::xml_node n, const char* attribute, const std::string& value)
{
    // pugixml returns an empty handle for a missing attribute, which is when one is appended.
    pugi::xml_attribute a = n.attribute(attribute);
    (a ? a : n.append_attribute(attribute)).set_value(value.c_str());
}

// Loads the copied Config/Config.xml, lets edit change its root, saves it.
template <class Edit>
void EditConfig(const fs::path& folder, Edit edit)
{
    const std::string path = (folder / "Config/Config.xml").string();
    pugi::xml_document doc;
    doc.load_file(path.c_str());
    // The document itself serves as parent here, so a missing Config root is created like any
    // other element.
    edit(ChildOf(doc, "Config"));
    doc.save_file(path.c_str());
}
} // namespace

void GameFolder::Configure(const std::string& startLevel, int width, int height) const
{
    EditConfig(folder.Path(), [&](pugi::xml_node config) {
        pugi::xml_node windows = ChildOf(config, "Windows");
        SetAttribute(ChildOf(windows, "Window_Width"), "Value", std::to_string(width));
        SetAttribute(ChildOf(windows, "Window_Height"), "Value", std::to_string(height));
        // Configure also turns fullscreen off, whatever the copied file says.
        SetAttribute(ChildOf(windows, "Fullscreen"), "Value", "0");
        SetAttribute(ChildOf(config, "Game"), "StartLevel", startLevel);
    });
}

void GameFolder::EnableDeveloperKeys() const
{
    EditConfig(folder.Path(), [](pugi::xml_node config) { SetAttribute(ChildOf(config, "Game"), "DeveloperKeys", "1"); });
}

std::vector<std::string> GameFolder::ShippedLevels()
{
    std::vector<std::string> names;
    // With an error code a missing folder yields an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(HW_SOURCE_DIR) / "Data/Levels", ec))
        // As the program lists them: no hidden files, no level lists.
        if (const std::string file = entry.path().filename().string();
            entry.path().extension() == ".xml" && file[0] != '.' && file.find("LevelList") == std::string::npos)
            names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}
